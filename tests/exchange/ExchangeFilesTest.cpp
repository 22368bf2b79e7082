/*
 * Checks the steps around an exchange file: copying the template database to a target, opening a
 * file as a database of its own, and writing and reading the marker row in VerityInformation. The
 * template tests work on plain bytes, since the copy is judged by content alone. The marker tests
 * need a real schema and run once per database engine. Failures are expected as db::DbError, and
 * after a failed copy the old target must still be intact.
 */
#include "db/DbError.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/ExchangeMarker.h"
#include "exchange/TemplateDatabase.h"
#include "FileFaults.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>

using namespace zcps;
using exchange::ExchangeMarker;
using exchange::TemplateDatabase;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are made first, as QFile does not create them. The file is closed
    // when f goes out of scope, so the bytes are on disk once the helper returns.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file gives a text of its own, so it cannot pass for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString inFolder(const QString& name)
{
    return QDir(test::programFolder()).filePath(name);
}

class ExchangeMarkerTest : public test::EngineTest
{
};

} // namespace

TEST(TemplateDatabase, is_found_in_any_letter_case_and_copied_over_the_target)
{
    const QString folder = test::programFolder();
    // Without a template, find answers with an empty string, while copyTo throws, as a later test
    // shows.
    EXPECT_TRUE(TemplateDatabase::find(folder).isEmpty());
    writeFile(inFolder(QStringLiteral("senddata/DATA.MDB")), "template bytes");
    // The result carries the spelling found on disk, not the one searched for.
    EXPECT_EQ(TemplateDatabase::find(folder), inFolder(QStringLiteral("senddata/DATA.MDB")));

    const QString target = inFolder(QStringLiteral("out/Data.mdb"));
    // These 23 bytes are longer than the 14 of the template. A copy that overwrote in place
    // without cutting the file would leave a tail behind.
    writeFile(target, "an older, longer export");
    TemplateDatabase::copyTo(target, folder);
    EXPECT_EQ(readFile(target), QByteArray("template bytes"));
    // A helper file used during the copy would show up here if it stayed behind.
    EXPECT_EQ(QDir(inFolder(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Data.mdb")});
}

TEST(TemplateDatabase, a_full_disk_keeps_the_old_target_and_says_why)
{
    const QString folder = test::programFolder();
    // The template has 65536 bytes, far more than the 4096 given to DiskFullAfter, so the copy
    // breaks off partway.
    writeFile(inFolder(QStringLiteral("SendData/Data.mdb")), QByteArray(64 * 1024, 't'));
    const QString target = inFolder(QStringLiteral("export.mdb"));
    writeFile(target, "last year's export");
    try {
        // Local to the try block, so it is destroyed before the handler and the later check of the
        // target run.
        const test::DiskFullAfter full(4096);
        TemplateDatabase::copyTo(target, folder);
        ADD_FAILURE() << "a cut copy was taken for whole";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("磁盘空间"))) << e.what();
    }
    EXPECT_EQ(readFile(target), QByteArray("last year's export"));
}

TEST(TemplateDatabase, refuses_itself_as_target_and_a_missing_template)
{
    const QString folder = test::programFolder();
    const QString target = inFolder(QStringLiteral("export.mdb"));
    writeFile(target, "kept");
    try {
        TemplateDatabase::copyTo(target, folder);
        FAIL() << "copied without a template";
    } catch (const db::DbError& e) {
        // The code tells a missing template apart from the other refusals, such as "same file"
        // below.
        EXPECT_EQ(e.code(), QLatin1String("template"));
    }
    EXPECT_EQ(readFile(target), QByteArray("kept"));

    writeFile(inFolder(QStringLiteral("SendData/Data.mdb")), "template bytes");
    // Three spellings of one file: exact, in other letter case, and by a detour through "..".
    // Comparing the path text alone would miss the last two, and opening the target for writing
    // could empty the template before it was read.
    for (const char* self : {"SendData/Data.mdb", "SENDDATA/data.mdb", "SendData/../SendData/Data.mdb"}) {
        SCOPED_TRACE(self);
        try {
            TemplateDatabase::copyTo(inFolder(QString::fromLatin1(self)), folder);
            ADD_FAILURE() << "copied onto itself";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), QLatin1String("same file"));
        }
        EXPECT_EQ(readFile(inFolder(QStringLiteral("SendData/Data.mdb"))), QByteArray("template bytes"));
    }
}

