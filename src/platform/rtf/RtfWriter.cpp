#include "rtf/RtfWriter.h"

#include <cmath>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace zcps::rtf {

namespace {

// Text in RTF: the control characters escaped, every character beyond ASCII as \uN with "?" for
// readers that know no Unicode (N is a signed 16-bit number, as RTF wants).
void appendText(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == u'\n' || u == u'\r') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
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

} // namespace

QByteArray RtfWriter::toRtf(const QTextDocument& document)
{
    // The font table first: every font a run names, in order of first use.
    QStringList fonts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString font = fontOf(it.fragment().charFormat(), document);
            if (!fonts.contains(font))
                fonts << font;
        }
    if (fonts.isEmpty())
        fonts << document.defaultFont().family();

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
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
            out += "{\\f" + QByteArray::number(int(fonts.indexOf(fontOf(format, document)))) + "\\fs" +
                   QByteArray::number(int(std::lround(sizeOf(format, document) * 2)));
            if (format.fontWeight() >= QFont::Bold)
                out += "\\b";
            if (format.fontItalic())
                out += "\\i";
            out += ' ';
            appendText(out, fragment.text());
            out += '}';
        }
        // The paragraph mark takes the block's own character format, so an empty line keeps its size.
        const QTextCharFormat mark = block.charFormat();
        out += "{\\f" +
               QByteArray::number(int(std::max<qsizetype>(0, fonts.indexOf(fontOf(mark, document))))) +
               "\\fs" + QByteArray::number(int(std::lround(sizeOf(mark, document) * 2))) + "\\par}\n";
    }
    out += "}\n";
    return out;
}

std::optional<FileError> RtfWriter::write(const QTextDocument& document, const QString& path)
{
    return writeWholeFile(path, toRtf(document));
}

} // namespace zcps::rtf
