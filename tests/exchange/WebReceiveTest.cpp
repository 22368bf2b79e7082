/*
 * Tests the receive of web-side data into the main database, first through Cls_ReceiveBS and then
 * through the wizard pages, on both database engines. A relation table maps source units to local
 * ones; the receive clears the mapped local units, copies the matching rows with trimmed keys and
 * takes over grades into A001A001. When a step fails, the main database must look as it did
 * before, which the tests check by comparing snapshots. In the wizard the pages share a
 * WebReceiveRun, which holds the chosen file and outlives the first page.
 */
#include "exchange/Cls_ReceiveBS.h"
#include "exchange/Frm_ReceiveBS_Receive.h"
#include "exchange/Frm_ReceiveBS_SelUnit.h"
#include "exchange/Frm_ReceiveBS_Welcome.h"
#include "exchange/UnitRelationStore.h"
#include "exchange/WebReceiveRun.h"
#include "exchange/WebSamples.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace zcps;
using exchange::Cls_ReceiveBS;
using exchange::UnitRelationStore;
using test::ScriptedUi;

namespace {

const QString kWebFile = QStringLiteral("网上申报数据.mdb");

// The demo office database on each engine, and the demo's web-side file in the program folder.
class WebReceiveTest : public test::EngineTest
{
protected:
    // Besides the normal call before each test, the failure test calls this once per case to start
    // again, so it must also work on a fixture that is already set up.
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the code
        // below would run on an engine that is not there.
        if (IsSkipped())
            return;
        // On a repeated call both connections are still open. They are closed before their
        // database is replaced and the web file is written again.
        m_web.close();
        m_session.MainConnection.close();
        m_db = test::TestDatabase::withSchema(engine(), true);
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        m_folder = QDir(test::programFolder()).filePath(QStringLiteral("samples"));
        exchange::writeWebSamples(m_folder);
        m_web.open(webPath());
    }

    QString webPath() const { return QDir(m_folder).filePath(kWebFile); }
    db::Connection& main() { return m_session.MainConnection; }

    // Writes through the store and bypasses the pages. The order is source code, source name,
    // destination code, destination name.
    void relate(const QString& table, const QString& source, const QString& destination)
    {
        UnitRelationStore(main(), table).add({source, source + QStringLiteral("名"), destination, QString()});
    }

    // Everything the receive may touch, to compare before and after a failed run.
    std::vector<QVariantList> snapshot()
    {
        // The ORDER BY clauses make two snapshots comparable whatever order the engine returns
        // rows in. A change in a column that is not selected here goes unnoticed.
        auto rows = test::allRows(main(), QStringLiteral("SELECT B0110, A0100, OrderID, A0101 FROM A001A002 "
                                                         "ORDER BY B0110, A0100"));
        for (const char* sql : {"SELECT B0110, A0100, C0403 FROM A004A002 ORDER BY B0110, A0100",
                                "SELECT A0100, C0127 FROM A001A001 ORDER BY A0100"})
            for (auto& row : test::allRows(main(), QString::fromLatin1(sql)))
                rows.push_back(row);
        return rows;
    }

    // Takes a new engine for each call, so no counters carry over. Tests that need the counters
    // create their own Cls_ReceiveBS.
    bool receive(const QString& type)
    {
        Cls_ReceiveBS engine(m_session);
        return engine.ReceiveData(m_web, type);
    }

    // Declared before the session and the web connection and so destroyed after them: the
    // connections end before the database they use is removed.
    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
    QString m_folder;
    db::Connection m_web;
};

} // namespace

