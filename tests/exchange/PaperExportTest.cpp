/*
 * Exports the papers of a filled source database on both engines and reads back the export's
 * database file and its document folder. The fixture gives each test its own source and a newly
 * made template database under SendData. The first test pairs exported rows and documents with the
 * source rows; the second changes the source, then the template, and at last deletes the template,
 * to go through replacement and failure.
 */
#include "exchange/Cls_Send_Discourse.h"
#include "exchange/ExchangeMarker.h"
#include "schema/DatabaseMaker.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>

using namespace zcps;
using exchange::Cls_Send_Discourse;
using test::ScriptedUi;

namespace {

// The source already holds a paper for each of these two; the first test adds one for Zhang and so
// counts two for Zhang and one for Wang.
const QString kZhang = QStringLiteral("2E73FADC-2471-53C7-8F71-60EFE12641A5");
const QString kWang = QStringLiteral("919745CE-C648-5A9B-8AAE-D9B76F4B0F7A");

class PaperExportTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // set-up would go on for a skipped engine.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        // Made anew for each test, because the second test alters this file and then deletes it.
        schema::DatabaseMaker::createFile(
            QDir(test::programFolder()).filePath(QStringLiteral("SendData/Data.mdb")),
            schema::DatabaseMaker::Content::Template, true);
    }

    // Builds the path only, so it serves equally for documents that must be absent.
    QString exported(const QString& name) const
    {
        return QDir(Cls_Send_Discourse::exportFolderPath()).filePath(name);
    }

    // Declared before the session, so it is destroyed after it: the session's connection goes
    // first, then the database it points to.
    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
};

} // namespace

TEST_P(PaperExportTest, writes_persons_papers_documents_and_marker)
{
    // Zhang's second paper, by id after the demo's.
    test::insertRow(
        m_session.MainConnection, QStringLiteral("A008A001"),
        {{"B0110", "0101"}, {"A0100", kZhang}, {"id", 200}, {"A0801", QByteArray("second paper")}});
    // A paper whose person has no basic-data row still goes.
    test::insertRow(m_session.MainConnection, QStringLiteral("A008A001"),
                    {{"B0110", "0101"}, {"A0100", "NOPERSON"}, {"id", 100}, {"A0801", QByteArray("orphan")}});
    ScriptedUi ui;
    ASSERT_TRUE(exchange::sendDiscourseToBs(m_session));
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    db::Connection file;
    file.open(Cls_Send_Discourse::exportDatabasePath());
    // Rows are paired by position: the export in the order of its RID, the source by id. The two
    // rows added above were inserted as 200, then 100, so an export in insertion order would fail
    // here.
    const auto papers =
        test::allRows(file, QStringLiteral("SELECT A0100, C0803, A0801 FROM A008A001 ORDER BY RID"));
    const auto source = test::allRows(m_session.MainConnection,
                                      QStringLiteral("SELECT A0100, A0801 FROM A008A001 ORDER BY id, RID"));
    ASSERT_EQ(papers.size(), source.size());
    QHash<QString, int> seen;
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const QString id = papers[i][0].toString();
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(id, source[i][0].toString());
        // Counts each row of a person, including one without a document. Zhang's first paper is
        // expected as the id plus .Doc, the second as the id plus _2.Doc; a first paper without a
        // document would still use up number 1.
        const int nth = ++seen[id];
        if (source[i][1].isNull()) {
            EXPECT_TRUE(papers[i][1].isNull()); // no document, no file named
            EXPECT_FALSE(QFile::exists(exported(id + QStringLiteral(".Doc"))));
            continue;
        }
        const QString name =
            id + (nth > 1 ? QStringLiteral("_%1").arg(nth) : QString()) + QStringLiteral(".Doc");
        // The stored path is relative, with backslashes, whatever platform the test runs on.
        EXPECT_EQ(papers[i][1].toString(), QStringLiteral("\\DiscourseFiles\\") + name);
        EXPECT_EQ(test::readFile(exported(name)), source[i][1].toByteArray());
        EXPECT_EQ(papers[i][2].toByteArray(), source[i][1].toByteArray());
    }
    EXPECT_EQ(seen.value(kZhang), 2);
    EXPECT_EQ(seen.value(kWang), 1);
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toInt(), 3); // 666's, Zhang, Wang
    const auto marker = exchange::ExchangeMarker::read(file);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isOfType(QStringLiteral("Norvex_CS_DATA")));
    EXPECT_EQ(marker->PersType, QStringLiteral("A001"));
    EXPECT_EQ(marker->VDate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_P(PaperExportTest, a_second_export_replaces_the_first_and_a_failed_one_leaves_none)
{
    ScriptedUi ui;
    ASSERT_TRUE(Cls_Send_Discourse(m_session).SendDiscourseToBs());
    ASSERT_TRUE(QFile::exists(exported(kZhang + QStringLiteral(".Doc"))));
    // With Zhang's papers gone the next export has no document to write over the old one, so the
    // file disappears only if the earlier output is cleared.
    m_session.MainConnection.execute(QStringLiteral("DELETE FROM A008A001 WHERE A0100 = ?"), {kZhang});
    ASSERT_TRUE(Cls_Send_Discourse(m_session).SendDiscourseToBs());
    EXPECT_FALSE(QFile::exists(exported(kZhang + QStringLiteral(".Doc"))));

    // A paper column the export's table lacks: nothing half-written stays.
    {
        // The block closes the template before the export uses it. The new table keeps only RID
        // and A0100, so C0803 and A0801 have no place to go.
        db::Connection templ;
        templ.open(QDir(test::programFolder()).filePath(QStringLiteral("SendData/Data.mdb")));
        templ.execute(QStringLiteral("DROP TABLE A008A001"));
        templ.execute(QStringLiteral("CREATE TABLE A008A001 (RID INTEGER PRIMARY KEY, A0100 TEXT)"));
    }
    EXPECT_FALSE(Cls_Send_Discourse(m_session).SendDiscourseToBs());
    EXPECT_FALSE(QFile::exists(Cls_Send_Discourse::exportDatabasePath()));
    EXPECT_FALSE(QFile::exists(Cls_Send_Discourse::exportFolderPath()));

    QFile::remove(QDir(test::programFolder()).filePath(QStringLiteral("SendData/Data.mdb")));
    EXPECT_FALSE(exchange::sendDiscourseToBs(m_session));
    // Only the latest message is compared, so whatever the failed export before it reported does
    // not matter here.
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("在[SendData]目录中缺少上报数据模板库！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("模板丢失"));
}

ZCPS_ON_BOTH_ENGINES(PaperExportTest);
