/*
 * Runs the exports of TemplateExports against scripted dialogs, then checks the messages shown and
 * the files left on disk. The fixture lays out a template database in the program folder and an
 * output folder beside it. A file test queues the answer to the file dialog with expectFile, calls
 * the export, and reads the written file back through a separate connection. The failure test
 * compares bytes and folder listings instead, to prove that a refused or broken export leaves
 * things as they were. The paper export is checked through a hook that replaces the real sending.
 */
#include "shell/TemplateExports.h"

#include "app/Session.h"
#include "schema/DatabaseMaker.h"
#include "ScriptedUi.h"
#include "shell/OfficeHooks.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace zcps;
using namespace zcps::shell;
using test::ScriptedUi;
using ui::Icon;

namespace {

// The exports receive only the session, yet their dialogs end up in m_ui, so that member has to
// exist before an export is called. As a fixture member it lives through the whole test.
class TemplateExportsTest : public test::SessionTest
{
protected:
    void SetUp() override
    {
        // A skip in the base set-up only returns from the base method, so it has to be asked for
        // again here before files are made.
        test::SessionTest::SetUp();
        if (IsSkipped())
            return;
        m_template = programPath(QStringLiteral("SendData/Data.mdb"));
        schema::DatabaseMaker::createFile(m_template, schema::DatabaseMaker::Content::Template, true);
        m_out = QDir(test::programFolder()).filePath(QStringLiteral("out"));
        // QFile does not create missing folders, so writeOldFile needs this one to exist already.
        QDir().mkpath(m_out);
    }

    [[nodiscard]] QString target(const QString& name = QStringLiteral("Data.mdb")) const
    {
        return QDir(m_out).filePath(name);
    }
    // Hidden entries are listed as well, so that a leftover temporary file with a dot name would
    // also break the comparisons.
    [[nodiscard]] QStringList filesInOut() const { return QDir(m_out).entryList(QDir::Files | QDir::Hidden); }

    // Rows of a query in a written file.
    [[nodiscard]] static std::vector<QVariantList> fileRows(const QString& file, const QString& sql)
    {
        // A connection of its own makes sure that the rows come from the file and not from the
        // session's database.
        db::Connection c;
        c.open(file);
        return test::allRows(c, sql);
    }

    // ASSERT_TRUE leaves only this helper, not the test that called it.
    void writeOldFile(const QString& path)
    {
        // The local QFile closes and flushes when the helper returns, so the text is on disk
        // before an export runs.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    [[nodiscard]] static QByteArray contents(const QString& path)
    {
        // A file that cannot be opened reads as empty bytes, so a comparison with "old" fails when
        // the file has vanished, too.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_template;
    QString m_out;
    ScriptedUi m_ui;
};

} // namespace

TEST_P(TemplateExportsTest, library_carries_the_main_codes_with_missing_texts_as_empty)
{
    // The added item has no Spell, which guarantees at least one null for the export to turn into
    // an empty text.
    db::Connection& main = m_session.MainConnection;
    main.execute(
        QStringLiteral("INSERT INTO sr_CodeCollect (CodeID, Description, Length) VALUES ('ZZ', '测试', 2)"));
    main.execute(QStringLiteral("INSERT INTO sr_CodeItem (CodeID, Code, Description, PPtr, Spell) "
                                "VALUES ('ZZ', '01', '甲', 'ZZ', NULL)"));
    // The target exists beforehand with three bytes that are no database. The queries further down
    // can succeed only if the export replaced it.
    writeOldFile(target());
    m_ui.expectFile(target());
    TemplateExports(m_session).BuildTemplateLibrary();

    const ui::FileDialog asked = m_ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file;
    EXPECT_EQ(asked.title, QStringLiteral("选择存放模板库位置"));
    EXPECT_EQ(asked.filter, QStringLiteral("模板数据库(*.MDB)|*.mdb"));
    EXPECT_EQ(asked.proposedName, QStringLiteral("模板库.mdb"));
    EXPECT_EQ(asked.mode, ui::FileDialog::Mode::Save);
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("模板库生成完毕！存放在") + target() + QStringLiteral("中。"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));