TEST(UnitRelationStore, picks_one_relation_table_and_unit_table_per_type)
{
    struct Case
    {
        const char* type;
        const char* relations;
        // Empty for A009, which shares the relation table of A002 but has no unit table.
        const char* units;
    } cases[] = {{"A001", "ZC_UnitRelation", "sr_PS_Department"},
                 {"A003", "ZC_UnitRelation", "sr_PS_Department"},
                 {"A002", "PY_UnitRelation", "sr_Py_Department"},
                 {"A009", "PY_UnitRelation", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(UnitRelationStore::relationTableFor(QLatin1String(c.type)), QLatin1String(c.relations));
        EXPECT_EQ(UnitRelationStore::unitTableFor(QLatin1String(c.type)), QLatin1String(c.units));
    }
}

TEST_P(WebReceiveTest, clears_exactly_the_mapped_units_and_copies_trimmed_rows_once)
{
    ScriptedUi ui;
    // A row of a unit below a mapped unit stays; the mapped unit's own rows go.
    test::insertRow(main(), QStringLiteral("A001A002"),
                    {{"B0110", "010101"}, {"A0100", "BELOW"}, {"id", 100}, {"A0101", "下级单位"}});
    test::insertRow(main(), QStringLiteral("A001A002"),
                    {{"B0110", "0101"}, {"A0100", "OLD"}, {"id", 100}, {"A0101", "旧数据"}});
    // W01 brings two persons to 0101, while 0101 already holds the row OLD, which has to go.
    relate(QStringLiteral("PY_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0101"));
    // Blanks and lower case are deliberate: " w02 " must still find the file's W02, and "0102 "
    // must end up as unit 0102.
    relate(QStringLiteral("PY_UnitRelation"), QStringLiteral(" w02 "), QStringLiteral("0102 "));

    // The second pass finds the rows of the first. Equal counters and an unchanged final table
    // show that the units are cleared before copying, so nothing is doubled.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Cls_ReceiveBS engine(m_session);
        ASSERT_TRUE(engine.ReceiveData(m_web, QStringLiteral("A002")))
            << ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(engine.updatedPersons(), 3);
        EXPECT_EQ(engine.copiedRows(), 9); // three persons in three sets
    }
    const auto rows =
        test::allRows(main(), QStringLiteral("SELECT B0110, A0100, OrderID, A0101 FROM A001A002 "
                                             "WHERE B0110 IN ('0101', '0102') OR A0100 = 'BELOW' "
                                             "ORDER BY B0110, A0100"));
    const QString web1 = QStringLiteral("WEB000000000000000000000000001");
    const QString web2 = QStringLiteral("WEB000000000000000000000000002");
    const QString web3 = QStringLiteral("WEB000000000000000000000000003");
    // OLD is missing because its unit 0101 was cleared. BELOW stays, as 010101 merely begins with
    // 0101, which rules out a prefix match when deleting. Its OrderID is Null because the test
    // never set one.
    const std::vector<QVariantList> expected = {
        {QStringLiteral("0101"), web1, 1, QStringLiteral("马晓红")},
        {QStringLiteral("0101"), web2, 0, QStringLiteral("刘建国")},
        {QStringLiteral("010101"), QStringLiteral("BELOW"), QVariant(), QStringLiteral("下级单位")},
        {QStringLiteral("0102"), web3, 1, QStringLiteral("宋佳")},
    };
    // Stops here on a different count, since the loop reads both lists by the same index.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].toString(), expected[i][0].toString());
        EXPECT_EQ(rows[i][1].toString(), expected[i][1].toString());
        // The Null check is needed next to toInt(), which turns Null into 0, the genuine OrderID
        // of the second web person.
        EXPECT_EQ(rows[i][2].isNull(), expected[i][2].isNull());
        EXPECT_EQ(rows[i][2].toInt(), expected[i][2].toInt());
        EXPECT_EQ(rows[i][3].toString(), expected[i][3].toString());
    }
    // Both persons of W01 must also arrive in A013A002, so the copy goes beyond the main person
    // table.
    EXPECT_EQ(main().scalar(QStringLiteral("SELECT COUNT(*) FROM A013A002 WHERE B0110 = '0101'")).toInt(), 2);
    // The grade of a person in A001A001 is taken over too, even in a receive for type A002.
    EXPECT_EQ(main()
                  .scalar(QStringLiteral("SELECT C0127 FROM A001A001 WHERE A0100 = ?"),
                          {QStringLiteral("919745CE-C648-5A9B-8AAE-D9B76F4B0F7A")})
                  .toString(),
              QStringLiteral("02"));
}

