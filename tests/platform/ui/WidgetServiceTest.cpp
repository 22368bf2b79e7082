/*
 * Opens real Qt boxes through the ui functions and answers them from inside. Each test first
 * queues an action with whenModal and then makes the blocking call, whose own event loop runs the
 * action. The action reads the box into locals of the test and closes it, and the test compares
 * them after the call returns.
 */
#include "TestSupport.h"
#include "ui/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zcps;

namespace {

// Acts on the modal box that the call under test opens, once it is up; a box the action left
// open is cancelled, so a failing test never blocks.
void whenModal(std::function<void(QWidget*)> act)
{
    // A zero timer fires only when an event loop runs, here the one of the box. If no modal widget
    // is up yet, the action queues itself again. It is captured by value because whenModal has
    // returned by then.
    QTimer::singleShot(0, qApp, [act] {
        // Becomes null if the action leads to the box being deleted, so the check after it never
        // touches a dead object.
        QPointer<QWidget> box = QApplication::activeModalWidget();
        if (!box) {
            whenModal(act);
            return;
        }
        act(box);
        if (auto* dialog = qobject_cast<QDialog*>(box.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Compares the whole label, the & of the shortcut included; null when no button matches.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(WidgetService, message_box_shows_title_text_buttons_and_default)
{
    ui::setService(nullptr);
    QString title, text, defaultText;
    QStringList buttons;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT leaves just this lambda; whenModal then rejects the box and the test
        // goes on to its comparisons.
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        QAbstractButton* yes = buttonTitled(box, QStringLiteral("是(&Y)"));
        ASSERT_TRUE(yes);
        yes->click();
    });
    // The default is No while the action clicks Yes, so the answer cannot come from the default
    // button.
    const ui::Button answer = ui::message(QStringLiteral("是否保存<修改>？"), {}, ui::Icon::Question,
                                          ui::Buttons::YesNo, ui::Button::No);

    EXPECT_EQ(answer, ui::Button::Yes);
    EXPECT_EQ(title, ui::defaultTitle());
    EXPECT_EQ(text, QStringLiteral("是否保存<修改>？"));
    EXPECT_EQ(defaultText, QStringLiteral("否(&N)"));
    EXPECT_EQ(buttons.size(), 2);
}

TEST(WidgetService, input_box_gives_the_text_or_nothing_when_cancelled)
{
    ui::setService(nullptr);
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->textValue(), QStringLiteral("默认"));
        box->setTextValue(QStringLiteral("方案一"));
        box->accept();
    });
    EXPECT_EQ(
        ui::inputBox(QStringLiteral("请输入方案名称："), QStringLiteral("保存"), QStringLiteral("默认")),
        QStringLiteral("方案一"));

    // Cancelling yields nullopt, which differs from an empty text that was confirmed.
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::inputBox(QStringLiteral("请输入方案名称：")), std::nullopt);
}

TEST(WidgetService, save_dialog_adds_the_default_suffix_and_cancel_gives_nothing)
{
    ui::setService(nullptr);
    QTemporaryDir dir;
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Save;
    request.title = QStringLiteral("导出");
    request.filter = QStringLiteral("Word文件(*.doc)|*.doc|所有文件(*.*)|*.*");
    request.defaultSuffix = QStringLiteral("doc");
    request.folder = dir.path();
    request.proposedName = QStringLiteral("一览表");

    QStringList filters;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(box);
        filters = box->nameFilters();
        // QFileDialog declares accept() protected, so the call goes through the base class, where
        // it is public; being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(box)->accept();
    });
    EXPECT_EQ(ui::fileDialog(request), QDir(dir.path()).filePath(QStringLiteral("一览表.doc")));
    // The request's filter string holds label and pattern in turn, split by |. Its four pieces
    // make two filters, and the pattern inside a label is not repeated: Word文件(*.doc)|*.doc
    // becomes "Word文件 (*.doc)".
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Word文件 (*.doc)"), QStringLiteral("所有文件 (*.*)")}));

    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::fileDialog(request), std::nullopt);
}