    // COALESCE keeps null and empty text apart: a null reads as '<null>', an empty text as ''. The
    // fixed order lets the rows of both databases be paired by index.
    const QString codes = QStringLiteral("SELECT CodeID, Code, Description, PPtr, COALESCE(Spell, '<null>') "
                                         "FROM sr_CodeItem ORDER BY CodeID, Code");
    auto expected = test::allRows(main, codes);
    // Turns the live rows into what the file should hold. Item ZZ/01 reads '<null>' from the live
    // database and is expected as ''. Had the export copied the null, the file would read '<null>'
    // and the comparison would fail.
    for (QVariantList& row : expected) {
        if (row[4].toString() == QLatin1String("<null>"))
            row[4] = QString();
    }
    const auto written = fileRows(target(), codes);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(written[i][k].toString(), expected[i][k].toString());
    }
    // The collections are compared by number only, ZZ included, so the table must have been
    // carried over whole.
    EXPECT_EQ(fileRows(target(), QStringLiteral("SELECT COUNT(*) FROM sr_CodeCollect")).at(0).at(0).toInt(),
              main.scalar(QStringLiteral("SELECT COUNT(*) FROM sr_CodeCollect")).toInt());
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("Data.mdb")});
}

// The steps build on each other and grow more destructive: first the sources are intact, then a
// table is dropped, then the template is removed. A new step that needs either of them belongs
// before that point.
TEST_P(TemplateExportsTest, failures_keep_the_chosen_file_and_the_template)
{
    writeOldFile(target());

    // The template itself is refused as the target.
    const QByteArray templateBytes = contents(m_template);
    // The bytes are read before the call, since the message alone would not show whether the
    // template had been opened for writing.
    m_ui.expectFile(m_template);
    TemplateExports(m_session).BuildTemplateLibrary();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("不能把模板数据库本身作为目标文件，请另选文件名！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    EXPECT_EQ(contents(m_template), templateBytes);

    // So is the live database file.
    if (engine() == db::Engine::Sqlite) {
        // Only the file engine has a live database file that a user could pick as the target.
        const QString live = m_session.MainConnection.filePath();
        const QByteArray liveBytes = contents(live);
        m_ui.expectFile(live);
        TemplateExports(m_session).ExportUpdateData(true);
        EXPECT_EQ(m_ui.lastMessage().text,
                  QStringLiteral("不能把当前数据库文件作为目标文件，请另选文件名！"));
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误"));
        EXPECT_EQ(contents(live), liveBytes);
    }

    // A failing copy of rows: the existing file stays as it was, no temporary file is left.
    m_session.MainConnection.execute(QStringLiteral("DROP TABLE sr_CodeItem"));
    // The template is still there, so it is the missing source table that makes this export fail.
    m_ui.expectFile(target());
    TemplateExports(m_session).BuildTemplateLibrary();
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Critical);
    EXPECT_EQ(contents(target()), QByteArray("old"));
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("Data.mdb")});

    // No template: the error, and the file untouched.
    QFile::remove(m_template);
    // Uses the other export, which shows that a missing template is reported there as well. Only
    // the start of the message is compared.
    m_ui.expectFile(target());
    TemplateExports(m_session).ExportUpdateData(false);
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("53\n")));
    EXPECT_EQ(contents(target()), QByteArray("old"));

    // Cancelled: nothing shown, nothing written.
    m_ui.clearCalls();
    // The calls recorded by the earlier steps have to be cleared first, or the list of messages
    // would not be empty. No value stands for a cancelled dialog.
    m_ui.expectFile(std::nullopt);
    TemplateExports(m_session).BuildTemplateLibrary();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("Data.mdb")});
}

