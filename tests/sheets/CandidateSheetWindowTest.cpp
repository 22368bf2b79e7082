/*
 * Opens the candidate dialog through showCandidateSheet and checks the vote it returns, the sheet
 * text, the error messages and the layout. Each test first queues a handler with expectDialog; the
 * handler receives the open dialog, inspects its controls by object name, clicks, and hands back
 * the dialog's result. The sheet comes from a template file in the program folder, so a test
 * writes that file before it opens the dialog.
 */
#include "sheets/CandidateSheetWindow.h"

#include "CandidateFixture.h"
#include "report/ReportSheetView.h"
#include "ScriptedUi.h"
#include "sheets/CandidateSheets.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace zcps;
using namespace zcps::sheets;

namespace {

// A title template of two annotated cells in the test's program folder.
void writeTitleTemplate(const QString& secondNote = QStringLiteral("A001A001.A0107:0:0:1:"))
{
    report::ReportWorkbook book;
    book.setSheets({report::ReportSheet(QStringLiteral("t"), 2, 2)});
    book.setAnnotation(1, 1, 0, QStringLiteral("A001A001.A0101:0:0:1:"));
    book.setAnnotation(1, 2, 0, secondNote);
    // The folder has to exist before save can create a file in it; mkpath also succeeds when it is
    // already there.
    QDir(test::programFolder()).mkpath(QStringLiteral("Cell"));
    book.save(programPath(CandidateSide::title().templateFile));
}

// A wrong name is recorded as a failure before the caller uses the pointer. ASSERT_NE is no option
// here, because it returns without a value and this function has a result.
template <typename T> T* child(QDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString sheetText(QDialog& dialog, int col, int row)
{
    return child<report::ReportSheetView>(dialog, "Cell1")->workbook().text(col, row, 0);
}

class CandidateSheetWindowTest : public test::CandidateFixture
{
protected:
    // A template left behind would reach the next test, and the missing-template case relies on
    // finding no file.
    void TearDown() override { QFile::remove(programPath(CandidateSide::title().templateFile)); }
    test::ScriptedUi m_ui;
};

} // namespace

TEST_P(CandidateSheetWindowTest, preselects_the_callers_vote_and_returns_the_chosen_one)
{
    writeTitleTemplate();
    struct Case
    {
        int vote;
        const char* selected;
        const char* click; // nullptr: press the button at once
        int expected;
    };
    // Votes 1 to 3 select the option of that number, while 0 and 7 fall back to Option3. Pressing
    // the button at once therefore turns a vote of 0 into 3.
    const Case cases[] = {{0, "Option3", nullptr, 3},  {1, "Option1", nullptr, 1},
                          {2, "Option2", nullptr, 2},  {3, "Option3", nullptr, 3},
                          {7, "Option3", nullptr, 3},  {1, "Option1", "Option2", 2},
                          {3, "Option3", "Option1", 1}};
    for (const Case& c : cases) {
        m_ui.expectDialog([&](QDialog& dialog) {
            EXPECT_TRUE(child<QRadioButton>(dialog, c.selected)->isChecked()) << c.vote;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("参评人员信息"));
            EXPECT_EQ(sheetText(dialog, 1, 1), QStringLiteral("张三"));
            EXPECT_EQ(sheetText(dialog, 1, 2), QStringLiteral("女"));
            if (c.click)
                child<QRadioButton>(dialog, c.click)->click();
            child<QPushButton>(dialog, "SupBtnExit")->click();
            return dialog.result();
        });
        EXPECT_EQ(showCandidateSheet(m_session, CandidateSide::title(), kTitle, c.vote, 0, nullptr),
                  c.expected)
            << c.vote;
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// Option1 is clicked in both models although the caller passed 2, so a returned 2 shows that only
// SupBtnExit hands over a changed selection. The frame that holds the vote is hidden in model 2.
TEST_P(CandidateSheetWindowTest, closing_otherwise_or_view_only_returns_the_vote_unchanged)
{
    writeTitleTemplate();
    for (int model : {0, 2}) {
        m_ui.expectDialog([&](QDialog& dialog) {
            auto* frame = child<QGroupBox>(dialog, "Frame2");
            // isVisible is true only when the parents are visible too, so this check needs a
            // dialog that is already shown.
            EXPECT_EQ(frame->isVisible(), model != 2);
            EXPECT_EQ(child<QPushButton>(dialog, "SupBtnExit")->isVisible(), model != 2);
            child<QRadioButton>(dialog, "Option1")->click();
            dialog.close();
            return dialog.result();
        });
        EXPECT_EQ(showCandidateSheet(m_session, CandidateSide::title(), kTitle, 2, model, nullptr), 2);
    }
}

TEST_P(CandidateSheetWindowTest,
       a_missing_template_or_bad_annotation_is_reported_and_the_vote_box_still_works)
{
    const QString path = programPath(CandidateSide::title().templateFile);
    // The missing case must come first, since the second pass writes the file. Its note for A0107
    // has four parts instead of five and raises error 9.
    for (bool missing : {true, false}) {
        if (!missing)
            writeTitleTemplate(QStringLiteral("A001A001.A0107:0:0:1"));
        // Drops the message of the previous pass, so that lastMessage below belongs to this
        // dialog.
        m_ui.clearCalls();
        m_ui.expectDialog([&](QDialog& dialog) {
            EXPECT_TRUE(child<QRadioButton>(dialog, "Option2")->isChecked());
            // The first annotation is sound and filled before the bad one stops the fill, so 张三
            // stays on the sheet; without a template the cell is empty.
            EXPECT_EQ(sheetText(dialog, 1, 1), missing ? QString() : QStringLiteral("张三"));
            child<QRadioButton>(dialog, "Option1")->click();
            child<QPushButton>(dialog, "SupBtnExit")->click();
            return dialog.result();
        });
        EXPECT_EQ(showCandidateSheet(m_session, CandidateSide::title(), kTitle, 2, 0, nullptr), 1);
        const auto message = m_ui.lastMessage();
        EXPECT_EQ(message.title, QStringLiteral("系统提示"));
        EXPECT_EQ(message.icon, ui::Icon::Critical);
        if (missing)
            EXPECT_EQ(message.text,
                      QStringLiteral("系统发生错误\n错误号：-1\n错误描述：缺少模板文件：") + path);
        else
            EXPECT_TRUE(message.text.startsWith(QStringLiteral("系统发生错误\n错误号：9\n错误描述：")))
                << message.text.toStdString();
    }
}

TEST_P(CandidateSheetWindowTest, keeps_the_vote_frame_centred_below_the_sheet_and_registers_both_sides)
{
    Frm_Ps_ZCPS_PersonInfo window(m_session);
    window.UPersNo = kTitle;
    window.show();
    for (QSize size : {QSize(800, 600), QSize(600, 480)}) {
        window.resize(size);
        // Pending resize and layout events have to run before the positions are read.
        QApplication::processEvents();
        auto* frame = window.findChild<QGroupBox*>(QStringLiteral("Frame2"));
        auto* sheet = window.findChild<QWidget*>(QStringLiteral("Frame1"));
        EXPECT_EQ(frame->x(), (window.width() - frame->width()) / 2);
        EXPECT_EQ(frame->y(), sheet->height());
        EXPECT_EQ(sheet->height() + frame->height(), window.height());
    }
    // The window refuses to shrink to 10 pixels: at least 40 remain for the sheet above the vote
    // frame.
    window.resize(10, 10);
    EXPECT_GE(window.height(), window.findChild<QGroupBox*>(QStringLiteral("Frame2"))->height() + 40);
    m_ui.clearCalls(); // the missing template of this window
    window.close();

    ui::WindowFactories factories;
    registerSheetWindows(factories);
    // Created without a parent, so the unique_ptr is the sole owner and deletes the window.
    std::unique_ptr<QWidget> merit(
        factories.create(QStringLiteral("Frm_Py_ZCPY_Personinfo"), m_session,
                         {{QStringLiteral("UPersNo"), kMerit}, {QStringLiteral("UResult"), 2}}, nullptr));
    auto* sheet = qobject_cast<Frm_Py_ZCPY_Personinfo*>(merit.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->UPersNo, kMerit);
    EXPECT_EQ(sheet->UResult, 2);
    // The property list above does not mention model, so this is its default.
    EXPECT_EQ(sheet->model, 0);
    EXPECT_TRUE(factories.has(QStringLiteral("Frm_Ps_ZCPS_PersonInfo")));
}

ZCPS_ON_BOTH_ENGINES(CandidateSheetWindowTest);
