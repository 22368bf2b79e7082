/*
 * Checks the sending side from the package writer up to the dialogs. The writer tests send units
 * of the demo database, unpack the result and compare it with the source tables, or provoke a
 * refusal. The dialog tests drive the same path through buttons, with a scripted ui that supplies
 * the answers and records the messages. The last tests cover the initialisation dialog, which must
 * leave the data and an open transaction alone, the window factories and the sample packages.
 */
#include "app/Session.h"
#include "exchange/Cls_Trans_Send.h"
#include "exchange/DataPackage.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/Frm_DataInit.h"
#include "exchange/Frm_DataSend.h"
#include "exchange/SendWindows.h"
#include "exchange/SummarySamples.h"
#include "FileFaults.h"
#include "schema/DatabaseMaker.h"
#include "ScriptedUi.h"
#include "startup/Frm_CodeView.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace zcps;
using exchange::Cls_Trans_Send;
using exchange::Frm_DataSend;
using Kind = test::ScriptedUi::Call::Kind;

namespace {

QString inProgramFolder(const QString& name)
{
    return QDir(test::programFolder()).filePath(name);
}

QString templatePath()
{
    return inProgramFolder(QStringLiteral("SendData/Data.mdb"));
}

// Tests that damage the template call this again to start the next round from a fresh one.
void makeTemplate()
{
    schema::DatabaseMaker::createFile(templatePath(), schema::DatabaseMaker::Content::Template, true);
}

// Runs a statement on the template file itself.
void changeTemplate(const QString& sql)
{
    // The connection is local to this function, so it is gone before the writer turns to the file.
    db::Connection t;
    t.open(templatePath());
    t.execute(sql);
}

qint64 count(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params).toLongLong();
}

// Sorted by SetID so that the lists of the package and of the main database can be compared
// directly.
QStringList setsOf(db::Connection& c, const QString& type)
{
    QStringList sets;
    for (const QVariantList& row : test::allRows(
             c, QStringLiteral("SELECT SetID FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY SetID"), {type}))
        sets << row.at(0).toString();
    return sets;
}

// A written package, unpacked for reading.
struct OpenedPackage
{
    // Takes the steps a receiver would: read the header, extract the member, open it as a
    // database. If the header cannot be read, the default one stays in place and the caller's
    // comparison with the expected header fails.
    explicit OpenedPackage(const QString& file)
    {
        zip::BrellinZip zip;
        if (auto h = exchange::DataPackage::ReadHeader(zip, file))
            header = *h;
        EXPECT_EQ(
            exchange::DataPackage::CheckAndExtract(zip, file, folder.path(), QStringLiteral("BrellinJQ")),
            exchange::DataPackage::kExtracted);
        database = std::make_unique<exchange::ExchangeDatabase>(
            QDir(folder.path()).filePath(QLatin1String(exchange::DataPackage::kMemberName)));
    }
    db::Connection& db() { return database->connection(); }

    // The folder is declared before the database and therefore destroyed after it, so the file is
    // no longer held open when the folder is removed.
    QTemporaryDir folder;
    exchange::PackageHeader header;
    std::unique_ptr<exchange::ExchangeDatabase> database;
};

// Lists the top level only, hidden files included. Comparing two lists, or looking for one name,
// shows whether a send left a work file behind; packages in subfolders do not appear.
QStringList programFolderFiles()
{
    return QDir(test::programFolder()).entryList(QDir::Files | QDir::Hidden);
}

// Gives a test the demo database on the engine under test and a fresh template beside it. The
// dialog tests build on this fixture too.
class SummarySend : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before a database is created.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
        makeTemplate();
    }
    db::Connection& main() { return m_session.MainConnection; }

    // The writer's four steps as the dialog runs them; false at the first that fails.
    bool send(const QString& typeList, const QString& unitCode, const QString& target)
    {
        // Description and unit name are fixed whatever the types are, which is why the tests find
        // the two-type title even on a package with A002 alone.
        Cls_Trans_Send writer(m_session);
        writer.UPersTypeDes = QStringLiteral("评优、评委汇总上报数据");
        writer.UDwName = QStringLiteral("单位");
        return writer.SendPackage(typeList, unitCode, target);
    }

    // Declared before the session, so the session's connection is destroyed first and the database
    // after it.
    std::unique_ptr<test::TestDatabase> m_db;
    Session m_session;
};

} // namespace

