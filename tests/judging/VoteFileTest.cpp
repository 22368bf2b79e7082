/*
 * Checks votes in memory and on disk, with no database or window involved. The dictionary keeps
 * votes by person id in the order they were added; the file tests turn it into records, write
 * them, and compare both the raw bytes and what reading gives back. A write returns something that
 * tests true on failure. A read returns an optional that is empty for a missing file and otherwise
 * carries the records, a cut mark and a reason for refusal.
 */
#include "judging/VoteFile.h"

#include "FileFaults.h"
#include "judging/VoteFileCheck.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace zcps::judging {
namespace {

using test::readFile;
using test::writeFile;

// The panel is fixed at "1" and the last field at "2". The id and result pass through
// QLatin1String and so must be ASCII, while the password is decoded as UTF-8.
VoteRecord record(const char* a0100, const char* result, const char* password = "0001")
{
    return {QStringLiteral("1"), QLatin1String(a0100), QLatin1String(result), QString::fromUtf8(password),
            QStringLiteral("2")};
}

TEST(VoteDictionaryTest, keeps_insertion_order_and_exact_keys)
{
    VoteDictionary votes;
    EXPECT_TRUE(votes.addIfMissing(QStringLiteral("b"), vote::kAgree));
    EXPECT_TRUE(votes.addIfMissing(QStringLiteral("a"), vote::kAbstain));
    EXPECT_TRUE(votes.addIfMissing(QStringLiteral("B"), vote::kDisagree)); // letter case makes another key
    EXPECT_FALSE(votes.addIfMissing(QStringLiteral("b"), vote::kAbstain)); // an existing vote stays
    EXPECT_FALSE(votes.replace(QStringLiteral("c"), vote::kAbstain));      // replace never adds
    // Replacing keeps the key's place, so "b" is still first in the list below, whereas set on the
    // missing "c" appends it.
    EXPECT_TRUE(votes.replace(QStringLiteral("b"), vote::kDisagree));
    votes.set(QStringLiteral("c"), vote::kAgree);
    const QList<Vote> expected{{QStringLiteral("b"), vote::kDisagree},
                               {QStringLiteral("a"), vote::kAbstain},
                               {QStringLiteral("B"), vote::kDisagree},
                               {QStringLiteral("c"), vote::kAgree}};
    EXPECT_EQ(votes.votes(), expected);
    votes.clear();
    EXPECT_TRUE(votes.isEmpty());
    EXPECT_FALSE(votes.position(QStringLiteral("a")));
}

TEST(VoteCodesTest, positions_texts_and_results)
{
    EXPECT_EQ(vote::texts(),
              QStringList({QStringLiteral("同意"), QStringLiteral("不同意"), QStringLiteral("弃权")}));
    // The code is the zero-based position plus one, written as text: 0 gives "1", 2 gives "3".
    // Position 3 lies past the three texts and yields an empty string.
    EXPECT_EQ(vote::resultOf(0), QStringLiteral("1"));
    EXPECT_EQ(vote::resultOf(2), QStringLiteral("3"));
    EXPECT_EQ(vote::resultOf(3), QString());
    EXPECT_EQ(vote::positionOf(QStringLiteral("2")), 1);
    EXPECT_EQ(vote::positionOf(QStringLiteral("4")), std::nullopt);
    EXPECT_EQ(vote::positionOf(QString()), std::nullopt);
}

TEST(VoteFileTest, writes_the_dictionary_and_reads_it_back)
{
    VoteDictionary votes;
    // P2 goes in before P1 so that a file sorted by id would fail the byte comparison below.
    votes.addIfMissing(QStringLiteral("P2"), vote::kAgree);
    votes.addIfMissing(QStringLiteral("P1"), vote::kAbstain);
    const QString password = QStringLiteral(" 密,码 "); // blanks and a comma inside the quotes survive
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Result.txt"));
    ASSERT_FALSE(VoteFile::write(path, VoteFile::recordsOf(votes, 7, password)));
    // The single arg call fills both %1 markers. kAgree comes out as "1" and kAbstain as "3".
    EXPECT_EQ(readFile(path), QString(QStringLiteral("\"7\",\"P2\",\"1\",\"%1\",\"2\"\r\n"
                                                     "\"7\",\"P1\",\"3\",\"%1\",\"2\"\r\n")
                                          .arg(password))
                                  .toUtf8());
    // It carries the password: for its owner only.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto read = VoteFile::read(path);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->cut);
    ASSERT_EQ(read->records.size(), 2);
    EXPECT_EQ(read->records[0], (VoteRecord{QStringLiteral("7"), QStringLiteral("P2"), QStringLiteral("1"),
                                            password, QStringLiteral("2")}));
    EXPECT_EQ(read->records[1].result, QStringLiteral("3"));
}

TEST(VoteFileTest, reads_five_fields_at_a_time_wherever_lines_break)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        qsizetype records;
        bool cut;
    };
    // Line ends separate fields just as commas do, so "one split over lines" gathers 2 + 2 + 1
    // fields into one record. The cut last record has 5 + 3 fields: the first five are kept, the
    // three left over are dropped and set the cut mark. Blanks around an unquoted field are
    // trimmed.
    const Case cases[] = {
        {"empty", "", 0, false},
        {"blank lines only", "\r\n\r\n", 0, false},
        {"two on one line", "\"1\",\"A\",\"1\",\"0001\",\"2\",\"1\",\"B\",\"2\",\"0001\",\"2\"\r\n", 2,
         false},
        {"one split over lines", "\"1\",\"A\"\r\n\"1\",\"0001\"\n\"2\"\r\n", 1, false},
        {"no final line end", "\"1\",\"A\",\"1\",\"0001\",\"2\"", 1, false},
        {"unquoted fields", "1, A ,3,0001,2\r\n", 1, false},
        {"cut last record", "\"1\",\"A\",\"1\",\"0001\",\"2\"\r\n\"1\",\"B\",\"2\"\r\n", 1, true},
        {"cut inside a quote", "\"1\",\"A\",\"1\",\"0001\",\"2\"\r\n\"1\",\"B", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = VoteFile::parse(QString::fromUtf8(c.bytes));
        EXPECT_EQ(contents.records.size(), c.records);
        EXPECT_EQ(contents.cut, c.cut);
        if (!contents.records.isEmpty()) {
            // The expected result is taken from the record itself because the cases differ in it
            // ("3" in the unquoted one), so this compares the other four fields.
            EXPECT_EQ(contents.records[0], record("A", contents.records[0].result.toUtf8().constData()));
        }
    }
}

