/*
 * Checks who gets a key when a menu command and a focused box both want it. A window is filled
 * with boxes of several kinds and with actions on six Ctrl keys, each of which writes its name
 * into one shared string. The test then focuses one box after another, presses a key and compares
 * that string with the expected command, empty meaning that the box kept the key.
 */
#include "ui/MenuShortcuts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace zcps;

namespace {

TEST(MenuShortcuts, leave_the_text_keys_to_a_focused_box_and_run_the_others)
{
    ui::menuShortcutsFirst();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* memo = new QPlainTextEdit;
    auto* spin = new QSpinBox;
    auto* combo = new QComboBox;
    combo->setEditable(true);
    auto* button = new QPushButton(QStringLiteral("确定"));
    for (QWidget* w : std::initializer_list<QWidget*>{line, readOnly, memo, spin, combo, button})
        layout->addWidget(w);

    // A menu that claims every text key, as the person list claims Ctrl+A for adding a person.
    QString ran;
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_X,
                                       Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_U}) {
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(keys));
        // toString() gives the portable form, such as "Ctrl+A", whatever the language, so it can
        // be compared with the table. The lambda copies the name because it ends with this pass of
        // the loop.
        const QString name = QKeySequence(keys).toString();
        QObject::connect(action, &QAction::triggered, &window, [&ran, name] { ran = name; });
        window.addAction(action);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    // Without an active window neither focus nor shortcuts work, and the cases would fail for the
    // wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case
    {
        QWidget* box;
        Qt::Key key;
        const char* runs; // the menu command run, or "" when the box keeps the key
    };
    const Case cases[] = {
        {line, Qt::Key_A, ""},
        {line, Qt::Key_C, ""},
        {line, Qt::Key_X, ""},
        {line, Qt::Key_V, ""},
        {line, Qt::Key_Z, ""},
        {line, Qt::Key_U, "Ctrl+U"},
        {memo, Qt::Key_A, ""},
        {memo, Qt::Key_V, ""},
        {spin, Qt::Key_A, ""},
        {combo, Qt::Key_A, ""},
        // A read-only box selects and copies, but has nothing to paste into.
        {readOnly, Qt::Key_A, ""},
        {readOnly, Qt::Key_V, "Ctrl+V"},
        {button, Qt::Key_A, "Ctrl+A"},
    };
    for (const Case& c : cases) {
        // Qt's letter keys have the value of the capital letter, so Qt::Key_A prints as "A".
        SCOPED_TRACE(QStringLiteral("%1 Ctrl+%2")
                         .arg(QString::fromLatin1(c.box->metaObject()->className()), QChar(char(c.key)))
                         .toStdString());
        // Earlier cases may have cut or pasted text, and a command left in the string would be
        // mistaken for this case's result.
        line->setText(QStringLiteral("张三"));
        readOnly->setText(QStringLiteral("李四"));
        ran.clear();
        c.box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
        EXPECT_EQ(ran, QString::fromLatin1(c.runs));
    }

    // Select all did its own work in the box.
    line->setText(QStringLiteral("张三"));
    // The table proves only that the menu kept quiet; the selection proves that the key arrived in
    // the box.
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedText(), QStringLiteral("张三"));
}

} // namespace