// Sends three selections and compares each package with the main database, table by table. The
// expected numbers are counted from the source at run time, so changed demo data does not break
// the test.
TEST_P(SummarySend, carries_the_subtrees_rows_of_every_set_and_the_senders_set_catalogue)
{
    // The template's catalogue lacks a set the sender has: the package must list the sender's.
    changeTemplate(QStringLiteral("DELETE FROM sr_BuiltCollect WHERE TypeID = 'A002' AND SetID = 'A014'"));
    // A unit with both types, a unit that has no judges, and the short prefix "01", which covers
    // the other two, with one type only.
    const struct
    {
        const char* unit;
        const char* types;
    } cases[] = {{"0101", "A002,A003"}, {"0106", "A002,A003"}, {"01", "A002"}};
    for (const auto& c : cases) {
        const QString unit = QString::fromLatin1(c.unit);
        const QString typeList = QString::fromLatin1(c.types);
        SCOPED_TRACE(unit.toStdString() + " " + typeList.toStdString());
        const QString pattern = unit + QLatin1Char('%');
        const QString target = inProgramFolder(QStringLiteral("out/") + unit + QStringLiteral(".JYK"));
        // Writing a file does not create its folder, so it is made first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        test::ScriptedUi ui;
        // Without a package the unpacking below would be pointless, so the test stops here.
        ASSERT_TRUE(send(typeList, unit, target));
        EXPECT_EQ(ui.lastMessage().text,
                  QStringLiteral("文件发送完毕，保存在 ") + target + QStringLiteral(" ！"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("评优、评委汇总上报数据"));
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Information);
        EXPECT_FALSE(programFolderFiles().contains(QStringLiteral("~Temp.mdb")));

        OpenedPackage package(target);
        EXPECT_EQ(package.header.personType, typeList);
        QStringList counts;
        for (const QString& type : typeList.split(QLatin1Char(','))) {
            counts << QString::number(count(main(),
                                            QStringLiteral("SELECT COUNT(*) FROM A001") + type +
                                                QStringLiteral(" WHERE B0110 LIKE ?"),
                                            {pattern}));
            // The template lost A014 above while the main database still lists it, so equal lists
            // mean that the catalogue came from the sender. The test stops on a difference,
            // because the loop below opens tables by these names.
            ASSERT_EQ(setsOf(package.db(), type), setsOf(main(), type));
            for (const QString& set : setsOf(main(), type)) {
                const QString table = set + type;
                const qint64 sent = count(main(),
                                          QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                              QStringLiteral(" WHERE B0110 LIKE ?"),
                                          {pattern});
                // The package side is counted without a unit filter. A row from outside the
                // subtree would therefore raise the number and fail the check, just as a lost row
                // would lower it.
                EXPECT_EQ(count(package.db(), QStringLiteral("SELECT COUNT(*) FROM ") + table), sent)
                    << table.toStdString();
            }
        }
        // The counts stand in the order of the type list: five persons of the first type and none
        // of the second give "5,0".
        EXPECT_EQ(package.header.count, counts.join(QLatin1Char(',')));
        // Only the sent types travel.
        if (typeList == QLatin1String("A002")) {
            // The table itself exists in the package, so the query works, but it has to be empty.
            EXPECT_EQ(count(package.db(), QStringLiteral("SELECT COUNT(*) FROM A001A003")), 0);
        }
        // The package holds the units of the sent subtree and no others; with "0106" a unit 0101
        // must not appear.
        EXPECT_EQ(
            test::allRows(package.db(), QStringLiteral("SELECT Code FROM sr_Py_Department ORDER BY Code")),
            test::allRows(main(),
                          QStringLiteral("SELECT Code FROM sr_Py_Department WHERE Code LIKE ? ORDER BY Code"),
                          {pattern}));
    }
}

