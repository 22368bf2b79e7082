/*
 * Turns votes into the quoted text of a vote file and back. Saving goes from recordsOf() through
 * write(), which calls format(); loading goes from read() through parse(), which groups the fields
 * by five. Quotes inside a field are not escaped, so write() refuses them instead.
 */
#include "judging/VoteFile.h"

#include "app/InputFiles.h"
#include "app/Session.h"
#include "app/TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace zcps::judging {

QString VoteFile::backupPath()
{
    return programPath(QStringLiteral("Result.txt"));
}

QList<VoteRecord> VoteFile::recordsOf(const VoteDictionary& votes, int senateId, const QString& password)
{
    QList<VoteRecord> records;
    records.reserve(votes.size());
    const QString panel = QString::number(senateId);
    // The position becomes the stored Result, one higher: position 0 is written as "1".
    for (const Vote& v : votes.votes())
        records.append({panel, v.a0100, vote::resultOf(v.position), password, QStringLiteral("2")});
    return records;
}

QByteArray VoteFile::format(const QList<VoteRecord>& records)
{
    QString text;
    for (const VoteRecord& r : records) {
        // The five values are given to a single arg() call, which replaces all marks in one pass.
        // With chained calls, a "%2" inside an earlier field would be taken for a mark.
        text += QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\"\r\n")
                    .arg(r.senateId, r.a0100, r.result, r.password, r.state);
    }
    return text.toUtf8();
}

std::optional<FileError> VoteFile::write(const QString& path, const QList<VoteRecord>& records)
{
    // A field holding a double quote would end early on reading and shift every field after it.
    for (const VoteRecord& r : records) {
        // All records are tested before the file is touched, so a refusal leaves an existing file
        // as it was.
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
        // The fields are collected first and appended only when all five are there. Seven fields
        // thus give one record and set cut, and the last two are dropped.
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
    // A missing file is told apart from one that exists but was refused: the first gives nullopt,
    // the second a Contents with its reason in refused.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const InputFile file = readInputFile(path, inputLimit::kVoteFile);
    if (!file.ok()) {
        Contents refused;
        refused.refused = file.problem;
        return refused;
    }
    return parse(decodeText(file.bytes));
}

} // namespace zcps::judging
