/*
 * Puts data packages through real zip files: one test packs a file and unpacks it again, one feeds
 * archives built with libzip to CheckAndExtract, and one parses header text without an archive.
 * The header travels as the archive's comment, text split at colons that starts with a marker.
 * writeZip goes past DataPackage to libzip, so a case can pick the members and the comment freely.
 * Files are put in the test program's folder, and extraction goes to a folder below it.
 */
#include "exchange/DataPackage.h"

#include "exchange/PackageHeader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <utility>
#include <vector>
#include <zip.h>

using namespace zcps::exchange;
using zcps::zip::BrellinZip;

namespace {

QString pathIn(const QString& name)
{
    return QDir(zcps::test::programFolder()).filePath(name);
}

// A zip with members and comment of our choosing, as another tool might have made it.
void writeZip(const QString& path, const std::vector<QByteArray>& members, const QByteArray& comment)
{
    int error = 0;
    // The path is reused by each case of the table below. ZIP_TRUNCATE discards what an earlier
    // case stored there; otherwise its members would still be in the archive.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_NE(archive, nullptr);
    for (const QByteArray& name : members) {
        // The final 0 leaves the buffer with the caller. libzip reads it as late as zip_close, so
        // it has to live until then, as a string literal does.
        zip_source_t* source = zip_source_buffer(archive, "db", 2, 0);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    ASSERT_EQ(
        zip_set_archive_comment(archive, comment.constData(), static_cast<zip_uint16_t>(comment.size())), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace

TEST(DataPackage, round_trip_keeps_the_chinese_header)
{
    // The packed file lies in the program folder itself. Extracting into a subfolder keeps the
    // result apart from it, so the bytes compared further down cannot be those of the source.
    QDir(zcps::test::programFolder()).mkdir(QStringLiteral("in"));
    QFile member(pathIn(QStringLiteral("~Temp.mdb")));
    ASSERT_TRUE(member.open(QIODevice::WriteOnly));
    member.write("database bytes");
    member.close();

    BrellinZip zip;
    // The text is handed over without a marker; the comment read back next has "BrellinJQ:" in
    // front of it.
    ASSERT_TRUE(DataPackage::CompressWithComment(zip, member.fileName(), pathIn(QStringLiteral("p.JYK")),
                                                 QStringLiteral("职称参评个人信息:第一中学:1:A001")));
    EXPECT_EQ(zip.ZipGetComment(pathIn(QStringLiteral("p.JYK"))),
              QStringLiteral("BrellinJQ:职称参评个人信息:第一中学:1:A001"));
    ASSERT_EQ(DataPackage::CheckAndExtract(zip, pathIn(QStringLiteral("p.JYK")), pathIn(QStringLiteral("in")),
                                           QStringLiteral("BrellinJQ")),
              DataPackage::kExtracted);
    QFile extracted(pathIn(QStringLiteral("in/~Temp.mdb")));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), QByteArray("database bytes"));

    // The header is read from the archive's comment, with the marker split off. The count stays
    // text.
    const auto header = DataPackage::ReadHeader(zip, pathIn(QStringLiteral("p.JYK")));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->kind, QStringLiteral("职称参评个人信息"));
    EXPECT_EQ(header->unitName, QStringLiteral("第一中学"));
    EXPECT_EQ(header->count, QStringLiteral("1"));
    EXPECT_EQ(header->personType, QStringLiteral("A001"));
    EXPECT_FALSE(header->isSummary());
}

TEST(DataPackage, check_accepts_only_a_marked_header_and_the_single_member)
{
    // Used where only the member list is wrong, so that a refusal cannot come from the comment.
    const QByteArray good = QStringLiteral("BrellinJQ:评优参评个人信息:二中:1:A002").toUtf8();
    const struct
    {
        const char* what;
        QByteArray comment;
        std::vector<QByteArray> members;
        // The first case alone is accepted: the marker is compared without regard to letter case.
        // "Four fields" counts the marker, so BrellinJQ:k:u:1 lacks the person type.
        int expected;
    } cases[] = {
        {"marker in lower case",
         QStringLiteral("brellinjq:评优参评个人信息:二中:1:A002").toUtf8(),
         {"~Temp.mdb"},
         DataPackage::kExtracted},
        {"no comment", "", {"~Temp.mdb"}, DataPackage::kNotAPackage},
        {"another marker", "ZipJQ:k:u:1:A002", {"~Temp.mdb"}, DataPackage::kNotAPackage},
        {"four fields", "BrellinJQ:k:u:1", {"~Temp.mdb"}, DataPackage::kNotAPackage},
        {"other member name", good, {"Data.mdb"}, DataPackage::kNotAPackage},
        {"member in a folder", good, {"sub/~Temp.mdb"}, DataPackage::kNotAPackage},
        {"member above the folder", good, {"../~Temp.mdb"}, DataPackage::kNotAPackage},
        {"second member", good, {"~Temp.mdb", "run.sh"}, DataPackage::kNotAPackage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = pathIn(QStringLiteral("target"));
        // Emptied for each case, or a file extracted by the first would be counted against the
        // refusals.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        writeZip(pathIn(QStringLiteral("case.JYK")), c.members, c.comment);
        BrellinZip zip;
        EXPECT_EQ(DataPackage::CheckAndExtract(zip, pathIn(QStringLiteral("case.JYK")), target,
                                               QStringLiteral("BrellinJQ")),
                  c.expected);
        const QStringList written =
            QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (c.expected == DataPackage::kExtracted)
            EXPECT_EQ(written, QStringList{QStringLiteral("~Temp.mdb")});
        else
            EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(',')).toStdString();
        // The name "../~Temp.mdb" would resolve to this place, one level above the target.
        EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("~Temp.mdb"))));
    }
}

TEST(PackageHeader, reads_colons_in_the_unit_name_and_two_types)
{
    // The kind is taken from the front and the count and type from the end, so whatever colons
    // remain in between belong to the unit name.
    const auto personal =
        PackageHeader::parse(QStringLiteral("BrellinJQ:职称参评个人信息:一中:高中部:1:A001"));
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->kind, QStringLiteral("职称参评个人信息"));
    EXPECT_EQ(personal->unitName, QStringLiteral("一中:高中部"));
    EXPECT_EQ(personal->count, QStringLiteral("1"));
    EXPECT_EQ(personal->personType, QStringLiteral("A001"));
    // What comment() writes must be readable by parse() again, even with a colon inside the unit
    // name.
    EXPECT_EQ(PackageHeader::parse(personal->comment())->text(), personal->text());

    const auto summary =
        PackageHeader::parse(QStringLiteral("BrellinJQ:评优、评委汇总上报数据:二中:5,0:A002,A003"));
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isSummary());
    EXPECT_TRUE(summary->isTwoPersType());
    // Counts and types are each split at the comma in the order written: "5,0" gives 5 and 0,
    // "A002,A003" gives A002 and A003.
    EXPECT_EQ(summary->counts(), (QStringList{QStringLiteral("5"), QStringLiteral("0")}));
    EXPECT_EQ(summary->personTypes(), (QStringList{QStringLiteral("A002"), QStringLiteral("A003")}));
}
