/*
 * Fills summary documents from the seeded database and checks the result on two levels: the
 * exporter run directly on a file, and the print command that first asks for a target. The forms
 * are built in memory and written into the test's program folder, so cell counts and marker
 * results are known beforehand. The command tests queue the file answer in a ScriptedUi before the
 * run, then compare the recorded dialogs and messages and the files left on disk. Progress
 * callbacks double as probes: through them the tests look at, or disturb, an export that is still
 * running.
 */
#include "app/Session.h"
#include "docx/Document.h"
#include "docx/DocumentBuilder.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "sheets/SummaryPrintCommand.h"
#include "sheets/SummaryTableExporter.h"
#include "SummaryFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

using namespace zcps;
using docx::DocumentBuilder;
using sheets::SummaryPrintCommand;
using sheets::SummarySide;
using sheets::SummaryTableExporter;
using Kind = test::ScriptedUi::Call::Kind;

namespace {

// Table 1: a label column merged over four rows, 12 cells as Word counts them; table 2: 30 cells.
QByteArray twoTables()
{
    using Cell = DocumentBuilder::CellSpec;
    // The date marker sits in the cell that starts the merge, and three cells below continue it.
    // Five rows of three make 15 grid cells; without the three continuations 12 remain, so the
    // last cell has index 11.
    Cell start(QStringLiteral("<@>"));
    start.merge = Cell::Merge::Start;
    Cell below;
    below.merge = Cell::Merge::Continue;
    DocumentBuilder::TableSpec first(
        {1500, 2000, 2000},
        {{{start, QStringLiteral("姓名"), QStringLiteral("<#A001.A0101#>")}},
         {{below, QStringLiteral("第一学历"), QStringLiteral("<#A001.C0108#>")}},
         {{below, QStringLiteral("a"), QStringLiteral("b")}},
         {{below, QStringLiteral("c"), QStringLiteral("d")}},
         {{QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("<#A001.A0101#> ")}}});
    // Differs from the sizes 10 and 7.5 expected in filled cells, so an untouched cell can be told
    // from a filled one.
    first.format.size = 12;
    DocumentBuilder::TableSpec second({1000, 1000, 1000, 1000, 1000}, {});
    // Six rows of five cells give the 30. The last column asks for rows 1 to 6 of the set, while
    // the fixture seeds one row for each person.
    for (int row = 0; row < 6; ++row)
        second.rows.push_back({{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("<*A025.A2510.%1*>").arg(row + 1)}});
    DocumentBuilder builder;
    // The empty paragraph keeps the two tables apart; Word joins tables that follow each other
    // directly.
    builder.paragraph(QStringLiteral("教师申报评优情况一览表")).table(first).paragraph({}).table(second);
    return builder.toBytes();
}

QString folderFile(const QString& name)
{
    return QDir(test::programFolder()).filePath(name);
}

// Replaces whatever the file held. A failed ASSERT leaves just this helper, not the calling test,
// which carries on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a case without a template compares empty with
// empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SummaryExportTest : public test::SummaryFixture
{
};

TEST_P(SummaryExportTest, walks_every_table_in_words_order_and_counts_its_cells)
{
    // The exporter gets a single path: it takes the form from there and leaves the filled document
    // in the same place.
    const QString path = folderFile(QStringLiteral("一览表.docx"));
    writeFile(path, twoTables());

    QStringList progress;
    SummaryTableExporter exporter(connection(), kMerit, path, QStringLiteral("A002"));
    // A fixed day makes the date cell predictable: 9 March 2004 must come out as 2004.03.09.
    exporter.setToday(QDate(2004, 3, 9));
    // The three callbacks write into one list, so the comparison below checks their order as well
    // as their values.
    exporter.setProgress({[&](int cells) { progress << QStringLiteral("max %1").arg(cells); },
                          [&](int done) { progress << QString::number(done); },
                          [&] { progress << QStringLiteral("end"); }});
    const SummaryTableExporter::Result result = exporter.run();
    EXPECT_EQ(result.outcome, SummaryTableExporter::Outcome::Done);

    // The running number restarts at 1 with each table, and the end is reported once, after the
    // second one: 1 + 12 + 1 + 30 + 1 = 45 entries.
    QStringList expected{QStringLiteral("max 12")};
    for (int i = 1; i <= 12; ++i)
        expected << QString::number(i);
    expected << QStringLiteral("max 30");
    for (int i = 1; i <= 30; ++i)
        expected << QString::number(i);
    expected << QStringLiteral("end");
    EXPECT_EQ(progress, expected);

    // Opened again from disk, so the checks see what was saved. Every cell text ends in the pair
    // \r\a.
    const docx::Document filled = docx::Document::open(path);
    const auto cells = filled.tables()[0].cells();
    EXPECT_EQ(cells[0].text(), "2004.03.09\r\a"); // the merged cell, written once
    EXPECT_EQ(cells[0].fontName(), "宋体");
    EXPECT_EQ(cells[0].fontSize(), 10);
    EXPECT_EQ(cells[2].text(), "张三\r\a");
    // The seeded C0108 is the code 21; the cell must show the description of that code in a
    // smaller font.
    EXPECT_EQ(cells[4].text(), "大学本科毕业\r\a");
    EXPECT_EQ(cells[4].fontSize(), 7.5);
    EXPECT_EQ(cells[1].text(), "姓名\r\a"); // no marker: text and font as they were
    EXPECT_EQ(cells[1].fontSize(), 12);
    // The blank after the closing pair stops the text from being a marker, so it stays as typed.
    EXPECT_EQ(cells[11].text(), "<#A001.A0101#> \r\a");
    // Cell 4 ends the first row and asks for row 1, which exists. Cell 9 ends the second row and
    // asks for row 2, which does not, so its marker is replaced by nothing.
    EXPECT_EQ(filled.tables()[1].cells()[4].text(), "2019\r\a");
    EXPECT_EQ(filled.tables()[1].cells()[9].text(), "\r\a");
}

TEST_P(SummaryExportTest, print_command_asks_for_a_file_and_reports_each_outcome)
{
    // What lies at the template path before the command runs; for Missing nothing is written
    // there.
    enum class Template
    {
        Missing,
        WithTables,
        WithoutTables,
        Unreadable
    };
    struct Case
    {
        const char* name;
        Template kind;
        // nullopt stands for a cancelled dialog and ends silently, while an empty string is a
        // confirmed dialog without a name and gets a message.
        ui::FileChoice answer;
        QStringList messages; // texts, in order
    } cases[] = {
        {"cancel", Template::WithTables, std::nullopt, {}},
        {"empty name", Template::WithTables, QString(), {QStringLiteral("请输入文件名！")}},
        {"no template",
         Template::Missing,
         folderFile(QStringLiteral("a.docx")),
         {QStringLiteral("WORD模板不存在，数据导出失败！")}},
        {"the template itself",
         Template::WithTables,
         programPath(SummarySide::merit().templateFile),
         {QStringLiteral("所选文件是本系统自身使用的文件，不能作为导出文件，请另选文件名！")}},
        {"no table",
         Template::WithoutTables,
         folderFile(QStringLiteral("a.docx")),
         {QStringLiteral("No Table!")}},
        {"a form that cannot be read",
         Template::Unreadable,
         folderFile(QStringLiteral("a.docx")),
         {QStringLiteral("No Table!")}},
        {"done",
         Template::WithTables,
         folderFile(QStringLiteral("a.docx")),
         {QStringLiteral("数据导出完毕！")}},
    };
    const QString templatePath = programPath(SummarySide::merit().templateFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that Missing really has no template.
        QFile::remove(templatePath);
        QFile::remove(folderFile(QStringLiteral("a.docx")));
        // Something to lose in the chosen place: the unreadable case checks that this text
        // survives.
        writeFile(folderFile(QStringLiteral("a.docx")), "an older file");
        if (c.kind == Template::WithTables)
            writeFile(templatePath, twoTables());
        if (c.kind == Template::WithoutTables)
            writeFile(templatePath, DocumentBuilder().paragraph(QStringLiteral("无表格")).toBytes());
        // A docx is a ZIP archive with its directory at the end. The first 900 bytes lack it, so
        // the form exists but cannot be opened.
        if (c.kind == Template::Unreadable)
            writeFile(templatePath,
                      DocumentBuilder().paragraph(QStringLiteral("无表格")).toBytes().left(900));
        // Taken before the run and compared after it in every case, since the export must fill a
        // copy and never the template itself.
        const QByteArray templateBytes = readFile(templatePath);

        test::ScriptedUi ui;
        ui.expectFile(c.answer);
        SummaryPrintCommand command(connection(), QStringLiteral("A002"));
        command.run(kMerit);

        const auto files = ui.callsOf(Kind::File);
        // The file is asked for exactly once, even where the template turns out to be missing.
        // ASSERT, because files[0] is read next.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].file.mode, ui::FileDialog::Mode::Save);
        EXPECT_EQ(files[0].file.title, "文件另存为");
        EXPECT_EQ(files[0].file.filter, "Word文件(*.docx)|*.docx");
        EXPECT_EQ(files[0].file.defaultSuffix, "docx");
        EXPECT_EQ(files[0].file.proposedName, "一览表");
        EXPECT_TRUE(files[0].file.overwritePrompt);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(readFile(templatePath), templateBytes);
        // The cancelled case shows no message, so there is no last one to look at.
        if (c.messages.isEmpty())
            continue;
        const auto message = ui.lastMessage();
        // Both no-table cases give this bare message but differ on disk: a readable form has
        // already replaced the chosen file byte for byte, an unreadable one has not touched it.
        if (c.messages.front() == QLatin1String("No Table!")) {
            EXPECT_EQ(message.title, "");
            EXPECT_EQ(message.icon, ui::Icon::None);
            // A form that cannot be read leaves the chosen file as it was.
            EXPECT_EQ(readFile(folderFile(QStringLiteral("a.docx"))),
                      c.kind == Template::Unreadable ? QByteArray("an older file") : templateBytes);
        } else if (c.messages.front() == QStringLiteral("数据导出完毕！")) {
            EXPECT_EQ(message.title, "系统提示");
            EXPECT_EQ(message.icon, ui::Icon::Information);
            const auto cells = docx::Document::open(folderFile(QStringLiteral("a.docx"))).tables()[0].cells();
            EXPECT_EQ(cells[2].text(), "张三\r\a");
        } else {
            // The refusals that leave nothing exported: empty name, missing template, and the
            // template chosen as its own target.
            EXPECT_EQ(message.title, "系统提示");
            EXPECT_EQ(message.icon, ui::Icon::Critical);
        }
    }
}

TEST_P(SummaryExportTest, a_failed_save_is_reported_and_a_running_export_refuses_a_second)
{
    writeFile(programPath(SummarySide::merit().templateFile), twoTables());
    // A folder of its own for the target, so that it can vanish during the run without taking the
    // template along.
    const QString folder = folderFile(QStringLiteral("out"));
    QDir().mkpath(folder);

    test::ScriptedUi ui;
    ui.expectFile(folder + QStringLiteral("/一览表.docx"));
    SummaryPrintCommand command(connection(), QStringLiteral("A002"));
    // The bar is declared after its parent and so destroyed first; it leaves the panel's children
    // before the panel would delete them.
    QWidget panel;
    QProgressBar bar(&panel);
    // The real panel callbacks are wrapped below, so the widgets are driven as in the program
    // while the test interferes.
    const SummaryTableExporter::Progress shown = SummaryPrintCommand::panelProgress(&panel, &bar);
    bool wasBusy = false;
    // Called at the start of each of the two tables, so the second run is attempted twice as well.
    command.setProgress({[&](int cells) {
                             shown.tableStarted(cells);
                             wasBusy = command.isBusy();
                             command.run(kTitle);              // the menu chosen again while the export runs
                             QDir(folder).removeRecursively(); // the target folder goes away
                         },
                         shown.cellDone, shown.finished});
    command.run(kMerit);

    EXPECT_TRUE(wasBusy);
    // The busy state has to end after a failed export too, or the command could not be used again.
    EXPECT_FALSE(command.isBusy());
    // One file dialog in all: the nested runs are turned away before they ask for a name.
    EXPECT_EQ(ui.callsOf(Kind::File).size(), 1u);
    // The bar stands at the end of the second table, so the walk went through although the folder
    // was gone; the failure comes from the save.
    EXPECT_EQ(bar.maximum(), 30);
    EXPECT_EQ(bar.value(), 30);
    EXPECT_FALSE(panel.isVisible());
    // A single message, the one about the save: the refused runs say nothing.
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(ui.lastMessage().title, "错误提示");
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
}

TEST_P(SummaryExportTest, never_writes_over_the_program_folders_own_files_or_a_device)
{
    const QString templatePath = programPath(SummarySide::merit().templateFile);
    writeFile(templatePath, twoTables());
    QStringList targets = test::ownFilesAndADevice();
    // With SQLite the data source is a file on disk and could be picked as a target by mistake.
    if (engine() == db::Engine::Sqlite)
        targets << m_db->dataSource(); // the database the session has open
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Decides which refusal is expected: one of the program's own files, or something that
        // exists but is no regular file.
        const bool regular = QFileInfo(target).isFile();
        const QByteArray before = regular ? test::fileBytes(target) : QByteArray();
        test::ScriptedUi ui;
        ui.expectFile(target);
        SummaryPrintCommand command(connection(), QStringLiteral("A002"));
        command.run(kMerit);
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_EQ(ui.lastMessage().text,
                  regular ? QStringLiteral("所选文件是本系统自身使用的文件，不能作为导出文件，请另选文件名！")
                          : QStringLiteral("所选的不是普通文件，不能作为导出文件，请另选文件名！"));
        EXPECT_EQ(ui.lastMessage().title, "系统提示");
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        // Own files must keep their bytes. The device must still be there and still not be a
        // regular file, which a save that puts a new file in its place would break.
        if (regular)
            EXPECT_EQ(test::fileBytes(target), before);
        else
            EXPECT_TRUE(QFileInfo::exists(target) && !QFileInfo(target).isFile());
    }
}

