/*
 * Exercises the check that LeaveValidator runs when the focus is about to leave a box. Keys, a
 * mouse click and setFocus called by the program are tried in turn, each first with a refusing and
 * then with a passing check. The count in m_checks matters as much as where the focus ends up: one
 * attempt to leave must run the check exactly once, even when the focus is moved or put back as a
 * result.
 */
#include "ui/LeaveValidator.h"

#include "ScriptedUi.h"
#include "TestSupport.h"
#include "ui/WidgetHelpers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace zcps::ui {
namespace {

// A window with a validated box, a second box and a button; the check's answer is set per test.
class LeaveValidatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_box = new QLineEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        m_button = new QPushButton(QStringLiteral("保存"), &m_window);
        layout->addWidget(m_box);
        layout->addWidget(m_other);
        layout->addWidget(m_button);
        installEnterAsTab(m_box);
        LeaveValidator::install(m_box, [this] {
            ++m_checks;
            if (!m_pass)
                message(QStringLiteral("新输入正确的日期！"), QStringLiteral("系统提示"), Icon::Information);
            return m_pass;
        });
        m_window.show();
        // A widget has the keyboard focus only in the active window, so the window must be active
        // before hasFocus() can be relied on.
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_box->setFocus();
        ASSERT_TRUE(m_box->hasFocus());
    }

    // Declared before the window and so destroyed after it: the scripted messages outlast the
    // widgets that may ask for one.
    test::ScriptedUi m_ui;
    QWidget m_window;
    QLineEdit* m_box = nullptr;
    QLineEdit* m_other = nullptr;
    QPushButton* m_button = nullptr;
    bool m_pass = true;
    int m_checks = 0;
};

TEST_F(LeaveValidatorTest, tab_and_enter_leave_once_checked_and_a_refusal_keeps_the_focus)
{
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        m_box->setFocus();
        m_checks = 0;
        m_pass = false;
        QTest::keyClick(m_box, key);
        EXPECT_TRUE(m_box->hasFocus());
        EXPECT_EQ(m_checks, 1);
        m_pass = true;
        QTest::keyClick(m_box, key);
        EXPECT_TRUE(m_other->hasFocus());
        EXPECT_EQ(m_checks, 2); // the move that followed the passed check is not checked again
    }
    // Each of the two keys was refused once, and a refusal shows one message.
    EXPECT_EQ(m_ui.messageTexts().size(), 2);
}

TEST_F(LeaveValidatorTest, a_refused_click_neither_moves_the_focus_nor_presses_the_button)
{
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    m_pass = false;
    // The check runs before the press reaches the button, so a refusal swallows the click: no
    // clicked signal, and the focus stays in the box.
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_TRUE(m_box->hasFocus());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(m_checks, 1);

    m_pass = true;
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(m_box->hasFocus());
    EXPECT_EQ(m_checks, 2);
}

TEST_F(LeaveValidatorTest, a_move_made_by_the_program_is_checked_and_undone_when_refused)
{
    m_pass = false;
    m_other->setFocus();
    EXPECT_TRUE(m_box->hasFocus());
    // The focus goes back to the box after the refusal, and that return must not count as another
    // move to be checked.
    EXPECT_EQ(m_checks, 1);
    m_pass = true;
    m_other->setFocus();
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(m_checks, 2);
}

TEST_F(LeaveValidatorTest, the_check_never_runs_inside_itself)
{
    // A new install replaces the earlier validator; its address may be reused, so watch it go.
    const QPointer<LeaveValidator> validator = LeaveValidator::of(m_box);
    ASSERT_FALSE(validator.isNull());
    int depth = 0;
    bool innerResult = true;
    LeaveValidator::install(m_box, [&] {
        ++depth;
        // While the check is running, validate() answers false without calling it again; otherwise
        // depth would go beyond 1. The focus move in the next statement must not start it either.
        innerResult = LeaveValidator::of(m_box)->validate();
        m_other->setFocus(); // as a message box taking the focus would
        return false;
    });
    EXPECT_TRUE(validator.isNull());
    EXPECT_FALSE(LeaveValidator::validateFocused(&m_window));
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(innerResult);
}

} // namespace
} // namespace zcps::ui
