/*
 * Drives the applicant editor with key events in an active window and checks what reaches the
 * database, the screen and the recorded message calls. The typing tests seed and show an editor,
 * bring the control's tab page to the front, focus it, type, leave with Tab and query the stored
 * value. Their cases run in order against the same data, so a refused entry must leave what the
 * last accepted one wrote. The closing test leaves a cell in mid-edit instead, another measures
 * column widths, and the last checks a float cell in a bare grid without an editor.
 */
#include "EditorFixture.h"
#include "grid/SpreadGrid.h"
#include "records/GridCellChecker.h"
#include "records/SetGridColumns.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");
const QString kSystemTitle = QStringLiteral("系统提示");

// What the user types, through the keyboard, into the boxes and cells of a shown editor.
class ShownEditorTest : public EditorTest
{
protected:
    // The rows are inserted before load() so that the loaded person already has values to edit.
    // The seeds differ from the accepted entries (C0404 starts at 45, its first accepted text is
    // 12), so a match afterwards shows that a write took place. The window check is an EXPECT
    // because gtest's ASSERT macros do not compile in a function that returns a value.
    std::unique_ptr<ApplicantEditor> shownEditor()
    {
        insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                            {QStringLiteral("B0110"), QStringLiteral("0101")},
                                            {QStringLiteral("id"), 100},
                                            {QStringLiteral("C0118"), 9},
                                            {QStringLiteral("A0111"), QStringLiteral("1970-01-01")}});
        insert(QStringLiteral("A004A001"), {{QStringLiteral("A0100"), kPerson},
                                            {QStringLiteral("id"), 100},
                                            {QStringLiteral("C0401"), QStringLiteral("1990-01-01")},
                                            {QStringLiteral("C0404"), 45}});
        insert(QStringLiteral("A006A001"), {{QStringLiteral("A0100"), kPerson},
                                            {QStringLiteral("id"), 100},
                                            {QStringLiteral("C0601"), QStringLiteral("1990-01-01")}});
        auto editor = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));
        editor->resize(1100, 800);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor;
    }

    // A widget on a hidden tab page cannot take the keyboard focus, so this has to run before
    // focus(). The page is found by ancestry, however deeply the control is nested; if no page
    // contains it, the current page stays.
    static void showPageOf(ApplicantEditor& editor, QWidget* control)
    {
        for (int page = 0; page < editor.SSTab1->count(); ++page) {
            if (editor.SSTab1->widget(page)->isAncestorOf(control))
                editor.SSTab1->setCurrentIndex(page);
        }
    }

    // The focus may land on a child, such as a grid's inner view, so a focused descendant counts
    // too. While nothing has the focus isAncestorOf() returns false and the wait goes on until its
    // timeout.
    static void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return widget->hasFocus() || widget->isAncestorOf(qApp->focusWidget()); }));
    }
};
ZCPS_ON_BOTH_ENGINES(ShownEditorTest);

struct Case
{
    const char* typed;
    const char* message; // nullptr: accepted
    const char* stored;  // the stored value afterwards ("<null>" for Null)
};

// Brings column values of different types to one comparable text. Null is tested first because it
// would otherwise become an empty string. Values other than dates are cut to ten characters, which
// reduces a timestamp such as 1996-06-01T00:00:00 to 1996-06-01; expected texts must therefore not
// be longer than that.
QString storedText(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString().left(10);
}