TEST_P(SummaryExportTest, the_old_file_stays_until_the_new_one_is_complete_and_a_full_disk_keeps_it)
{
    writeFile(programPath(SummarySide::merit().templateFile), twoTables());
    const QString target = folderFile(QStringLiteral("一览表.docx"));
    writeFile(target, "last year's table");

    QByteArray duringWalk;
    {
        // The block ends this ScriptedUi before the second half creates its own.
        test::ScriptedUi ui;
        ui.expectFile(target);
        SummaryPrintCommand command(connection(), QStringLiteral("A002"));
        // Runs at the start of each table, so the value kept is the one from the second: by then
        // the first table has been walked and the target must still hold the old text. The two
        // empty callbacks are accepted.
        command.setProgress({[&](int) { duringWalk = test::fileBytes(target); }, {}, {}});
        command.run(kMerit);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("数据导出完毕！")});
    }
    EXPECT_EQ(duringWalk, QByteArray("last year's table"));
    EXPECT_EQ(docx::Document::open(target).tables()[0].cells()[2].text(), "张三\r\a");

    // The disk fills while the new document is written: reported, and the old file is kept.
    writeFile(target, "last year's table");
    test::ScriptedUi ui;
    ui.expectFile(target);
    {
        // The fault lasts for this block alone, so the checks after it read and list files
        // normally.
        const test::DiskFullAfter full(1024);
        SummaryPrintCommand command(connection(), QStringLiteral("A002"));
        command.run(kMerit);
    }
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(ui.lastMessage().title, "错误提示");
    EXPECT_EQ(test::fileBytes(target), QByteArray("last year's table"));
    // The two are the template and the target. Hidden files are counted too, so a temporary file
    // left by the failed save would make three.
    EXPECT_EQ(QDir(test::programFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers
}

// Each side fills its own form where the program folder holds it, else the one template.
TEST_P(SummaryExportTest, each_editor_fills_its_own_sides_form_when_installed)
{
    // A one-row form whose first cell names the form, so the filled document tells which one was
    // used.
    auto form = [](const char* heading) {
        DocumentBuilder::TableSpec table({2000, 2000},
                                         {{{QString::fromUtf8(heading), QStringLiteral("<#A001.A0101#>")}}});
        return DocumentBuilder().table(table).toBytes();
    };
    // The general form and the title side's own are installed, but none for merit. Title must
    // therefore pick its own and merit fall back to the general one.
    writeFile(programPath(SummarySide::title().templateFile), form("通用"));
    writeFile(programPath(SummarySide::title().variantFile), form("职称"));
    const struct
    {
        const char* personType;
        const char* person;
        const char* heading;
    } cases[] = {{"A001", "title", "职称"}, {"A002", "merit", "通用"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.personType);
        const QString target = folderFile(QStringLiteral("%1.docx").arg(QLatin1String(c.person)));
        test::ScriptedUi ui;
        ui.expectFile(target);
        SummaryPrintCommand command(connection(), QString::fromLatin1(c.personType));
        // The person type given to the command selects the side; the identifier has to belong to
        // that side for its name to be found.
        command.run(QLatin1String(c.person) == QLatin1String("title") ? kTitle : kMerit);
        ASSERT_EQ(ui.messageTexts(), QStringList{QStringLiteral("数据导出完毕！")});
        const auto cells = docx::Document::open(target).tables()[0].cells();
        EXPECT_EQ(cells[0].text(), QByteArray(c.heading) + "\r\a");
        EXPECT_EQ(cells[1].text(), "张三\r\a");
    }
}

ZCPS_ON_BOTH_ENGINES(SummaryExportTest);
