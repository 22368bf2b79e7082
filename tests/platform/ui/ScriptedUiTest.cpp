#include "ScriptedUi.h"

#include "TestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace zcps;
using test::ScriptedUi;

TEST(ScriptedUi, answers_from_the_script_and_records_each_call)
{
    ScriptedUi ui;
    ui.expectMessage(ui::Button::Yes);
    ui.expectFile(QStringLiteral("/tmp/x.JYK"));
    // File answers are used in the order given, so the first request gets the path and the second
    // gets nullopt, which plays a cancelled dialog.
    ui.expectFile(std::nullopt);
    ui.expectInput(QStringLiteral("方案一"));

    ui::information(QStringLiteral("数据保存成功！"), QStringLiteral("提示")); // needs no script
    EXPECT_TRUE(ui::askYesNo(QStringLiteral("是否删除？")));
    ui::FileDialog request;
    request.mode = ui::FileDialog::Mode::Save;
    request.filter = QStringLiteral("数据文件(*.JYK)|*.JYK");
    request.defaultSuffix = QStringLiteral("JYK");
    request.proposedName = QStringLiteral("张三");
    EXPECT_EQ(ui::fileDialog(request), QStringLiteral("/tmp/x.JYK"));
    EXPECT_EQ(ui::fileDialog(request), std::nullopt);
    EXPECT_EQ(ui::inputBox(QStringLiteral("名称："), QStringLiteral("保存方案"), QStringLiteral("新方案")),
              QStringLiteral("方案一"));

    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("数据保存成功！"), QStringLiteral("是否删除？")}));
    const auto& calls = ui.calls();
    // Five calls for four scripted answers, because the plain information is recorded too. The
    // indexes below follow the order of the calls: information, question, two file dialogs, input
    // box.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].title, QStringLiteral("提示"));
    EXPECT_EQ(calls[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(calls[2].kind, ScriptedUi::Call::Kind::File);
    EXPECT_EQ(calls[2].file.mode, ui::FileDialog::Mode::Save);
    EXPECT_EQ(calls[2].file.filter, request.filter);
    EXPECT_EQ(calls[2].file.defaultSuffix, QStringLiteral("JYK"));
    EXPECT_EQ(calls[2].file.proposedName, QStringLiteral("张三"));
    EXPECT_EQ(calls[4].kind, ScriptedUi::Call::Kind::Input);
    EXPECT_EQ(calls[4].text, QStringLiteral("名称："));
    EXPECT_EQ(calls[4].title, QStringLiteral("保存方案"));
    EXPECT_EQ(calls[4].defaultText, QStringLiteral("新方案"));
}

TEST(ScriptedUi, hands_the_real_dialog_to_the_script)
{
    ScriptedUi ui;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("用户管理"));
    auto* user = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    // The layout installs itself on the dialog, which owns it from then on and returns it from
    // layout().
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(user);
    dialog.layout()->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    bool shownForScript = false;
    // The function runs inside runDialog while the dialog is visible. Clicking the button accepts
    // and hides the dialog, and the result returned here becomes the result of runDialog.
    ui.expectDialog([&](QDialog& d) {
        shownForScript = d.isVisible();
        user->setText(QStringLiteral("ADMIN"));
        ok->click();
        return d.result();
    });
    EXPECT_EQ(ui::runDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(shownForScript);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(user->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("用户管理"));
}

TEST(ScriptedUi, fails_the_test_on_what_was_not_scripted)
{
    QDialog dialog;
    const struct
    {
        // Every case creates its ScriptedUi inside the function, so the object's end, with its
        // check for unused answers, also falls within the observed stretch.
        std::function<void()> run;
        const char* failure;
    } cases[] = {
        {[] {
             ScriptedUi ui;
             EXPECT_FALSE(ui::askYesNo(QStringLiteral("是否退出？")));
         },
         "unexpected question \"是否退出？\""},
        {[] {
             ScriptedUi ui;
             ui.expectMessage(ui::Button::Yes); // not a button of an OK/Cancel box: left for the next
             // The waiting Yes does not fit this box, so the question fails and counts as refused.
             // The answer stays in the script and serves the askYesNo that follows.
             EXPECT_FALSE(ui::askOkCancel(QStringLiteral("继续吗？")));
             EXPECT_TRUE(ui::askYesNo(QString()));
         },
         "unexpected question \"继续吗？\""},
        {[] {
             ScriptedUi ui;
             EXPECT_EQ(ui::fileDialog({}), std::nullopt);
         },
         "unexpected file dialog"},
        {[] {
             ScriptedUi ui;
             EXPECT_EQ(ui::inputBox(QStringLiteral("名称：")), std::nullopt);
         },
         "unexpected input box \"名称：\""},
        {[&dialog] {
             ScriptedUi ui;
             EXPECT_EQ(ui::runDialog(dialog), QDialog::Rejected);
         },
         "unexpected dialog"},
        {[] {
             ScriptedUi ui;
             // Nothing asks for the file, so the failure comes when ui goes out of scope.
             ui.expectFile(QStringLiteral("/tmp/a.JYK"));
         },
         "scripted file dialog answer(s) were not used"},
    };
    // The macro wants exactly one non-fatal failure containing the given text. The expectations
    // inside the cases must therefore hold themselves, or there would be a second one.
    for (const auto& c : cases)
        EXPECT_NONFATAL_FAILURE(c.run(), c.failure);
}
