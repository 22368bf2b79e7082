/*
 * Drives the update tool through its public controls, with ScriptedUi answering the file dialog
 * and recording the message boxes. A chosen file is first checked by its marker and only then
 * imported, either into a database file named by a path or into a Postgres server with the typed
 * login. Known persons get an additional row with an id 100 above their highest one, others are
 * skipped, and a refused row withdraws the whole run. The last test creates two of the web receive
 * windows by name through the window factory.
 */
#include "exchange/Frm_UpdateTools.h"
#include "exchange/WebReceiveWindows.h"
#include "exchange/WebSamples.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

using namespace zcps;
using exchange::Frm_UpdateTools;
using test::ScriptedUi;

namespace {

const QString kZhang = QStringLiteral("2E73FADC-2471-53C7-8F71-60EFE12641A5");

// One existing file stands for the whole sample set, so the samples are written once and later
// callers see them as earlier tests left them.
QString samples()
{
    const QString folder = QDir(test::programFolder()).filePath(QStringLiteral("samples"));
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("更新数据.mdb"))))
        exchange::writeWebSamples(folder);
    return folder;
}

QString sample(const char* name)
{
    return QDir(samples()).filePath(QString::fromUtf8(name));
}

// The answer must be queued before the click, because the click itself asks for the file.
void choose(ScriptedUi& ui, Frm_UpdateTools& tool, const QString& path)
{
    ui.expectFile(path);
    tool.cmdOpen_Click();
}

} // namespace

TEST(Frm_UpdateTools, checks_the_file_before_it_imports)
{
    ScriptedUi ui;
    Frm_UpdateTools tool;
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Olvenar数据更新"));
    tool.ImportUpdateData();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("无法导入数据，请查看是否已选择源数据文件！"));

    // A well-formed sample of another kind: it is refused with a plain message and not remembered
    // as the chosen file.
    choose(ui, tool, sample("网上申报数据.mdb"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据文件不是合法有效文件！"));
    EXPECT_FALSE(tool.hasFile());

    // A file that is no database, or one without the marker table, gets the database's error.
    test::writeFile(sample("broken.mdb"), "no database");
    QFile::copy(sample("更新数据.mdb"), sample("unmarked.mdb"));
    {
        // The inner scope ends this connection before the tool opens the same file.
        db::Connection unmarked;
        unmarked.open(sample("unmarked.mdb"));
        unmarked.execute(QStringLiteral("DROP TABLE VerityInformation"));
    }
    test::makeEndlessInput(sample("device.mdb"), test::EndlessInput::Device);
    for (const char* name : {"broken.mdb", "unmarked.mdb", "device.mdb"}) {
        SCOPED_TRACE(name);
        choose(ui, tool, sample(name));
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
        // The line break tells a database error from the tool's own one-line refusals.
        EXPECT_TRUE(ui.lastMessage().text.contains(u'\n')) << ui.lastMessage().text.toStdString();
        tool.ImportUpdateData(); // a file that erred is not imported
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("无法导入数据，请查看是否已选择源数据文件！"));
    }

    choose(ui, tool, sample("更新数据.mdb"));
    EXPECT_EQ(tool.txtMdb->text(), sample("更新数据.mdb"));
    ui.expectFile(std::nullopt); // cancelling keeps the file
    tool.cmdOpen_Click();
    EXPECT_TRUE(tool.hasFile());
}

TEST(Frm_UpdateTools, appends_a_row_per_known_person_into_a_database_file)
{
    ScriptedUi ui;
    Frm_UpdateTools tool;
    choose(ui, tool, sample("更新数据.mdb"));
    tool.txtServer->setText(sample("Olvenar2000.mdb")); // a path names a database file
    // The second run shows that importing the same file again appends another row and does not
    // replace the first.
    for (int run = 1; run <= 2; ++run) {
        tool.ImportUpdateData();
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据导入成功！\n更新 2 人，跳过 1 人。"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("导入成功"));
    }
    db::Connection target;
    target.open(sample("Olvenar2000.mdb"));
    const auto rows = test::allRows(
        target, QStringLiteral("SELECT B0110, id, A0101, C0127 FROM A001A001 WHERE A0100 = ? ORDER BY id"),
        {kZhang});
    // One row from the sample plus one per run makes three.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1],
              (QVariantList{QStringLiteral("0101"), 101, QStringLiteral("张志强"), QStringLiteral("01")}));
    // The first run appended id 101, the second takes 101 + 100 = 201.
    EXPECT_EQ(rows[2][1].toInt(), 201);
}

