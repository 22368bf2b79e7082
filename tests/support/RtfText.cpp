#include "TestSupport.h"

#include <cctype>
#include <optional>
#include <QStringDecoder>
#include <utility>
#include <vector>

namespace {

// A reader of RTF's text by the format's own rules, independent of the writer: groups keep the
// \uc count, \uN is followed by that many fallback characters to skip (a \'xx counts as one),
// destinations ({\fonttbl}, {\*...}) hold no text, \'xx bytes are code page 936.
class RtfReader
{
public:
    explicit RtfReader(const QByteArray& rtf) : m_rtf(rtf) {}

    QString text()
    {
        struct State
        {
            int uc = 1;
            bool hidden = false;
        };
        std::vector<State> states{State{}};
        QByteArray bytes; // \'xx bytes waiting to be decoded together
        int skip = 0;
        bool groupStart = false;
        const auto flush = [&] {
            if (!bytes.isEmpty())
                m_text += QStringDecoder("GB18030").decode(bytes);
            bytes.clear();
        };
        const auto put = [&](const QString& s) {
            flush();
            if (!states.back().hidden)
                m_text += s;
        };
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf.at(m_pos++);
            const bool first = std::exchange(groupStart, false);
            if (c == '{') {
                states.push_back(states.back());
                groupStart = true;
                skip = 0;
            } else if (c == '}') {
                flush();
                states.pop_back();
                skip = 0;
                if (states.empty())
                    break;
            } else if (c == '\r' || c == '\n') {
            } else if (c == '\\') {
                const char d = m_pos < m_rtf.size() ? m_rtf.at(m_pos) : '\0';
                if (d == '\'') {
                    const char b = char(m_rtf.mid(m_pos + 1, 2).toInt(nullptr, 16));
                    m_pos += 3;
                    if (skip > 0)
                        --skip;
                    else if (!states.back().hidden)
                        bytes += b;
                } else if (!std::isalpha(uchar(d))) {
                    ++m_pos;
                    if (d == '*' && first)
                        states.back().hidden = true;
                    else if (skip > 0)
                        --skip;
                    else if (d == '\\' || d == '{' || d == '}')
                        put(QString(QLatin1Char(d)));
                    else if (d == '~')
                        put(QString(QChar(0xA0)));
                } else {
                    const auto [word, param] = controlWord();
                    skip = 0;
                    if (word == "uc")
                        states.back().uc = param.value_or(1);
                    else if (word == "u") {
                        put(QString(QChar(char16_t(qint16(param.value_or(0))))));
                        skip = states.back().uc;
                    } else if (word == "par" || word == "line")
                        put(QStringLiteral("\n"));
                    else if (word == "tab")
                        put(QStringLiteral("\t"));
                    else if (first && (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                                       word == "info" || word == "pict"))
                        states.back().hidden = true;
                }
            } else if (skip > 0) {
                --skip;
            } else {
                put(QString(QLatin1Char(c)));
            }
        }
        flush();
        return m_text;
    }

private:
    // The control word at m_pos (after its backslash), its optional number, and the one space that
    // ends it.
    std::pair<QByteArray, std::optional<int>> controlWord()
    {
        QByteArray word;
        while (m_pos < m_rtf.size() && std::isalpha(uchar(m_rtf.at(m_pos))))
            word += m_rtf.at(m_pos++);
        QByteArray number;
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == '-')
            number += m_rtf.at(m_pos++);
        while (m_pos < m_rtf.size() && std::isdigit(uchar(m_rtf.at(m_pos))))
            number += m_rtf.at(m_pos++);
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == ' ')
            ++m_pos;
        return {word, number.isEmpty() ? std::nullopt : std::optional<int>(number.toInt())};
    }

    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
    QString m_text;
};

} // namespace

QString zcps::test::rtfText(const QByteArray& rtf)
{
    return RtfReader(rtf).text();
}