TEST_P(SummarySend, a_unit_without_judges_sends_zero_as_second_count)
{
    // A condition on the demo data: if unit 0106 ever got a judge, the zero expected next would
    // mean nothing.
    ASSERT_EQ(count(main(), QStringLiteral("SELECT COUNT(*) FROM A001A003 WHERE B0110 LIKE '0106%'")), 0);
    EXPECT_EQ(Cls_Trans_Send::countPersons(main(), QStringLiteral("A003"), QStringLiteral("0106")), 0);
    // The prefix is taken literally: "_" matches no digit.
    EXPECT_EQ(Cls_Trans_Send::countPersons(main(), QStringLiteral("A002"), QStringLiteral("01_")), 0);
    // "010" is only the beginning of codes such as 0101 and still finds persons. The zero for
    // "01_" therefore comes from the underscore and not from a demand for complete unit codes.
    EXPECT_GT(Cls_Trans_Send::countPersons(main(), QStringLiteral("A002"), QStringLiteral("010")), 0);
}

// Calls the writer's steps one by one instead of SendPackage, to see the state after the first has
// failed.
TEST_P(SummarySend, a_missing_template_stops_before_anything_is_copied)
{
    QFile::remove(templatePath());
    test::ScriptedUi ui;
    Cls_Trans_Send writer(m_session);
    EXPECT_FALSE(writer.CreateDBModle());
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("模版库不存在，请与系统管理员联系！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("数据发送"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Warning);
    // No work file may be on record after the failure, and the next step has to return false when
    // it is called all the same.
    EXPECT_TRUE(writer.packageFile().isEmpty());
    EXPECT_FALSE(writer.SendPersInfo(QStringLiteral("A002"), QStringLiteral("01"), false));
}

// Offers each protected path as the target of an otherwise valid send. The refusal has to come
// with a message and leave what is there as it was.
TEST_P(SummarySend, never_replaces_the_programs_own_files_or_a_device)
{
    for (const QString& own : test::ownFilesAndADevice()) {
        SCOPED_TRACE(own.toStdString());
        // A pipe is never read: reading it would wait for a writer.
        const bool isFile = QFileInfo(own).isFile();
        const QByteArray before = isFile ? test::fileBytes(own) : QByteArray();
        test::ScriptedUi ui;
        EXPECT_FALSE(send(QStringLiteral("A002"), QStringLiteral("0101"), own));
        // Only the start of the message is compared, so its remaining words may differ between the
        // paths.
        EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("所选")));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示"));
        // A regular file must keep its bytes. For a device the check is that no regular file has
        // taken its place.
        if (isFile)
            EXPECT_EQ(test::fileBytes(own), before);
        else
            EXPECT_FALSE(QFileInfo(own).isFile());
    }
}

ZCPS_ON_BOTH_ENGINES(SummarySend);

namespace {

// The send dialog on the demo database, its unit and file chosen through the scripted ui.
class SendDialog : public SummarySend
{
protected:
    void chooseUnit(test::ScriptedUi& ui, Frm_DataSend& dialog, const QString& nodeKey)
    {
        // The answer is registered before the button handler runs, because the handler opens the
        // picker and needs the reply at that moment. An empty key stands for cancelling.
        ui.expectDialog([nodeKey](QDialog& d) {
            // A cast to a reference throws when another kind of dialog opens, so the wrong window
            // cannot pass unnoticed.
            auto& picker = dynamic_cast<startup::Frm_CodeView&>(d);
            if (nodeKey.isEmpty())
                return int(QDialog::Rejected);
            picker.Tv1_NodeClick(picker.findNode(nodeKey));
            // Hands back the result that the node click left on the picker, so a click that does
            // not accept the unit is not counted as a choice.
            return picker.result();
        });
        dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));
    }
    void chooseFile(test::ScriptedUi& ui, Frm_DataSend& dialog, const QString& path)
    {
        // The path has to be waiting before the handler asks for a file.
        ui.expectFile(path);
        dialog.SelFile_ButtonClick(QStringLiteral("Open"));
    }
};

// The bytes must match those that the failed-send test reads back at its end.
void writeOldPackage(const QString& path)
{
    test::writeFile(path, "the package sent last week");
}

} // namespace