TEST(Frm_UpdateTools, writes_to_the_server_with_the_typed_login_in_one_transaction)
{
    if (test::postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    auto target = test::TestDatabase::empty(db::Engine::Postgres);
    db::Connection& admin = target->connection();
    // Postgres roles belong to the whole server and not to one database, so the process id keeps
    // parallel runs apart.
    const QString role = QStringLiteral("zcps_update_%1").arg(QCoreApplication::applicationPid());
    admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'right pass'").arg(role));
    // There is no C0127 column here, although the database file test reads one; the import below
    // must succeed without it.
    admin.execute(QStringLiteral("CREATE TABLE A001A001 (A0100 text, B0110 text, id integer, A0101 text)"));
    admin.execute(QStringLiteral("GRANT ALL ON A001A001 TO %1").arg(role));
    // One person with two rows in different units, so it matters which row serves as the model for
    // the new one.
    admin.execute(
        QStringLiteral("INSERT INTO A001A001 VALUES (?, '0101', 5, '张志强'), (?, '0102', 7, '王丽')"),
        {kZhang, kZhang});
    // Counts over the admin connection, which sees the tool's rows only once they are committed.
    const auto count = [&] { return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toInt(); };

    {
        ScriptedUi ui;
        Frm_UpdateTools tool;
        choose(ui, tool, sample("更新数据.mdb"));
        tool.txtServer->setText(test::postgresServer());
        // The blanks around the name must be trimmed, or the correct password would not help the
        // connection either.
        tool.txtDBName->setText(QStringLiteral(" ") + target->dbName() + QStringLiteral(" "));
        tool.txtUser->setText(role);
        tool.txtPwd->setText(QStringLiteral("wrong"));
        tool.ImportUpdateData();
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(count(), 2);

        tool.txtPwd->setText(QStringLiteral("right pass"));
        tool.ImportUpdateData();
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据导入成功！\n更新 1 人，跳过 2 人。"));
        // The highest id was 7, so the new row gets 107, and its unit 0102 comes from row 7 and
        // not from row 5.
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT B0110 FROM A001A001 WHERE id = 107")).toString(),
                  QStringLiteral("0102"));

        // A third person the target knows, whose name the table refuses: the whole run is withdrawn.
        admin.execute(QStringLiteral("INSERT INTO A001A001 VALUES ('BBB5AC91-AB55-542F-9140-1D6D697C27F5', "
                                     "'0102', 1, '李明')"));
        // NOT VALID leaves existing rows unchecked, so the constraint can be added although the
        // row just inserted breaks it; new rows are still checked.
        admin.execute(QStringLiteral(
            "ALTER TABLE A001A001 ADD CONSTRAINT refuses_li CHECK (A0101 <> '李明') NOT VALID"));
        const int before = count();
        tool.ImportUpdateData();
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        // Zhang is known as well and could be written in the same run, so an unchanged count means
        // that nothing of the run was kept.
        EXPECT_EQ(count(), before);
    }
    // A role cannot be dropped while it still holds privileges, so the grant has to go first.
    admin.execute(QStringLiteral("DROP OWNED BY %1").arg(role));
    admin.execute(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST(WebReceiveWindows, are_made_by_name)
{
    ui::WindowFactories factories;
    exchange::registerWebReceiveWindows(factories);
    Session session;
    for (const char* name : {"Frm_ReceiveBS_Welcome", "Frm_UpdateTools"}) {
        SCOPED_TRACE(name);
        // Without a parent widget nothing else would delete the window, so the test owns it.
        std::unique_ptr<QWidget> window(factories.create(QLatin1String(name), session, {}, nullptr));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QLatin1String(name));
        EXPECT_NE(qobject_cast<QDialog*>(window.get()), nullptr); // both open modally
    }
}
