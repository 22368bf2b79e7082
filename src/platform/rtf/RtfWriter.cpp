#include "rtf/RtfWriter.h"

#include <cmath>
#include <QStringEncoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace zcps::rtf {

namespace {

// Text in RTF. Control characters are escaped; every character beyond ASCII goes out as \uN (N a
// signed 16-bit number) followed by its two bytes in the declared code page 936, so a reader that
// knows no Unicode still shows the Chinese ("??" where the code page has no such character; \uc2
// in the header says two bytes follow each \uN).
// A run of spaces puts each space after the first into a group of its own: LibreOffice reads
// several spaces in one piece of text as Word's wider blanks and puts U+2006 before each, which
// breaks the notice's columns and its text.
class TextOut
{
public:
    explicit TextOut(QByteArray& out) : m_out(out) {}

    void append(const QString& text)
    {
        QChar previous;
        for (const QChar ch : text) {
            appendChar(ch, previous == u' ');
            previous = ch;
        }
    }

private:
    void appendChar(QChar ch, bool afterSpace)
    {
        const char16_t u = ch.unicode();
        if (u == u' ') {
            m_out += afterSpace ? "{ }" : " ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == u'\t') {
            m_out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == u'\n' || u == u'\r') {
            m_out += "\\line ";
        } else if (u > u' ' && u < 0x80) {
            m_out += char(u);
        } else if (u >= 0x80) {
            m_out += "\\u" + QByteArray::number(int(qint16(u)));
            m_out += fallback(ch);
        }
    }

    QByteArray fallback(QChar ch)
    {
        static const QByteArray unknown = "??";
        if (!m_codePage.isValid() || ch.isSurrogate())
            return unknown;
        m_codePage.resetState();
        const QByteArray bytes = m_codePage.encode(QStringView(&ch, 1));
        if (m_codePage.hasError() || bytes.size() != 2)
            return unknown;
        QByteArray hex;
        for (const char b : bytes)
            hex += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
        return hex;
    }

    QByteArray& m_out;
    // GB18030 agrees with code page 936 on every two-byte character.
    QStringEncoder m_codePage{"GB18030", QStringConverter::Flag::Stateless};
};

void appendText(QByteArray& out, const QString& text)
{
    TextOut(out).append(text);
}

QByteArray alignment(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return "\\qc";
    if (align & Qt::AlignRight)
        return "\\qr";
    if (align & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

QString fontOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return document.defaultFont().family();
}

double sizeOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const double size = format.fontPointSize();
    return size > 0 ? size : document.defaultFont().pointSizeF();
}

// A run's character properties. The font goes in for both kinds of text: \\f alone sets only the
// Latin font, and LibreOffice would show the Chinese in its default Asian font.
QByteArray characterControls(int font, const QTextCharFormat& format, const QTextDocument& document)
{
    const QByteArray f = QByteArray::number(font);
    QByteArray controls = "\\f" + f + "\\dbch\\af" + f + "\\loch\\fs" +
                          QByteArray::number(int(std::lround(sizeOf(format, document) * 2)));
    if (format.fontWeight() >= QFont::Bold)
        controls += "\\b";
    if (format.fontItalic())
        controls += "\\i";
    return controls;
}

} // namespace

QByteArray RtfWriter::toRtf(const QTextDocument& document)
{
    // The font table first: every font a run or a paragraph mark names, in order of first use.
    QStringList fonts;
    const auto fontIndex = [&](const QTextCharFormat& format) {
        const QString font = fontOf(format, document);
        qsizetype i = fonts.indexOf(font);
        if (i < 0) {
            i = fonts.size();
            fonts << font;
        }
        return int(i);
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fontIndex(it.fragment().charFormat());
        fontIndex(block.charFormat());
    }
    if (fonts.isEmpty())
        fonts << document.defaultFont().family();

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc2\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ";
        appendText(out, fonts.at(i));
        out += ";}";
    }
    out += "}\n";

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += "\\pard" + alignment(block.blockFormat().alignment()) + ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            out += '{' + characterControls(fontIndex(format), format, document) + ' ';
            appendText(out, fragment.text());
            out += '}';
        }
        // The paragraph mark takes the block's own character format, so an empty line keeps its size.
        const QTextCharFormat mark = block.charFormat();
        out += '{' + characterControls(fontIndex(mark), mark, document) + "\\par}\n";
    }
    out += "}\n";
    return out;
}

std::optional<FileError> RtfWriter::write(const QTextDocument& document, const QString& path)
{
    return writeWholeFile(path, toRtf(document));
}

} // namespace zcps::rtf
