/*
 * Turns a file's bytes into text and splits text into fields. The reader keeps its own copy of the
 * text and one position, shared by atEnd() and next(), that only moves forward.
 */
#include "app/TextFiles.h"

#include <QStringDecoder>

namespace zcps {

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

FieldReader::FieldReader(const QString& text) : m_text(text)
{
    // Left in place, the mark would hide an opening quote from next().
    if (m_text.startsWith(QChar(0xFEFF)))
        m_pos = 1;
}

bool FieldReader::atEnd()
{
    while (m_pos < m_text.size() && (isBlank(m_text.at(m_pos)) || isLineEnd(m_text.at(m_pos))))
        ++m_pos;
    return m_pos >= m_text.size();
}

std::optional<QString> FieldReader::next()
{
    // Line ends stay: at an empty line next() returns an empty field, unless atEnd() has skipped
    // it first.
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos >= m_text.size())
        return std::nullopt;
    QString value;
    if (m_text.at(m_pos) == QLatin1Char('"')) {
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        // The position stays on the quote, so atEnd() remains false and a reading loop must stop
        // on nullopt.
        if (close < 0)
            return std::nullopt;
        value = m_text.mid(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        value = m_text.mid(start, m_pos - start).trimmed();
    }
    skipSeparator();
    return value;
}

void FieldReader::skipSeparator()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text.at(m_pos) == QLatin1Char(',')) {
        ++m_pos;
    } else if (m_text.at(m_pos) == QLatin1Char('\r')) {
        ++m_pos;
        // CR LF counts as one separator; a leftover LF would read as an extra empty field.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
    } else if (m_text.at(m_pos) == QLatin1Char('\n')) {
        ++m_pos;
    } else {
        // Text between a closing quote and the separator is dropped.
        while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        // Recurses once at most: the loop stopped at a separator or the end.
        skipSeparator();
    }
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    // Without a GB18030 codec, the UTF-8 result is returned, with replacement characters for the
    // invalid bytes.
    if (!gb.isValid())
        return text;
    return gb.decode(bytes);
}

} // namespace zcps