TEST_P(WebReceiveTest, without_relations_changes_nothing_and_succeeds)
{
    ScriptedUi ui;
    const auto before = snapshot();
    EXPECT_TRUE(receive(QStringLiteral("A002")));
    // A001 reads the title side's table, which is empty although PY_ has a relation.
    relate(QStringLiteral("PY_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0101"));
    EXPECT_TRUE(receive(QStringLiteral("A001")));
    EXPECT_EQ(snapshot(), before);
    // Having nothing to receive counts as success and shows no box.
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_P(WebReceiveTest, a_failure_in_any_step_leaves_the_main_database_as_it_was)
{
    struct Fault
    {
        const char* name;
        // Receives both connections, because a case may spoil the web file, the main database or
        // the relations.
        std::function<void(db::Connection& web, db::Connection& main)> make;
        const char* message; // empty: a database error shown by number and text
    };
    const Fault faults[] = {
        {"unknown person",
         [](db::Connection& web, db::Connection&) {
             // W03 is not a mapped unit, yet this row must stop the receive: the grade rows are
             // checked for the whole file and not just for the mapped units.
             test::insertRow(
                 web, QStringLiteral("A001A001"),
                 {{"B0110", "W03"}, {"A0100", "00000000-0000-0000-0000-000000000000"}, {"C0127", "01"}});
         },
         "在数据更新中发现未知数据，请与系统管理员联系！"},
        {"no local persons",
         [](db::Connection&, db::Connection& main) { main.execute(QStringLiteral("DELETE FROM A001A001")); },
         "本机数据库中缺少人员数据，接收数据失败！"},
        {"a person of a mapped unit whose id is no web-side id",
         [](db::Connection& web, db::Connection&) {
             // The id has the form of a local person id and not the WEB form, and it sits in
             // mapped unit W01. The message gives the unit and the number of such rows.
             test::insertRow(web, QStringLiteral("A001A002"),
                             {{"B0110", "W01"},
                              {"A0100", "00000000-0000-0000-0000-000000000001"},
                              {"A0101", "本机人员"}});
         },
         "数据文件中【W01】单位有1条数据的人员编号不是网上申报的编号，无法接收！数据未作任何改动。"},
        {"a set row of a mapped unit whose id is cut short",
         [](db::Connection& web, db::Connection& main) {
             // W02 has to be related first, because the message under test is about a mapped unit.
             UnitRelationStore(main, QStringLiteral("PY_UnitRelation"))
                 .add({QStringLiteral("W02"), {}, QStringLiteral("0102"), {}});
             // The id starts with WEB but is shorter than the valid ones, so looking at the prefix
             // is not enough. The row is in A013A002, so the check has to cover more than the
             // person table.
             test::insertRow(web, QStringLiteral("A013A002"),
                             {{"B0110", "W02"}, {"A0100", "WEB00000000000000000000000003"}, {"A1301", "04"}});
         },
         "数据文件中【W02】单位有1条数据的人员编号不是网上申报的编号，无法接收！数据未作任何改动。"},
        {"a second relation of a source unit, whose unit would only be emptied",
         [](db::Connection&, db::Connection& main) {
             // W01 now points to 0101 and 0102. Its persons go to one of them, so 0102 would be
             // cleared and get nothing back; the receive has to refuse before it deletes.
             UnitRelationStore(main, QStringLiteral("PY_UnitRelation"))
                 .add({QStringLiteral("W01"), {}, QStringLiteral("0102"), {}});
         },
         "数据文件中没有要接收到【0102】单位的人员，接收将删除该单位现有的人员！数据未作任何改动。"},
        {"column the main table lacks, in the last set",
         [](db::Connection& web, db::Connection&) {
             web.execute(QStringLiteral("ALTER TABLE A025A002 ADD COLUMN WebOnly TEXT"));
             // The row makes the receive carry a value for the extra column. The sets before this
             // one have already been cleared and copied by then, so the old state can come back
             // only through a rollback.
             test::insertRow(
                 web, QStringLiteral("A025A002"),
                 {{"B0110", "W01"}, {"A0100", "WEB000000000000000000000000001"}, {"WebOnly", "x"}});
         },
         ""},
    };
    relate(QStringLiteral("PY_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0101"));
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SetUp(); // a fresh main database and web file per fault
        relate(QStringLiteral("PY_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0101"));
        // The fault goes in before the snapshot is taken, so its own changes, such as the emptied
        // A001A001, belong to the state that must be preserved.
        fault.make(m_web, main());
        const auto before = snapshot();
        // A new script for each fault, so lastMessage() cannot return the box of the previous
        // case.
        ScriptedUi ui;
        EXPECT_FALSE(receive(QStringLiteral("A002")));
        const auto message = ui.lastMessage();
        EXPECT_EQ(message.title, QStringLiteral("提示"));
        EXPECT_EQ(message.icon, ui::Icon::Critical);
        // An empty literal starts with its terminating zero and tests as false; such a case is
        // then checked for the line break of a database error instead of a fixed text.
        if (*fault.message)
            EXPECT_EQ(message.text, QString::fromUtf8(fault.message));
        else
            EXPECT_TRUE(message.text.contains(u'\n')) << message.text.toStdString();
        EXPECT_EQ(snapshot(), before);
        // Equal rows alone would not reveal a transaction left open, as this same connection reads
        // them.
        EXPECT_FALSE(main().inTransaction());
    }
}