// Goes through one dialog from empty to filled and back, so each step relies on the state left by
// the one before.
TEST_P(SendDialog, clears_on_option_change_proposes_the_kind_and_keeps_the_unit_when_the_picker_is_cancelled)
{
    test::ScriptedUi ui;
    Frm_DataSend dialog(m_session);
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_TRUE(dialog.Option1->isEnabled());
    EXPECT_FALSE(dialog.Option3->isEnabled());

    // With neither unit nor file chosen, the message about the unit comes first. The one about the
    // file appears only once a unit is set.
    dialog.SuperBtn1->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请选择单位！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Warning);

    chooseUnit(ui, dialog, QStringLiteral("UN0101"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("临朐县第一中学"));
    // Cancelling must keep both the shown name and the code behind it, since the code is what
    // identifies the unit.
    chooseUnit(ui, dialog, {});
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("临朐县第一中学"));
    EXPECT_EQ(dialog.unitCode(), QStringLiteral("0101"));
    dialog.SuperBtn1->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请设置数据的存放位置！"));

    chooseFile(ui, dialog, inProgramFolder(QStringLiteral("a.JYK")));
    // The proposed file name follows the chosen option: the two-type name here, the applicants'
    // name after the switch to Option2.
    EXPECT_EQ(ui.callsOf(Kind::File).back().file.proposedName, QStringLiteral("评优、评委汇总上报数据"));
    EXPECT_EQ(ui.callsOf(Kind::File).back().file.title, QStringLiteral("报送数据"));
    EXPECT_EQ(ui.callsOf(Kind::File).back().file.filter, QStringLiteral("数据文件(*.JYK)|*.jyk"));
    EXPECT_EQ(dialog.Text2->text(), inProgramFolder(QStringLiteral("a.JYK")));

    // Switching the option drops unit and file together, so a path chosen for one kind of package
    // is not carried over to the other.
    dialog.Option2->click();
    EXPECT_TRUE(dialog.Text1->text().isEmpty());
    EXPECT_TRUE(dialog.Text2->text().isEmpty());
    EXPECT_TRUE(dialog.unitCode().isEmpty());
    chooseFile(ui, dialog, inProgramFolder(QStringLiteral("b.JYK")));
    EXPECT_EQ(ui.callsOf(Kind::File).back().file.proposedName, QStringLiteral("评优参评人员汇总上报数据"));
}

TEST_P(SendDialog, without_units_selects_option1_disabled)
{
    // The units have to be gone before the dialog is built, as its options are checked straight
    // after construction.
    main().execute(QStringLiteral("DELETE FROM sr_Py_Department"));
    test::ScriptedUi ui;
    Frm_DataSend dialog(m_session);
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_FALSE(dialog.Option1->isEnabled());
    EXPECT_TRUE(dialog.Option2->isEnabled());
}

// Runs two different faults through the dialog and expects the same outcome: the writer's own
// message, then the dialog's general one, and an untouched target file.
TEST_P(SendDialog, a_failed_send_leaves_the_old_file_and_says_so_after_the_writers_message)
{
    const QString target = inProgramFolder(QStringLiteral("评优、评委汇总上报数据.JYK"));
    // An empty text means that the wording is not fixed. Then only the title and the two blanks
    // between number and text are checked.
    const struct
    {
        const char* what;
        std::function<void(db::Connection&)> fault;
        QString title;
        QString text;
    } cases[] = {
        {"template lacks a set table",
         [](db::Connection&) { changeTemplate(QStringLiteral("DROP TABLE A013A002")); },
         QStringLiteral("人员信息发送"),
         {}},
        {"unit no longer in the table",
         [](db::Connection& c) {
             c.execute(QStringLiteral("DELETE FROM sr_Py_Department WHERE Code LIKE '0101%'"));
         },
         QStringLiteral("提示"), QStringLiteral("在发送时，没有获得单位信息。发送失败！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case drops a table from the template. Without a new one the second case could
        // fail for that reason instead of its own.
        makeTemplate();
        writeOldPackage(target);
        // Taken after the old package is written, so the list includes the target and later
        // reveals a leftover work file or a missing package.
        const QStringList before = programFolderFiles();
        test::ScriptedUi ui;
        Frm_DataSend dialog(m_session);
        chooseUnit(ui, dialog, QStringLiteral("UN0101"));
        chooseFile(ui, dialog, target);
        // The fault comes after the choice of unit, because the second case deletes the very unit
        // that the picker has to find.
        c.fault(main());
        dialog.SuperBtn1->click();

        const auto messages = ui.callsOf(Kind::Message);
        // Both messages are read by index below, so the test stops unless there are exactly two.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].title, c.title);
        if (!c.text.isEmpty())
            EXPECT_EQ(messages[0].text, c.text);
        else
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("  "))); // number, two blanks, text
        EXPECT_EQ(messages[1].text, QStringLiteral("数据发送中出现错误！"));
        EXPECT_EQ(messages[1].title, QStringLiteral("提示"));
        EXPECT_EQ(messages[1].icon, ui::Icon::Critical);
        // The old package has to survive byte for byte, so a failed send must not have emptied or
        // shortened it.
        EXPECT_EQ(test::readFile(target), QByteArray("the package sent last week"));
        EXPECT_EQ(programFolderFiles(), before);
        // The dialog is never shown, so isVisible would be false for both. isVisibleTo tells
        // whether they would appear: the button is back and the progress bar gone, ready for
        // another try.
        EXPECT_TRUE(dialog.SuperBtn1->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.PBar->isVisibleTo(&dialog));
    }
}