TEST_P(TemplateExportsTest, update_data_rows_and_markers)
{
    db::Connection& main = m_session.MainConnection;
    // One person goes into each of the two source tables. T1 may appear only in the ordinary
    // export and M1 only in the merit export, so a mixed-up source shows at once in the rows.
    main.execute(QStringLiteral("INSERT INTO A001A001 (A0100, B0110, A0101, C0145, A0111, id, Status) "
                                "VALUES ('T1', '01', '张三', NULL, '1970-05-06', 100, '1000000000')"));
    main.execute(QStringLiteral("INSERT INTO A001A002 (A0100, B0110, A0101, C0144, id, Status) "
                                "VALUES ('M1', '02', '李四', '0100', 100, '1000000000')"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // Neither title.mdb nor merit.mdb exists before its export, so this test also covers a target
    // that is new.
    m_ui.expectFile(target(QStringLiteral("title.mdb")));
    TemplateExports(m_session).ExportUpdateData(false);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("Olvenar更新数据导出成功！存放在") +
                                           target(QStringLiteral("title.mdb")) + QStringLiteral("中。"));
    const ui::FileDialog asked = m_ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file;
    EXPECT_EQ(asked.title, QStringLiteral("选择存放更新数据位置"));
    EXPECT_EQ(asked.filter, QStringLiteral("数据库(*.MDB)|*.mdb"));
    EXPECT_TRUE(asked.proposedName.isEmpty());

    // T1 was stored with C0145 null and must arrive with an empty text. A null carried over would
    // read '<null>' here.
    auto rows =
        fileRows(target(QStringLiteral("title.mdb")),
                 QStringLiteral("SELECT A0100, A0101, COALESCE(C0145, '<null>'), A0111 FROM A001A001"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("T1"), QStringLiteral("张三"), QString(),
                                     QStringLiteral("1970-05-06")}));
    rows = fileRows(target(QStringLiteral("title.mdb")),
                    QStringLiteral("SELECT VDate, FileType, PersType FROM VerityInformation"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QVariantList{today, QStringLiteral("Norvex_CS_DATA"), QStringLiteral("A001")}));

    // Merit: its applicants in the file's A001A001, in the columns both tables have; no person type.
    m_ui.expectFile(target(QStringLiteral("merit.mdb")));
    TemplateExports(m_session).ExportUpdateData(true);
    rows = fileRows(target(QStringLiteral("merit.mdb")),
                    QStringLiteral("SELECT A0100, B0110, A0101 FROM A001A001"));
    EXPECT_EQ(rows, (std::vector<QVariantList>{
                        {QStringLiteral("M1"), QStringLiteral("02"), QStringLiteral("李四")}}));
    // Here the marker is the expected value: PersType has to stay null for merit, whereas the
    // ordinary export writes A001.
    rows = fileRows(target(QStringLiteral("merit.mdb")),
                    QStringLiteral("SELECT FileType, COALESCE(PersType, '<null>') FROM VerityInformation"));
    EXPECT_EQ(rows,
              (std::vector<QVariantList>{{QStringLiteral("Norvex_CS_DATA"), QStringLiteral("<null>")}}));
}

TEST_P(TemplateExportsTest, paper_export_needs_papers)
{
    // Both variables are captured by reference, so the test can count the calls and change the
    // answer between them without setting the hook again.
    int sent = 0;
    bool result = true;
    OfficeHooks::instance().sendDiscourse = [&](Session&) {
        ++sent;
        return result;
    };
    // With no paper in the table the export stops at the warning, and the hook is not reached.
    TemplateExports(m_session).ExportPaperData();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("当前系统中无【论文评审数据】！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("论文数据发送"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(sent, 0);

    m_session.MainConnection.execute(
        QStringLiteral("INSERT INTO A008A001 (A0100, B0110) VALUES ('P1', '01')"));
    // A single row in A008A001 is enough for the export to go ahead.
    TemplateExports(m_session).ExportPaperData();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据导出成功！"));
    EXPECT_EQ(m_ui.lastMessage().icon, Icon::Information);
    result = false;
    TemplateExports(m_session).ExportPaperData();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据导出失败！"));
    // Counts the successful and the failed sending; the first call with no papers adds nothing.
    EXPECT_EQ(sent, 2);
    // The hooks object outlives this test while the lambda refers to its local variables, so the
    // hook must be emptied before they go.
    OfficeHooks::instance().sendDiscourse = {};
}

ZCPS_ON_BOTH_ENGINES(TemplateExportsTest);

// Offices on a database file keep it as Data.mdb in the program folder, where the dialog opens.
TEST(TemplateLibrary, the_proposed_file_is_accepted_beside_the_live_database)
{
    // No fixture prepares this test, so it makes the template itself. Template and live database
    // share the name Data.mdb and differ only in their folder.
    schema::DatabaseMaker::createFile(programPath(QStringLiteral("SendData/Data.mdb")),
                                      schema::DatabaseMaker::Content::Template, true);
    const QString live = programPath(QStringLiteral("Data.mdb"));
    schema::DatabaseMaker::createFile(live, schema::DatabaseMaker::Content::Main, true);
    Session session;
    session.MainConnection.open(live);
    ScriptedUi ui;

    // The first run is cancelled and serves only to learn which folder and name the dialog
    // proposes.
    ui.expectFile(std::nullopt);
    TemplateExports(session).BuildTemplateLibrary();
    const ui::FileDialog asked = ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file;
    // An empty folder is taken as the program folder. The name 模板库.mdb then gives a path right
    // beside the live Data.mdb.
    const QString proposed =
        QDir(asked.folder.isEmpty() ? test::programFolder() : asked.folder).filePath(asked.proposedName);

    // Read between the two runs, so that a write by the accepted export would show as a
    // difference.
    const QByteArray liveBytes = test::readFile(live);
    ui.expectFile(proposed);
    TemplateExports(session).BuildTemplateLibrary();
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("模板库生成完毕！存放在") + proposed + QStringLiteral("中。"));
    EXPECT_EQ(test::readFile(live), liveBytes);
}