TEST(ExchangeDatabase, opens_its_own_connection_and_refuses_what_is_no_database)
{
    // ExchangeDatabase is given the data source of a database that is already open, and must still
    // bring a connection object of its own.
    auto main = test::TestDatabase::empty(db::Engine::Sqlite);
    exchange::ExchangeDatabase file(main->dataSource());
    EXPECT_TRUE(file.connection().isOpen());
    EXPECT_NE(&file.connection(), &main->connection());

    // 4096 bytes of 'x' lack the header an SQLite file begins with.
    writeFile(inFolder(QStringLiteral("~Temp.mdb")), QByteArray(4096, 'x'));
    EXPECT_THROW(exchange::ExchangeDatabase(inFolder(QStringLiteral("~Temp.mdb"))), db::DbError);
    EXPECT_THROW(exchange::ExchangeDatabase(inFolder(QStringLiteral("none.mdb"))), db::DbError);
    // SQLite by default creates a file it is asked to open and does not find. A failed open must
    // leave no such file behind.
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("none.mdb"))));
}

TEST_P(ExchangeMarkerTest, first_row_counts_and_its_type_compares_exactly)
{
    auto t = test::TestDatabase::withSchema(engine());
    db::Connection& c = t->connection();
    // The table exists but is empty, which means no marker. A missing table is an error instead,
    // as the end of this test shows.
    EXPECT_FALSE(ExchangeMarker::read(c));

    ExchangeMarker::write(c, QLatin1String(ExchangeMarker::kCsData), QStringLiteral("A001"));
    // Written twice on purpose: the count of 1 below shows that a write replaces the earlier row.
    ExchangeMarker::write(c, QLatin1String(ExchangeMarker::kCsData), QStringLiteral("A001"));
    auto marker = ExchangeMarker::read(c);
    ASSERT_TRUE(marker);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM VerityInformation")).toInt(), 1);
    EXPECT_EQ(marker->VDate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(marker->isOfType(QLatin1String(ExchangeMarker::kCsData)));
    EXPECT_FALSE(marker->isOfType(QLatin1String(ExchangeMarker::kBsData)));
    EXPECT_EQ(marker->PersType, QLatin1String("A001"));

    const struct
    {
        QVariant fileType;
        QVariant persType;
        // The type matches in exact letter case only, so "norvex_bs_data" is refused, and a NULL
        // type matches nothing. A NULL person type does not disturb the match.
        bool isBs;
    } rows[] = {
        {QStringLiteral("norvex_bs_data"), QStringLiteral("A002"), false},
        {QVariant(), QStringLiteral("A002"), false},
        {QStringLiteral("Norvex_BS_DATA"), QVariant(), true},
    };
    for (const auto& row : rows) {
        c.execute(QStringLiteral("DELETE FROM VerityInformation"));
        c.execute(
            QStringLiteral("INSERT INTO VerityInformation (VDate, FileType, PersType) VALUES (?, ?, ?)"),
            {QStringLiteral("2024-05-06"), row.fileType, row.persType});
        // The second row has the right type and a later date. If read took it instead of the
        // first, the VDate check and the two false cases would fail.
        c.execute(
            QStringLiteral("INSERT INTO VerityInformation (VDate, FileType, PersType) VALUES (?, ?, ?)"),
            {QStringLiteral("2024-05-07"), QStringLiteral("Norvex_BS_DATA"), QStringLiteral("A002")});
        marker = ExchangeMarker::read(c);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->VDate, QLatin1String("2024-05-06"));
        EXPECT_EQ(marker->isOfType(QLatin1String(ExchangeMarker::kBsData)), row.isBs)
            << row.fileType.toString().toStdString();
        // toString of a NULL value is an empty string, so a NULL PersType has to be read as empty.
        EXPECT_EQ(marker->PersType, row.persType.toString());
    }

    c.execute(QStringLiteral("DELETE FROM VerityInformation"));
    EXPECT_FALSE(ExchangeMarker::read(c));
    c.execute(QStringLiteral("DROP TABLE VerityInformation"));
    EXPECT_THROW((void)ExchangeMarker::read(c), db::DbError);
}

// Runs the TEST_P bodies for each engine; without an instantiation GoogleTest would not execute
// them.
ZCPS_ON_BOTH_ENGINES(ExchangeMarkerTest);