// The demo's web-side file holds merit persons of W01 and W02 and the title applicants' grades.
TEST_P(WebReceiveTest, a_title_receive_keeps_the_applicants_of_units_the_file_brings_nobody_for)
{
    ScriptedUi ui;
    // 0104 and 0105 hold one or more title applicants each in the demo data or together, two in
    // total as counted below, and the file has nobody to put in their place.
    relate(QStringLiteral("ZC_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0104"));
    relate(QStringLiteral("ZC_UnitRelation"), QStringLiteral("W02"), QStringLiteral("0105"));
    const auto before = snapshot();
    EXPECT_FALSE(receive(QStringLiteral("A001")));
    // Both destinations would lose their people, and the message names 0104, the first one
    // related.
    EXPECT_EQ(
        ui.lastMessage().text,
        QStringLiteral(
            "数据文件中没有要接收到【0104】单位的人员，接收将删除该单位现有的人员！数据未作任何改动。"));
    EXPECT_EQ(snapshot(), before);
    // Counts by unit because the snapshot does not select B0110 from A001A001.
    EXPECT_EQ(main()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001 WHERE B0110 IN ('0104', '0105')"))
                  .toInt(),
              2);

    // Onto a unit without title applicants the receive takes the grades over and removes nobody.
    UnitRelationStore(main(), QStringLiteral("ZC_UnitRelation")).removeAll();
    // The old relations must be gone by now, or 0104 would block this receive as well.
    relate(QStringLiteral("ZC_UnitRelation"), QStringLiteral("W01"), QStringLiteral("0103"));
    const qint64 persons = main().scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toLongLong();
    Cls_ReceiveBS engine(m_session);
    ASSERT_TRUE(engine.ReceiveData(m_web, QStringLiteral("A001")))
        << ui.messageTexts().join(u'|').toStdString();
    // Three persons are updated although W01 is the one mapped unit, because grades are matched by
    // person id and not by unit.
    EXPECT_EQ(engine.updatedPersons(), 3);
    // Updating existing persons must neither add nor remove rows in A001A001.
    EXPECT_EQ(main().scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toLongLong(), persons);
    EXPECT_EQ(main()
                  .scalar(QStringLiteral("SELECT C0127 FROM A001A001 WHERE A0100 = ?"),
                          {QStringLiteral("919745CE-C648-5A9B-8AAE-D9B76F4B0F7A")})
                  .toString(),
              QStringLiteral("02"));
}

