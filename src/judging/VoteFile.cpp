#include "judging/VoteFile.h"

#include "app/Session.h"
#include "app/TextFiles.h"

#include <QFile>

namespace zcps::judging {
namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Reads the fields of a text one after another: a quoted field runs to its closing quote, an
// unquoted one to the next "," or line end (blanks around it dropped); the "," or line end that
// follows a field is consumed with it.
class FieldReader
{
public:
    explicit FieldReader(const QString& text) : m_text(text)
    {
        if (m_text.startsWith(QChar(0xFEFF)))
            m_pos = 1;
    }

    // Skips what lies between records (blank lines, trailing blanks); true at the end of the text.
    bool atEnd()
    {
        while (m_pos < m_text.size() && (isBlank(m_text.at(m_pos)) || isLineEnd(m_text.at(m_pos))))
            ++m_pos;
        return m_pos >= m_text.size();
    }

    std::optional<QString> next()
    {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos >= m_text.size())
            return std::nullopt;
        QString value;
        if (m_text.at(m_pos) == QLatin1Char('"')) {
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (close < 0)
                return std::nullopt;
            value = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') &&
                   !isLineEnd(m_text.at(m_pos)))
                ++m_pos;
            value = m_text.mid(start, m_pos - start).trimmed();
        }
        skipSeparator();
        return value;
    }

private:
    void skipSeparator()
    {
        if (m_pos >= m_text.size())
            return;
        if (m_text.at(m_pos) == QLatin1Char(',')) {
            ++m_pos;
        } else if (m_text.at(m_pos) == QLatin1Char('\r')) {
            ++m_pos;
            if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_pos;
        } else if (m_text.at(m_pos) == QLatin1Char('\n')) {
            ++m_pos;
        } else {
            // Text after a closing quote: up to the separator it belongs to the quoted field's tail.
            while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') &&
                   !isLineEnd(m_text.at(m_pos)))
                ++m_pos;
            skipSeparator();
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

QString VoteFile::backupPath()
{
    return programPath(QStringLiteral("Result.txt"));
}

QList<VoteRecord> VoteFile::recordsOf(const VoteDictionary& votes, int senateId, const QString& password)
{
    QList<VoteRecord> records;
    records.reserve(votes.size());
    const QString panel = QString::number(senateId);
    for (const Vote& v : votes.votes())
        records.append({panel, v.a0100, vote::resultOf(v.position), password, QStringLiteral("2")});
    return records;
}

QByteArray VoteFile::format(const QList<VoteRecord>& records)
{
    QString text;
    for (const VoteRecord& r : records) {
        text += QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\"\r\n")
                    .arg(r.senateId, r.a0100, r.result, r.password, r.state);
    }
    return text.toUtf8();
}

std::optional<FileError> VoteFile::write(const QString& path, const QList<VoteRecord>& records)
{
    // A field holding a double quote would end early on reading and shift every field after it.
    for (const VoteRecord& r : records) {
        for (const QString* v : {&r.senateId, &r.a0100, &r.result, &r.password, &r.state}) {
            if (v->contains(QLatin1Char('"')))
                return FileError{QString(), QStringLiteral("投票数据含有双引号，无法写入投票文件！")};
        }
    }
    return writeWholeFile(path, format(records), FileAccess::OwnerOnly);
}

VoteFile::Contents VoteFile::parse(const QString& text)
{
    Contents contents;
    FieldReader reader(text);
    while (!reader.atEnd()) {
        QString fields[5];
        for (QString& field : fields) {
            const auto value = reader.next();
            if (!value) {
                contents.cut = true;
                return contents;
            }
            field = *value;
        }
        contents.records.append({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return contents;
}

std::optional<VoteFile::Contents> VoteFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(decodeText(file.readAll()));
}

} // namespace zcps::judging
