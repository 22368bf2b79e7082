/*
 * Clicks the two buttons of Form1_test and checks what they do with template files in the program
 * folder. Command1 opens the ballot template and appends its annotations to Text1; Command2 opens
 * the merit template, replaces A025A001 with A025A002 in the annotations and saves the result
 * under a second name. The tests write the input templates first and need no database.
 */
#include "app/Session.h"
#include "report/ReportWorkbook.h"
#include "ScriptedUi.h"
#include "sheets/Form1_test.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

using namespace zcps;
using namespace zcps::sheets;

namespace {

const QString kBallot = QStringLiteral("Cell/评优参评人员表决票.sheet.json");
const QString kMerit = QStringLiteral("Cell/职称网上评优申报情况一览表.sheet.json");
const QString kRewritten = QStringLiteral("Cell/职称网上评优申报情况一览表3.sheet.json");

// A template of three columns and rows with annotations at the given cells.
void writeTemplate(const QString& relative, const QList<std::tuple<int, int, QString>>& notes)
{
    report::ReportWorkbook book;
    book.setSheets({report::ReportSheet(QStringLiteral("t"), 3, 3)});
    for (const auto& [c, r, note] : notes)
        book.setAnnotation(c, r, 0, note);
    QDir(test::programFolder()).mkpath(QStringLiteral("Cell"));
    book.save(programPath(relative));
}

class Form1Test : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The rewritten file is removed as well, because a later test asserts that it does not
        // exist.
        for (const QString& f : {kBallot, kMerit, kRewritten})
            QFile::remove(programPath(f));
    }
    void click(const char* name) { m_window.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    QString text() const { return m_window.findChild<QTextEdit*>(QStringLiteral("Text1"))->toPlainText(); }

    // Members are built in this order and destroyed in reverse, so the scripted user interface
    // exists for the whole life of the window.
    test::ScriptedUi m_ui;
    Form1_test m_window;
};

} // namespace

TEST_F(Form1Test, lists_the_ballot_annotations_row_by_row_and_again_on_a_second_click)
{
    // The notes are given out of order on purpose. Reading by row and then by column yields (1,1),
    // (3,1), (2,3), (3,3), which is the order of the expected text.
    writeTemplate(kBallot, {{3, 3, QStringLiteral("C0107")},
                            {1, 1, QStringLiteral("[称号]")},
                            {2, 3, QStringLiteral("B0110")},
                            {3, 1, QStringLiteral("A0101")}});
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Form1"));
    click("Command1");
    const QString once = QStringLiteral("[称号]\nA0101\nB0110\nC0107\n");
    EXPECT_EQ(text(), once);
    click("Command1");
    EXPECT_EQ(text(), once + once);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(Form1Test, rewrites_the_title_appraisal_table_into_a_new_template_once)
{
    // The table name occurs twice in one annotation, so a replacement that stopped after the first
    // hit would fail. The lower-case a025a001 shows that the match is case-sensitive.
    const QString twice = QStringLiteral("A025A001.A2520:1:0:5:01+A025A001");
    writeTemplate(kMerit, {{1, 1, twice},
                           {2, 2, QStringLiteral("a025a001.A2510:1:0:5:")},
                           {3, 3, QStringLiteral("A001A002.A0101:0:0:1:")}});
    click("Command2");
    report::ReportWorkbook rewritten;
    ASSERT_EQ(rewritten.open(programPath(kRewritten)), 1);
    EXPECT_EQ(rewritten.annotation(1, 1, 0), QStringLiteral("A025A002.A2520:1:0:5:01+A025A002"));
    EXPECT_EQ(rewritten.annotation(2, 2, 0), QStringLiteral("a025a001.A2510:1:0:5:")); // case kept
    EXPECT_EQ(rewritten.annotation(3, 3, 0), QStringLiteral("A001A002.A0101:0:0:1:"));
    report::ReportWorkbook original;
    ASSERT_EQ(original.open(programPath(kMerit)), 1);
    EXPECT_EQ(original.annotation(1, 1, 0), twice); // never saved over
}

TEST_F(Form1Test, a_template_that_does_not_open_is_reported_and_nothing_is_listed_or_saved)
{
    // With the ballot loaded first, the window holds annotations that it could save. If Command2
    // went on after the failed open, they would end up in the rewritten file.
    writeTemplate(kBallot, {{1, 1, QStringLiteral("A0101")}});
    click("Command1"); // the workbook now holds the ballot template
    QFile broken(programPath(kMerit));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"format\": \"zcps-report-sheet\", \"version\": 2}");
    // Closing flushes the text to disk before the window opens the file.
    broken.close();
    click("Command2");
    EXPECT_FALSE(QFile::exists(programPath(kRewritten)));
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("模板文件未能打开\n错误号：-3\n错误描述：模板文件格式错误：") +
                  programPath(kMerit));
    // The ballot is gone, so this click reports -1 and adds nothing; the single line in Text1
    // comes from the first click.
    QFile::remove(programPath(kBallot));
    click("Command1");
    EXPECT_EQ(text(), QStringLiteral("A0101\n"));
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("错误号：-1")));

    writeTemplate(kMerit, {}); // no annotations: no new file
    click("Command2");
    EXPECT_FALSE(QFile::exists(programPath(kRewritten)));
}