namespace {

class WebWizardTest : public WebReceiveTest
{
protected:
    // The page is shown directly and not run modally, so the test keeps control and can press its
    // buttons one after another. The fixture owns the page until a test resets it.
    exchange::Frm_ReceiveBS_Welcome* openFirstPage()
    {
        m_page1 = std::make_unique<exchange::Frm_ReceiveBS_Welcome>(m_session);
        m_page1->show();
        return m_page1.get();
    }
    // Works on m_page1, so it cannot be used once that page has been released.
    void choose(const QString& path)
    {
        m_ui.expectFile(path);
        m_page1->cmdOpen_Click();
    }
    // A copy of the web-side file with another marker or other units.
    QString variant(const QString& name, const std::function<void(db::Connection&)>& change)
    {
        const QString path = QDir(m_folder).filePath(name);
        // QFile::copy does not overwrite, so a file left by an earlier test has to be removed
        // first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(webPath(), path));
        // A local connection, gone when the function returns, so the page opens a file that nobody
        // else holds.
        db::Connection c;
        c.open(path);
        change(c);
        return path;
    }

    // Declared before the page and so destroyed after it: the script still exists while the page
    // is being torn down.
    ScriptedUi m_ui;
    std::unique_ptr<exchange::Frm_ReceiveBS_Welcome> m_page1;
};

// Reads the first column of the top-level rows in display order, so comparisons also check the
// sorting.
QStringList itemTexts(QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(0));
    return texts;
}

// Searches the tree at any depth for the exact text in the first column. With equal names the
// first hit wins; without a hit the result is null, so callers must check it.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TEST_P(WebWizardTest, refuses_files_that_are_no_web_side_data)
{
    struct Case
    {
        const char* name;
        // One SQL statement run on a copy of a valid file, so each case differs from acceptable
        // data in a single point. The lower-case marker shows that the comparison respects case,
        // and the last two cases that a person type is required as well.
        const char* change;
    } cases[] = {
        {"cs.mdb", "UPDATE VerityInformation SET FileType = 'Norvex_CS_DATA'"},
        {"case.mdb", "UPDATE VerityInformation SET FileType = 'norvex_bs_data'"},
        {"none.mdb", "DELETE FROM VerityInformation"},
        {"empty.mdb", "UPDATE VerityInformation SET PersType = ''"},
        {"null.mdb", "UPDATE VerityInformation SET PersType = NULL"},
    };
    auto* page = openFirstPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = variant(QLatin1String(c.name), [&](db::Connection& file) {
            file.execute(QString::fromLatin1(c.change));
        });
        choose(path);
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("不是有效的数据文件，不能进行接收！"));
        EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_TRUE(page->txtPath->text().isEmpty());
        // The refused file must not linger in the run, or the next page could go on with it.
        EXPECT_EQ(page->run()->source(), nullptr);
    }
    // A file that is no database, one without the marker table, or a device gets the database's
    // error.
    const QString device = QDir(m_folder).filePath(QStringLiteral("device.mdb"));
    // Stands for input without an end: opening it has to come back with an error and not keep
    // reading.
    test::makeEndlessInput(device, test::EndlessInput::Device);
    test::writeFile(QDir(m_folder).filePath(QStringLiteral("text.mdb")), "no database");
    const QString unmarked = variant(QStringLiteral("unmarked.mdb"), [](db::Connection& file) {
        file.execute(QStringLiteral("DROP TABLE VerityInformation"));
    });
    for (const QString& path : {QDir(m_folder).filePath(QStringLiteral("text.mdb")), unmarked, device}) {
        SCOPED_TRACE(path.toStdString());
        choose(path);
        EXPECT_TRUE(m_ui.lastMessage().text.contains(u'\n')) << m_ui.lastMessage().text.toStdString();
        EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_TRUE(page->txtPath->text().isEmpty());
        EXPECT_EQ(page->run()->source(), nullptr);
    }
}