// The option is clicked first, since changing it clears the unit and the file.
TEST_P(SendDialog, sends_the_merit_applicants_of_a_unit)
{
    const QString target = inProgramFolder(QStringLiteral("评优参评人员汇总上报数据.JYK"));
    test::ScriptedUi ui;
    Frm_DataSend dialog(m_session);
    dialog.Option2->click();
    chooseUnit(ui, dialog, QStringLiteral("UN0106"));
    chooseFile(ui, dialog, target);
    dialog.SuperBtn1->click();
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("文件发送完毕，保存在 ") + target + QStringLiteral(" ！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("评优参评人员汇总上报数据"));
    OpenedPackage package(target);
    // The header is description, unit name, count and types joined by colons. With nine applicants
    // it would end in ":9:A002".
    EXPECT_EQ(package.header.text(),
              QStringLiteral("评优参评人员汇总上报数据:临朐县蒋峪镇中心小学:") +
                  QString::number(count(
                      main(), QStringLiteral("SELECT COUNT(*) FROM A001A002 WHERE B0110 LIKE '0106%'"))) +
                  QStringLiteral(":A002"));
}

ZCPS_ON_BOTH_ENGINES(SendDialog);

namespace {

class DataInit : public test::SessionTest
{
};

// Takes the table names from the engine's catalogue and reads them all before the first table is
// queried. Names are put in lower case as keys. A table without rows gets no entry, so deleting
// its last row removes the key and shows as a difference.
std::map<QString, QStringList> everyRow(db::Connection& c)
{
    std::map<QString, QStringList> rows;
    QSqlQuery q = c.query(c.engine() == db::Engine::Postgres
                              ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema = current_schema()")
                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString& table : names) {
        for (const QVariantList& row : test::allRows(c, QStringLiteral("SELECT * FROM ") + table)) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows[table.toLower()] << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

} // namespace

// Answers the question first with No and then with Yes. Even after Yes nothing may be deleted, and
// a transaction begun by the caller has to be left for the caller to end.
TEST_P(DataInit, deletes_nothing_and_leaves_the_callers_transaction_open)
{
    {
        // This block has its own scripted ui, so its single message is not mixed up with those of
        // the second round.
        test::ScriptedUi ui;
        exchange::Frm_DataInit dialog;
        ui.expectMessage(ui::Button::No);
        dialog.Command1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(ui.callsOf(Kind::Message).size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("初始化将删除您所选择的信息，无法恢复，是否继续？"));
        EXPECT_EQ(ui.lastMessage().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Question);
        EXPECT_TRUE(ui.lastMessage().title.isEmpty());
    }

    // The uncommitted unit 99 serves as a marker. If the dialog rolled back, the row would be
    // missing from the comparison; if it committed, the rollback at the end could not remove it.
    m_session.MainConnection.begin();
    m_session.MainConnection.execute(
        QStringLiteral("INSERT INTO sr_Py_Department (CodeID, Code, Description, PPtr) "
                       "VALUES ('UN', '99', '未提交', 'UN')"));
    const auto before = everyRow(m_session.MainConnection);
    test::ScriptedUi ui;
    exchange::Frm_DataInit dialog;
    // Ticks the hidden boxes as well, so the widest possible selection is tested.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        box->setChecked(true);
    ui.expectMessage(ui::Button::Yes);
    dialog.Command1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("未删除任何数据。"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("数据初始化"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Information);
    EXPECT_TRUE(m_session.MainConnection.inTransaction());
    EXPECT_EQ(everyRow(m_session.MainConnection), before);
    // The count must fall back to zero, which proves that the row was still uncommitted after the
    // dialog had closed.
    m_session.MainConnection.rollback();
    EXPECT_EQ(count(m_session.MainConnection,
                    QStringLiteral("SELECT COUNT(*) FROM sr_Py_Department WHERE Code = '99'")),
              0);
}

ZCPS_ON_BOTH_ENGINES(DataInit);

// Opens both windows by name, as a caller would who knows only the factory, and checks name, title
// and type.
TEST(SendWindows, open_through_their_factories)
{
    ui::WindowFactories factories;
    exchange::registerSendWindows(factories);
    auto t = test::TestDatabase::withSchema(db::Engine::Sqlite);
    Session session;
    session.MainConnection.open(t->dataSource());
    for (const auto& [name, title] :
         {std::pair{"Frm_DataSend", "数据发送"}, std::pair{"Frm_DataInit", "数据初始化"}}) {
        // The window is created without a parent, so the unique_ptr has to delete it.
        std::unique_ptr<QWidget> window(factories.create(QLatin1String(name), session, {}, nullptr));
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->objectName(), QLatin1String(name));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(title));
        EXPECT_NE(qobject_cast<QDialog*>(window.get()), nullptr);
    }
    auto init =
        std::unique_ptr<QWidget>(factories.create(QStringLiteral("Frm_DataInit"), session, {}, nullptr));
    // These boxes must exist and yet stay out of sight. As the window is never shown, isVisibleTo
    // is asked in place of isVisible.
    for (const char* hidden : {"Zcps_Dep", "Zcps_ZCpers", "Zcps_Syndic", "Zcps_Query", "Pyjl_Dep",
                               "Pyjl_PYpers", "Pyjl_Syndic", "Pyjl_Query"}) {
        auto* box = init->findChild<QCheckBox*>(QLatin1String(hidden));
        ASSERT_NE(box, nullptr) << hidden;
        EXPECT_FALSE(box->isVisibleTo(init.get()));
    }
}

// Writes the sample packages to a temporary folder and compares their headers with counts from a
// newly made demo database, so no figure is fixed in the test.
TEST(SummarySamples, are_the_demo_units_packages_with_their_counts)
{
    QTemporaryDir out;
    exchange::writeSummarySamples(out.path());
    auto demo = test::TestDatabase::withSchema(db::Engine::Sqlite, true);
    // Counts with the writer's own function and returns text that can be put straight into the
    // expected header.
    const auto under = [&](const char* type, const char* unit) {
        return QString::number(
            Cls_Trans_Send::countPersons(demo->connection(), QLatin1String(type), QLatin1String(unit)));
    };
    zip::BrellinZip zip;
    const auto both = exchange::DataPackage::ReadHeader(
        zip, QDir(out.path()).filePath(QStringLiteral("评优、评委汇总上报数据.JYK")));
    ASSERT_TRUE(both.has_value());
    // Two types need two counts, in the order of the types: three applicants and two judges would
    // read ":3,2:A002,A003".
    EXPECT_EQ(both->text(), QStringLiteral("评优、评委汇总上报数据:临朐县第一中学:") + under("A002", "0101") +
                                QLatin1Char(',') + under("A003", "0101") + QStringLiteral(":A002,A003"));
    const auto merit = exchange::DataPackage::ReadHeader(
        zip, QDir(out.path()).filePath(QStringLiteral("评优参评人员汇总上报数据.JYK")));
    ASSERT_TRUE(merit.has_value());
    // The prefix "01" counts the persons of all units whose code begins with it, not only those
    // entered directly at 01.
    EXPECT_EQ(merit->text(), QStringLiteral("评优参评人员汇总上报数据:临朐县教育和体育局:") +
                                 under("A002", "01") + QStringLiteral(":A002"));
}