TEST_P(ShownEditorTest, grid_cells_refuse_a_typed_text_of_the_wrong_kind_in_words_and_write_nothing)
{
    auto editor = shownEditor();
    struct Column
    {
        // The key of the grid in fpSpread, then the column inside it, counted from 1.
        int grid;
        int col;
        const char* table;
        const char* field;
        QList<Case> cases;
    };
    // Order matters within each list. 12.5 and even 12.0 are refused as not being integers, while
    // 12a gets the other message because it is no number at all. An accepted 1996-06 is stored as
    // the first of its month; 1996-13 has the right shape but no such month, just as 1996-02-30
    // has no such day.
    const Column columns[] = {
        {1,
         4,
         "A004A001",
         "C0404",
         {{"12", nullptr, "12"},
          {"12.5", "请正确输入整数！", "12"},
          {"12.0", "请正确输入整数！", "12"},
          {"12a", "请正确输入数值信息！", "12"},
          {"-3", nullptr, "-3"}}},
        {1,
         1,
         "A004A001",
         "C0401",
         {{"1996-06", nullptr, "1996-06-01"},
          {"1996-6", "请正确输入6位日期格式，如“1996-06”", "1996-06-01"},
          {"1996-13", "请正确输入6位日期格式，如“1996-06”", "1996-06-01"}}},
        {3,
         1,
         "A006A001",
         "C0601",
         {{"1996-06-06", nullptr, "1996-06-06"},
          {"1996-6-6", "请正确输入8位日期格式，如“1996-06-06”", "1996-06-06"},
          {"1996-02-30", "请正确输入8位日期格式，如“1996-06-06”", "1996-06-06"}}},
    };
    for (const Column& column : columns) {
        grid::SpreadGrid* grid = editor->fpSpread.value(column.grid);
        showPageOf(*editor, grid);
        for (const Case& c : column.cases) {
            SCOPED_TRACE(std::string(column.field) + " " + c.typed);
            // Reset by hand so that each case starts from the same state, whatever the case before
            // it left.
            editor->CellCheckFailed = false;
            focus(grid);
            grid->setActiveCell(column.col, 1);
            // Cleared after the focus and the active cell are set, so the calls examined below
            // come from the typing and the Tab.
            m_ui.clearCalls();
            QTest::keyClicks(qApp->focusWidget(), QString::fromUtf8(c.typed));
            // The focus widget is looked up again because typing can open a cell editor that takes
            // the focus.
            QTest::keyClick(qApp->focusWidget(), Qt::Key_Tab);
            // There is no WHERE clause, so the check relies on the table holding just the row from
            // shownEditor().
            const QVariant stored =
                scalar(QStringLiteral("select %1 from %2")
                           .arg(QLatin1String(column.field), QLatin1String(column.table)));
            EXPECT_EQ(storedText(stored), QString::fromUtf8(c.stored));
            if (!c.message) {
                EXPECT_TRUE(m_ui.calls().empty());
                // The cell keeps the typed form even where the stored one differs: 1996-06 stays
                // on screen while 1996-06-01 is stored.
                EXPECT_EQ(grid->text(column.col, 1), QString::fromUtf8(c.typed));
                continue;
            }
            ASSERT_FALSE(m_ui.calls().empty());
            EXPECT_EQ(m_ui.lastMessage().text, QString::fromUtf8(c.message));
            EXPECT_EQ(m_ui.lastMessage().title, kSystemTitle);
            // The refused text is gone and the cursor stays in its cell.
            EXPECT_EQ(grid->text(column.col, 1), QString());
            EXPECT_EQ(grid->activeCol(), column.col);
        }
    }
    // Hiding sends no close event, so the check that close() makes on an open cell is not started
    // here.
    editor->hide();
}

// A refused box differs from a refused grid cell: it keeps the typed text as well as the focus,
// where the cell is emptied.
TEST_P(ShownEditorTest, field_boxes_refuse_a_typed_text_of_the_wrong_kind_and_keep_the_focus)
{
    auto editor = shownEditor();
    struct Box
    {
        int index;
        const char* table;
        const char* field;
        QList<Case> cases;
    };
    const Box boxes[] = {
        {10,
         "A001A001",
         "C0118",
         {{"12", nullptr, "12"}, {"1.", "请正确输入信息！", "12"}, {"1a", "请正确输入信息！", "12"}}},
        {17, "A012A001", "C1205", {{"72.5", nullptr, "72.5"}, {"7a", "请正确输入信息！", "72.5"}}},
        {1,
         "A001A001",
         "A0111",
         {{"1980-05-16", nullptr, "1980-05-16"},
          {"1980-5-16", "新输入正确的日期！", "1980-05-16"},
          {"1980-02-30", "新输入正确的日期！", "1980-05-16"}}},
        {3,
         "A001A001",
         "A0141",
         {{"2000-09", nullptr, "2000-09-01"}, {"2000-9", "新输入正确的日期！", "2000-09-01"}}},
    };
    for (const Box& b : boxes) {
        QLineEdit* box = editor->Text1.value(b.index);
        // value() yields null for an unknown index, so the test stops here before the box is used.
        ASSERT_NE(box, nullptr);
        showPageOf(*editor, box);
        for (const Case& c : b.cases) {
            SCOPED_TRACE(std::string(b.field) + " " + c.typed);
            focus(box);
            // With everything selected the first key replaces the old text; otherwise 1a would be
            // added to the 12 left by the case before.
            box->selectAll();
            m_ui.clearCalls();
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            const QVariant stored = scalar(
                QStringLiteral("select %1 from %2").arg(QLatin1String(b.field), QLatin1String(b.table)));
            EXPECT_EQ(storedText(stored), QString::fromUtf8(c.stored));
            if (!c.message) {
                EXPECT_TRUE(m_ui.calls().empty());
                continue;
            }
            ASSERT_FALSE(m_ui.calls().empty());
            EXPECT_EQ(m_ui.lastMessage().text, QString::fromUtf8(c.message));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        }
        // Back to what is stored, so the focus may leave the box for the next one.
        box->setText(QString::fromUtf8(b.cases.first().typed));
    }
    editor->hide();
}