TEST(VoteFileTest, reads_the_chinese_code_page_and_reports_a_missing_file)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("old.txt"));
    QStringEncoder gb("GB18030");
    writeFile(path, gb.encode(QStringLiteral("\"1\",\"A\",\"1\",\"口令\",\"2\"\r\n")));
    // The path is all that read is given, so it has to work out the encoding from the bytes.
    const auto read = VoteFile::read(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->records.size(), 1);
    EXPECT_EQ(read->records[0].password, QStringLiteral("口令"));
    EXPECT_FALSE(VoteFile::read(QDir(test::programFolder()).filePath(QStringLiteral("none.txt"))));
}

TEST(VoteFileTest, a_failed_write_keeps_the_old_file)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Result.txt"));
    const QByteArray old = "\"1\",\"OLD\",\"1\",\"0001\",\"2\"\r\n";
    writeFile(path, old);
    QList<VoteRecord> many;
    // Each record takes 59 bytes, so 2000 of them come to 118000, far past the limit of 1024 set
    // below.
    for (int i = 0; i < 2000; ++i)
        many.append(record("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEF", "1"));
    {
        test::DiskFullAfter full(1024);
        EXPECT_TRUE(VoteFile::write(path, many));
    }
    EXPECT_EQ(readFile(path), old);
    // A quote in a field would shift every field after it on reading: refused, file kept.
    EXPECT_TRUE(VoteFile::write(path, {record("A", "1", "pa\"ss")}));
    EXPECT_EQ(readFile(path), old);
}

TEST(VoteFileTest, refuses_a_device_or_a_huge_file_unread_and_says_why)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("votes.txt"));
    for (const auto kind : {test::EndlessInput::Device, test::EndlessInput::Huge}) {
        test::makeEndlessInput(path, kind);
        // Unlike a missing file, a refused one still gives a value: no records, and the reason in
        // refused. The check below must hand on that same text as its errorText.
        const auto read = VoteFile::read(path);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->refused.isEmpty());
        EXPECT_TRUE(read->records.isEmpty());
        const VoteFileCheck check = VoteFileCheck::read(path, 1, QStringLiteral("11"), std::nullopt,
                                                        VoteFileCheck::Duplicates::Refuse);
        EXPECT_EQ(check.problem, VoteFileCheck::Problem::Unreadable);
        EXPECT_EQ(check.errorText, read->refused);
    }
}

} // namespace
} // namespace zcps::judging
