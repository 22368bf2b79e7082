#pragma once

#include "app/SafeFiles.h"
#include "judging/Votes.h"

#include <optional>
#include <QList>
#include <QString>

namespace zcps::judging {

// One line of a vote file: the five values of the ballot row it stands for, in the table's order.
struct VoteRecord
{
    QString senateId;
    QString a0100;
    QString result;
    QString password;
    QString state = QStringLiteral("2");
    friend bool operator==(const VoteRecord&, const VoteRecord&) = default;
};

// A vote file: records of five double-quoted fields separated by ",", one per CR LF line. Written as
// UTF-8; read as UTF-8 or the Chinese code page. It carries the judge's password, so it is written
// for its owner only.
class VoteFile
{
public:
    // The program folder's backup file "Result.txt".
    [[nodiscard]] static QString backupPath();

    // One record per vote, in dictionary order: panel, person id, position + 1, password, "2".
    [[nodiscard]] static QList<VoteRecord> recordsOf(const VoteDictionary& votes, int senateId,
                                                     const QString& password);
    [[nodiscard]] static QByteArray format(const QList<VoteRecord>& records);

    // Replaces the file only once it is written completely; on failure the old file stays.
    [[nodiscard]] static std::optional<FileError> write(const QString& path,
                                                        const QList<VoteRecord>& records);

    struct Contents
    {
        QList<VoteRecord> records; // the complete records, in file order
        bool cut = false;          // the file ended inside a record (the records before it are kept)
        QString refused;           // not empty: the file was not read (no regular file, too large), and why
    };
    // Fields end at "," or at a line end, so records are taken five fields at a time wherever the
    // lines break. nullopt when there is no such file.
    [[nodiscard]] static std::optional<Contents> read(const QString& path);
    [[nodiscard]] static Contents parse(const QString& text);
};

} // namespace zcps::judging