TEST_P(WebWizardTest, walks_the_pages_maps_units_and_receives)
{
    auto* page1 = openFirstPage();
    // Pressed before a file is chosen. The page must stay and ask for one, and afterwards ask for
    // the person type in the same way.
    page1->Tbar_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择数据文件"));
    choose(webPath());
    EXPECT_EQ(page1->txtPath->text(), webPath());
    EXPECT_TRUE(page1->lblInfo->text().startsWith(QStringLiteral("数据生成日期：")));
    page1->Tbar_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择人员类别"));
    page1->cmbType->setCurrentIndex(2); // "A002 评优参评人员"
    page1->Tbar_ButtonClick(QStringLiteral("Next"));
    EXPECT_FALSE(page1->isVisible());

    // The pages are reached through the run from here on, since it is the run that creates and
    // keeps them.
    exchange::WebReceiveRun* run = page1->run();
    auto* page2 = run->selUnit();
    // Stops the test on a missing page, because the following lines use the pointer.
    ASSERT_NE(page2, nullptr);
    EXPECT_TRUE(page2->isVisible());
    // Follows from the chosen type: A002 uses the PY_ relations, the title types the ZC_ ones.
    EXPECT_EQ(page2->uUnitRelationTable, QStringLiteral("PY_UnitRelation"));
    EXPECT_EQ(itemTexts(page2->Lvw1), (QStringList{QStringLiteral("W01"), QStringLiteral("W02")}));

    page2->Toolbar1_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有单位对应关系，无法继续！"));

    // Add W01 -> 0101, delete it again: W01 comes back at the end of the source list.
    const auto relate = [&](int sourceRow, const QString& unitName) {
        // This lambda hides the fixture's relate() on purpose of the walk-through: it selects a
        // source row and a tree node and presses the button as a user would. A failed ASSERT
        // inside leaves the lambda, not the test.
        page2->Lvw1->setCurrentItem(page2->Lvw1->topLevelItem(sourceRow));
        QTreeWidgetItem* node = findNode(page2->Tv, unitName);
        ASSERT_NE(node, nullptr);
        page2->Tv->setCurrentItem(node);
        page2->Toolbar1_ButtonClick(QStringLiteral("ZDDY"));
    };
    relate(0, QStringLiteral("临朐县第一中学"));
    EXPECT_EQ(itemTexts(page2->Lvw1), QStringList{QStringLiteral("W02")});
    EXPECT_EQ(itemTexts(page2->Lvw2), QStringList{QStringLiteral("W01")});
    // The relation is stored as soon as the button is pressed, before the user moves on to the
    // next page.
    EXPECT_EQ(UnitRelationStore(main(), QStringLiteral("PY_UnitRelation")).load().value(0).dCode,
              QStringLiteral("0101"));
    page2->Lvw2->setCurrentItem(page2->Lvw2->topLevelItem(0));
    page2->Toolbar1_ButtonClick(QStringLiteral("DelDY"));
    EXPECT_EQ(itemTexts(page2->Lvw1), (QStringList{QStringLiteral("W02"), QStringLiteral("W01")}));
    EXPECT_TRUE(UnitRelationStore(main(), QStringLiteral("PY_UnitRelation")).load().isEmpty());

    // Delete all also removes relations of units this file does not hold, and offers the units again.
    relate(0, QStringLiteral("临朐县第一中学"));
    UnitRelationStore(main(), QStringLiteral("PY_UnitRelation"))
        .add({QStringLiteral("X9"), {}, QStringLiteral("0102"), {}});
    // The confirmation is answered in advance; deleting all relations asks first.
    m_ui.expectMessage(ui::Button::Yes);
    page2->mnu_DelAllRelation_Click();
    EXPECT_TRUE(UnitRelationStore(main(), QStringLiteral("PY_UnitRelation")).load().isEmpty());
    // The units are back in the order of the file. Before this the list read W02, W01, so the last
    // relate(0, ...) had mapped W02 and not W01.
    EXPECT_EQ(itemTexts(page2->Lvw1), (QStringList{QStringLiteral("W01"), QStringLiteral("W02")}));
    EXPECT_EQ(page2->Lvw2->topLevelItemCount(), 0);

    relate(0, QStringLiteral("临朐县第一中学"));
    // With one relation stored, the same button that was refused above now opens the receive page.
    page2->Toolbar1_ButtonClick(QStringLiteral("Next"));
    auto* page3 = run->receivePage();
    ASSERT_NE(page3, nullptr);
    EXPECT_EQ(page3->uPersType, QStringLiteral("A002"));
    EXPECT_EQ(page3->Label1->text(), QStringLiteral("一切准备完毕，请准备接收数据。"));
    page3->Toolbar1_ButtonClick(QStringLiteral("Run"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据接收成功！"));
    EXPECT_EQ(page3->Label1->text(), QStringLiteral("数据接收完毕！"));
    // The two persons of W01 arrive in 0101; W02 was left unrelated.
    EXPECT_EQ(main().scalar(QStringLiteral("SELECT COUNT(*) FROM A001A002 WHERE B0110 = '0101'")).toInt(), 2);
}

TEST_P(WebWizardTest, reloads_page_two_for_another_file_and_ends_with_cancel)
{
    auto* page1 = openFirstPage();
    choose(webPath());
    page1->cmbType->setCurrentIndex(2);
    page1->Tbar_ButtonClick(QStringLiteral("Next"));
    // A QPointer turns null when its object is deleted, which lets the last line observe the end
    // of the run.
    QPointer<exchange::WebReceiveRun> run = page1->run();
    auto* page2 = run->selUnit();
    EXPECT_EQ(itemTexts(page2->Lvw1).size(), 2);

    // The opener releases page 1 once its modal loop ends; "Previous" makes it again.
    m_page1.reset();
    // The run must not belong to page 1, which has just been destroyed while page 2 is still in
    // use.
    ASSERT_TRUE(run);
    page2->Toolbar1_ButtonClick(QStringLiteral("Previous"));
    auto* again = run->welcome();
    ASSERT_NE(again, nullptr);
    // The new page gets path and type back from the run, as the old page no longer exists to be
    // asked.
    EXPECT_EQ(again->txtPath->text(), webPath());
    EXPECT_EQ(again->cmbType->currentIndex(), 2);

    const QString other = variant(QStringLiteral("other.mdb"), [](db::Connection& file) {
        file.execute(QStringLiteral("UPDATE A001A002 SET B0110 = 'W03'"));
    });
    // Queued on the script directly, because choose() would click on the released m_page1.
    m_ui.expectFile(other);
    again->cmdOpen_Click();
    again->Tbar_ButtonClick(QStringLiteral("Next"));
    // The same page 2 object is used again, so it must drop W01 and W02 and read the units of the
    // newly chosen file.
    EXPECT_EQ(itemTexts(page2->Lvw1), QStringList{QStringLiteral("W03")});

    page2->Toolbar1_ButtonClick(QStringLiteral("Cancel"));
    EXPECT_FALSE(page2->isVisible());
    // Objects released with deleteLater() go when an event loop handles the request. No loop runs
    // in this test, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(run); // the run ended with its pages and its file
}

// A TEST_P suite runs only when it is instantiated, so each fixture needs its own line; deriving
// from WebReceiveTest does not bring its tests along.
ZCPS_ON_BOTH_ENGINES(WebReceiveTest);
ZCPS_ON_BOTH_ENGINES(WebWizardTest);
