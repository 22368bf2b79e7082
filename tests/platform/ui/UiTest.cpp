/*
 * Tests the helpers around message boxes and file dialogs: error texts, filter conversion,
 * exception reports and the short question functions. The text helpers are compared directly with
 * expected strings. The others run against a ScriptedUi, whose recorded calls show which title,
 * buttons, icon and folder a request really carried, and one test puts in a service that throws.
 */
#include "ui/Ui.h"

#include "db/DbError.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace zcps;
using zcps::test::ScriptedUi;

TEST(ErrorLayouts, put_labels_and_lines_exactly)
{
    EXPECT_EQ(ui::errorWithLabels(QStringLiteral("Access数据库连接失败！"), QStringLiteral("3044"),
                                  QStringLiteral("路径无效")),
              QStringLiteral("Access数据库连接失败！\n错误号：3044\n错误描述：路径无效"));
    // The labels stay even with nothing after them.
    EXPECT_EQ(ui::errorWithLabels(QStringLiteral("在【SysUserID】表中缺少登录信息！"), {}, {}),
              QStringLiteral("在【SysUserID】表中缺少登录信息！\n错误号：\n错误描述："));
    // The short layout has no labels, just the number and the text on two lines.
    EXPECT_EQ(ui::errorNumberAndText(QStringLiteral("-2147217900"), QStringLiteral("语法错误")),
              QStringLiteral("-2147217900\n语法错误"));
}

TEST(QtFileFilter, converts_the_windows_pairs)
{
    const struct
    {
        // Input is a chain of description|pattern pairs, output one entry per pair joined by ";;".
        // A pattern in brackets at the end of the description is replaced by the real one, and
        // semicolons become spaces. Brackets without a pattern, as in "报表(2007版)", stay. An empty
        // pattern becomes "*", and a closing "|" adds no entry.
        QString windows;
        QString qt;
    } cases[] = {
        {QStringLiteral("Word文件(*.doc)|*.doc|所有文件(*.*)|*.*"),
         QStringLiteral("Word文件 (*.doc);;所有文件 (*.*)")},
        {QStringLiteral("数据文件|*.JYK"), QStringLiteral("数据文件 (*.JYK)")},
        {QStringLiteral("图片 (*.jpg;*.bmp)|*.jpg;*.bmp"), QStringLiteral("图片 (*.jpg *.bmp)")},
        // The pattern after "|" counts, not the one the description shows.
        {QStringLiteral("Excel文件(*.xls)|*.xlsx"), QStringLiteral("Excel文件 (*.xlsx)")},
        {QStringLiteral("报表(2007版)|*.sheet.json"), QStringLiteral("报表(2007版) (*.sheet.json)")},
        {QStringLiteral("全部|"), QStringLiteral("全部 (*)")},
        {QStringLiteral("数据文件|*.mdb|"), QStringLiteral("数据文件 (*.mdb)")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::qtFileFilter(c.windows), c.qt) << c.windows.toStdString();
}

TEST(ReportException, shows_number_and_text_under_the_error_title)
{
    const struct
    {
        // An exception_ptr lets one table hold different thrown types. A DbError shows its own
        // number, another std::exception shows 0 with its text, and a thrown int, which has no
        // text, shows 0 with a fixed one.
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {std::make_exception_ptr(
             db::DbError(QStringLiteral("42P01"), QStringLiteral("表不存在"), QStringLiteral("读取账号"))),
         QStringLiteral("42P01\n表不存在")},
        {std::make_exception_ptr(std::runtime_error("文件已损坏")), QStringLiteral("0\n文件已损坏")},
        {std::make_exception_ptr(42), QStringLiteral("0\n未知错误")},
    };
    for (const auto& c : cases) {
        // A new script per case keeps the count at one call.
        ScriptedUi ui;
        ui::reportException(c.error);
        ASSERT_EQ(ui.calls().size(), 1u);
        const auto shown = ui.lastMessage();
        EXPECT_EQ(shown.title, QStringLiteral("错误提示"));
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.icon, ui::Icon::Critical);
        EXPECT_EQ(shown.buttons, ui::Buttons::Ok);
    }

    ScriptedUi ui;
    // A null pointer means there is no error, so no box appears.
    ui::reportException(nullptr);
    EXPECT_TRUE(ui.calls().empty());
}

TEST(ReportException, never_throws_even_when_showing_fails)
{
    // Only message() throws; the other overrides are there to complete the interface.
    struct BrokenUi : ui::Service
    {
        ui::Button message(const ui::Message&) override { throw std::runtime_error("no screen"); }
        std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
        {
            return {};
        }
        ui::FileChoice fileDialog(const ui::FileDialog&) override { return {}; }
        int runDialog(QDialog&) override { return 0; }
    } broken;
    ui::setService(&broken);
    EXPECT_NO_THROW(ui::reportException(std::make_exception_ptr(std::runtime_error("x"))));
    // broken is a local object, so it is taken out before it goes out of scope and leaves a
    // dangling pointer behind.
    ui::setService(nullptr);
}

TEST(Shorthands, ask_with_the_buttons_and_default_they_name)
{
    ScriptedUi ui;
    // The answers are consumed in order: No for the first question, Ok for the second.
    ui.expectMessage(ui::Button::No);
    ui.expectMessage(ui::Button::Ok);
    EXPECT_FALSE(ui::askYesNo(QStringLiteral("是否删除？"), QStringLiteral("提示"), ui::Icon::Question,
                              ui::Button::No));
    EXPECT_TRUE(ui::askOkCancel(QStringLiteral("继续吗？")));
    ui::information(QStringLiteral("数据保存成功！"), QStringLiteral("提示"));

    const auto& calls = ui.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(calls[0].defaultButton, ui::Button::No);
    EXPECT_EQ(calls[1].buttons, ui::Buttons::OkCancel);
    // The call named neither a default button nor a title, so Ok and an empty title are what the
    // function fills in.
    EXPECT_EQ(calls[1].defaultButton, ui::Button::Ok);
    EXPECT_EQ(calls[1].title, QString());
    EXPECT_EQ(calls[2].icon, ui::Icon::Information);
    EXPECT_EQ(calls[2].title, QStringLiteral("提示"));
}

TEST(FileDialogs, start_in_the_program_folder_unless_told_otherwise)
{
    test::ScriptedUi ui;
    ui::FileDialog dialog;
    dialog.proposedName = QStringLiteral("一览表");
    // The dialog is cancelled both times, since only the recorded request matters.
    ui.expectFile(std::nullopt);
    (void)ui::fileDialog(dialog);
    dialog.folder = QStringLiteral("/tmp");
    ui.expectFile(std::nullopt);
    (void)ui::fileDialog(dialog);
    const auto calls = ui.callsOf(test::ScriptedUi::Call::Kind::File);
    ASSERT_EQ(calls.size(), 2u);
    // The first request left its folder unset and was recorded with the program folder; a folder
    // set by the caller is kept.
    EXPECT_EQ(calls[0].file.folder, test::programFolder());
    EXPECT_EQ(calls[1].file.folder, QStringLiteral("/tmp"));
}
