/*
 * Packs, lists and unpacks archives with BrellinZip inside the test's program folder and compares
 * what lands on disk. ZipCompress and ZipExtract are expected to return more than 0 on success and
 * 0 on refusal, with lastError for the reason. Archives with unusual member names are built by
 * writeZip directly on libzip, so they do not depend on the class under test.
 */
#include "zip/BrellinZip.h"

#include "FileFaults.h"
#include "TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <utility>
#include <vector>
#include <zip.h>

using zcps::zip::BrellinZip;

namespace {

QString pathIn(const QString& name)
{
    return QDir(zcps::test::programFolder()).filePath(name);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, which fails a comparison with non-empty data.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip with members of our choosing, as another tool might have made it.
void writeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& members)
{
    int error = 0;
    // ZIP_TRUNCATE drops the contents of an archive left by an earlier round of the same test.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : members) {
        // The last 0 leaves the buffer with the caller. libzip reads it no sooner than zip_close,
        // so the members have to live until then.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        // ENC_RAW stores the name bytes as given. Once added, the source belongs to the archive.
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Repeats are allowed: 0, 50, 50, 100 passes, while 50, 40, 100 or an empty list does not.
bool rising_to_100(const std::vector<int>& percents)
{
    return !percents.empty() && percents.back() == 100 && std::is_sorted(percents.begin(), percents.end());
}

} // namespace

TEST(BrellinZip, round_trip_keeps_member_bytes_and_chinese_comment)
{
    QByteArray data(600 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run. Random data hardly shrinks, so about 600 KB
    // really pass through the archive.
    QRandomGenerator rng(7);
    for (char& c : data)
        c = static_cast<char>(rng.bounded(256));
    QDir(zcps::test::programFolder()).mkdir(QStringLiteral("out"));
    writeFile(pathIn(QStringLiteral("~Temp.mdb")), data);
    const QString comment =
        QStringLiteral("BrellinJQ:评优、评委汇总上报数据:第一中学（本部）:12,3:A002,A003");

    BrellinZip zip;
    std::vector<int> percents;
    zip.setTotalPercentDone([&](int p) { percents.push_back(p); });
    ASSERT_GT(zip.ZipCompress(pathIn(QStringLiteral("~Temp.mdb")), pathIn(QStringLiteral("a.JYK")), comment,
                              QStringLiteral("JQ")),
              0)
        << zip.lastError().toStdString();
    EXPECT_TRUE(rising_to_100(percents));

    EXPECT_EQ(zip.ZipGetComment(pathIn(QStringLiteral("a.JYK"))), comment);
    // The member carries the bare file name, without the folder it was read from.
    EXPECT_EQ(zip.ZipMembers(pathIn(QStringLiteral("a.JYK"))), QStringList{QStringLiteral("~Temp.mdb")});

    // The callback stays set; clearing the list lets the extraction be judged by its own progress.
    percents.clear();
    ASSERT_GT(zip.ZipExtract(pathIn(QStringLiteral("a.JYK")), pathIn(QStringLiteral("out"))), 0);
    EXPECT_TRUE(rising_to_100(percents));
    EXPECT_EQ(readFile(pathIn(QStringLiteral("out/~Temp.mdb"))), data);
}

TEST(BrellinZip, no_comment_and_no_zip)
{
    writeFile(pathIn(QStringLiteral("plain.txt")), "not a zip");
    BrellinZip zip;
    ASSERT_GT(zip.ZipCompress(pathIn(QStringLiteral("plain.txt")), pathIn(QStringLiteral("bare.zip")), {},
                              QStringLiteral("JQ")),
              0);
    EXPECT_EQ(zip.ZipGetComment(pathIn(QStringLiteral("bare.zip"))), QString());

    // An archive without a comment and a file that is no archive both give an empty text;
    // ZipMembers tells them apart by returning no list for the latter.
    EXPECT_EQ(zip.ZipGetComment(pathIn(QStringLiteral("plain.txt"))), QString());
    EXPECT_FALSE(zip.ZipMembers(pathIn(QStringLiteral("plain.txt"))).has_value());
    EXPECT_EQ(zip.ZipExtract(pathIn(QStringLiteral("plain.txt")), zcps::test::programFolder()), 0);
    EXPECT_EQ(zip.ZipCompress(pathIn(QStringLiteral("missing.mdb")), pathIn(QStringLiteral("m.zip")), {},
                              QStringLiteral("JQ")),
              0);
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("m.zip"))));
}

TEST(BrellinZip, extract_refuses_member_names_with_a_path_and_writes_nothing)
{
    const QDir root(zcps::test::programFolder());
    for (const char* bad :
         {"../escaped.mdb", "sub/inner.mdb", "/abs.mdb", "..\\win.mdb", "C:drive.mdb", ".."}) {
        SCOPED_TRACE(bad);
        root.mkpath(QStringLiteral("box"));
        // The good member comes first, so an extractor that wrote while it checked would already
        // have put good.mdb in the box.
        writeZip(pathIn(QStringLiteral("bad.zip")), {{"good.mdb", "x"}, {bad, "y"}});
        BrellinZip zip;
        EXPECT_EQ(zip.ZipExtract(pathIn(QStringLiteral("bad.zip")), pathIn(QStringLiteral("box"))), 0);
        // Hidden files count as leftovers too; "." and ".." are left out because they would make
        // any folder look filled.
        EXPECT_TRUE(QDir(pathIn(QStringLiteral("box")))
                        .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // Box lies directly in the program folder, so this is where ../escaped.mdb would end up.
        EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("escaped.mdb"))));
        QDir(pathIn(QStringLiteral("box"))).removeRecursively();
    }
}

TEST(BrellinZip, refuses_a_package_that_is_a_device_or_beyond_any_package)
{
    const QString path = QDir(zcps::test::programFolder()).filePath(QStringLiteral("endless.JYK"));
    for (const auto kind : {zcps::test::EndlessInput::Device, zcps::test::EndlessInput::Huge}) {
        zcps::test::makeEndlessInput(path, kind);
        BrellinZip zip;
        EXPECT_TRUE(zip.ZipGetComment(path).isEmpty());
        // An empty comment alone could mean a valid package without one, so the error text is
        // needed to show the refusal.
        EXPECT_FALSE(zip.lastError().isEmpty());
        EXPECT_EQ(zip.ZipExtract(path, zcps::test::programFolder()), 0);
        EXPECT_FALSE(zip.lastError().isEmpty());
    }
}