TEST_P(ShownEditorTest, closing_the_editor_checks_and_writes_the_cell_being_edited)
{
    auto editor = shownEditor();
    grid::SpreadGrid* teaching = editor->fpSpread.value(1);
    showPageOf(*editor, teaching);
    const QString storedCount = QStringLiteral("select C0404 from A004A001");

    // A refused text keeps the window open, with the cursor in the cell.
    focus(teaching);
    teaching->setActiveCell(4, 1);
    QTest::keyClicks(qApp->focusWidget(), QStringLiteral("12.5"));
    // No Tab was sent, so the text is still only in the cell editor. This makes sure that close()
    // itself has to deal with it.
    ASSERT_TRUE(teaching->isEditing());
    editor->close();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请正确输入整数！"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(scalar(storedCount).toInt(), 45);

    // An accepted one is written as the window closes (the close box and "退出" alike).
    QTest::keyClicks(qApp->focusWidget(), QStringLiteral("38"));
    ASSERT_TRUE(teaching->isEditing());
    editor->mnu_Exit_Click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(scalar(storedCount).toInt(), 38);
}

TEST_P(ShownEditorTest, grid_columns_show_their_headings_whole_and_share_the_grid_width)
{
    for (const char* type : {"A001", "A002"}) {
        SCOPED_TRACE(type);
        auto editor = load(QString::fromLatin1(type), 2);
        editor->resize(1024, 740);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        for (grid::SpreadGrid* grid : std::as_const(editor->fpSpread)) {
            SCOPED_TRACE(grid->objectName().toStdString());
            showPageOf(*editor, grid);
            // Lets the event loop run once so that the page just brought forward is laid out
            // before its widths are read.
            QTest::qWait(1);
            int total = 0;
            for (int c = 1; c <= grid->maxCols(); ++c) {
                EXPECT_GE(grid->columnWidth(c), grid->maxTextColumnWidth(c)) << c;
                // The grid counts columns from 1, the Qt view underneath from 0.
                total += grid->view()->columnWidth(c - 1);
            }
            // Little of the grid stands empty: at most room for a scroll bar and a rounding.
            EXPECT_GE(total, grid->view()->viewport()->width() - 40);
            EXPECT_LE(total, grid->view()->viewport()->width());

            // AutoColWidth: each column as wide as its longest text plus one character.
            grid->setText(1, 0, grid->text(1, 0) + QStringLiteral("（较长的标题）"));
            editor->AutoColWidth(grid);
            for (int c = 1; c <= grid->maxCols(); ++c)
                EXPECT_NEAR(grid->columnWidth(c), std::floor(grid->maxTextColumnWidth(c)) + 1, 0.5) << c;
        }
        editor->hide();
    }
}

// A float column with decimals: the cell takes the number's own form up to its decimals, and
// any other text reaches the check whole.
TEST(ShownGridCells, a_float_cell_with_decimals_hands_a_wrong_text_to_its_check_whole)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new grid::SpreadGrid;
    // Adding the grid to the layout makes it a child of the window, which deletes it at the end of
    // the test.
    layout->addWidget(grid);
    grid->setMaxCols(1);
    grid->setMaxRows(1);
    ClsViewColumn score;
    score.FieldName = QStringLiteral("C1205");
    score.FieldType = QStringLiteral("FLOAT");
    score.Fieldlen = 6;
    score.intFielddec = 2;
    SetGridColumns::SetColumnTypes(*grid, {score});
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct FloatCase
    {
        const char* typed;
        const char* shown;
        GridCellChecker::Result::Kind kind;
        const char* message;
    };
    using Kind = GridCellChecker::Result::Kind;
    // With two decimals 72.5 is filled up to 72.50, and 72.555 ends as 72.55, not rounded to
    // 72.56. The two wrong texts must come through unchanged, since a shortened 72a would read as
    // a valid 72.
    const FloatCase cases[] = {
        {"72.5", "72.50", Kind::Write, ""},
        {"72.555", "72.55", Kind::Write, ""},
        {"7.2.5", "7.2.5", Kind::Refuse, "请正确输入数值信息！"},
        {"72a", "72a", Kind::Refuse, "请正确输入数值信息！"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->setText(1, 1, QString());
        grid->setFocus();
        grid->setActiveCell(1, 1);
        QTest::keyClicks(qApp->focusWidget(), QString::fromLatin1(c.typed));
        // Ends the edit without a key, so that text() returns what the cell made of the typing.
        grid->setEditMode(false);
        EXPECT_EQ(grid->text(1, 1), QString::fromLatin1(c.shown));
        const GridCellChecker::Result result = GridCellChecker::check(score, grid->text(1, 1));
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace zcps::records::test
