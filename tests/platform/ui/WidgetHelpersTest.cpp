/*
 * Drives the widget helpers on real windows with simulated keys and clicks, then reads back focus,
 * selection, geometry, cursor and enabled state. Keyboard focus in Qt needs an active window, so
 * the focus tests pass through showActive before they touch it. The helpers under test are
 * installed on widgets that are still hidden, except makeTopmost and the two scope guards, which
 * act on a window already on screen. The guards are checked both inside their scope and after it.
 */
#include "ui/WidgetHelpers.h"

#include "TestSupport.h"
#include "ui/BusyCursor.h"
#include "ui/DisabledWhileBusy.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace zcps;

namespace {

// Returns void because ASSERT_TRUE can stand only in a function without a result.
void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST(EnterAsTab, moves_the_focus_on_like_tab)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* name = new QLineEdit(QStringLiteral("Admin"));
    auto* memo = new QTextEdit;
    auto* last = new QLineEdit;
    auto* ok = new QPushButton(QStringLiteral("确定"));
    // A plain line edit passes Enter on to the dialog, which presses this button; accept() then
    // hides the dialog and sets its result. The checks on isVisible and result therefore tell
    // whether the key got through.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // The casts give the list one element type. Adding a widget to the layout also makes the
    // dialog its parent, which deletes it in the end.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(memo), static_cast<QWidget*>(last),
                       static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    ui::installEnterAsTab(name);
    ui::installEnterAsTab(memo);
    showActive(dialog);

    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    // A multi-line box moves on too, without taking the key as a new line.
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.isVisible()) << "Enter must not press the default button";

    // A box without the helper keeps the usual Enter: here the dialog's default button.
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(SelectAllOnFocus, selects_the_whole_text_on_focus_and_on_click)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(QStringLiteral("第一"));
    auto* line = new QLineEdit(QStringLiteral("张三"));
    auto* memo = new QTextEdit(QStringLiteral("获奖情况"));
    layout->addWidget(first);
    layout->addWidget(line);
    layout->addWidget(memo);
    ui::installSelectAllOnFocus(line);
    ui::installSelectAllOnFocus(memo);
    showActive(window);
    // Parks the focus elsewhere, because setFocus on a widget that already has it sends no focus
    // event.
    first->setFocus();

    // A focus given by the program, which a line edit alone would not select.
    line->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(line->selectedText(), QStringLiteral("张三"));

    // A QTextEdit gets its mouse events through its viewport, so the click has to go there.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("获奖情况"));

    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(line->selectedText(), QStringLiteral("张三"));
}

TEST(WidgetGuards, restore_what_they_changed)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    showActive(window);
    const QRect before = window.geometry();
    // Qt hides a shown window when its flags change, so the helper has to show it again, and at
    // the same place.
    ui::makeTopmost(&window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    {
        ui::BusyCursor busy;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Restoring early empties the stack of override cursors; the check after the block shows
        // that the destructor leaves it empty.
        busy.restore();
        EXPECT_FALSE(QApplication::overrideCursor());
    }
    EXPECT_FALSE(QApplication::overrideCursor());

    // Declared after their parent, the buttons are destroyed before it, so the window never tries
    // to delete objects on the stack.
    QPushButton save(QStringLiteral("保存"), &window);
    QPushButton del(QStringLiteral("删除"), &window);
    del.setEnabled(false);
    {
        ui::DisabledWhileBusy a(&save);
        ui::DisabledWhileBusy b(&del);
        // The second guard on save starts when save is already disabled and ends first, yet save
        // must be enabled once both are gone. The button del was disabled beforehand and has to
        // stay so.
        ui::DisabledWhileBusy again(&save);
        EXPECT_FALSE(save.isEnabled());
    }
    EXPECT_TRUE(save.isEnabled());
    EXPECT_FALSE(del.isEnabled());
}

TEST(CentreWhenShown, centres_on_the_shown_owner_else_on_the_screen_and_only_the_first_time)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // Off to one corner, so the two expected centres differ. On a 1920x1080 screen at 0,0 the
    // owner's centre is (289, 229) and the screen's (959, 539).
    owner.setGeometry(screen.left() + 40, screen.top() + 30, 500, 400);

    struct Case
    {
        const char* what;
        bool ownerShown;
        QPoint centre;
    };
    const Case cases[] = {
        {"no owner shown", false, screen.center()},
        {"owner shown", true, owner.geometry().center()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.setVisible(c.ownerShown);
        QWidget window(nullptr, Qt::Window);
        window.resize(200, 100);
        ui::centreWhenShown(&window, &owner);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The frame counts, title bar included. Two pixels are allowed because QRect::center()
        // rounds to whole pixels.
        EXPECT_LE((window.frameGeometry().center() - c.centre).manhattanLength(), 2);

        // Moved by the user and shown again: it stays where the user put it.
        window.hide();
        window.move(screen.topLeft() + QPoint(5, 5));
        window.show();
        EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(5, 5));
    }
}
