#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

namespace zcps::test {

// A box locked against typing, on a shown dialog: typing keeps its text, Tab and Shift+Tab move the
// focus on, Esc closes the dialog.
inline void expectLockedBoxKeys(QDialog& dialog, QLineEdit* box)
{
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QString text = box->text();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool leavesBox;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Tab, Qt::NoModifier, true},
        {Qt::Key_Backtab, Qt::ShiftModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->hasFocus(), !c.leavesBox);
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace zcps::test
