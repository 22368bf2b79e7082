#include "ui/Application.h"

#include "db/DbError.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zcps;

namespace {

// A click as the event loop delivers it, through the application's guard.
void click(QPushButton& button)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    ui::Application::deliver(&button, &press);
    ui::Application::deliver(&button, &release);
}

} // namespace

TEST(Application, reports_an_exception_from_a_handler_and_keeps_running)
{
    test::ScriptedUi ui;
    QPushButton button(QStringLiteral("登　录"));
    button.resize(80, 30);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] {
        if (++clicks == 1)
            throw db::DbError(QStringLiteral("1"), QStringLiteral("no such table: SysUserID"),
                              QStringLiteral("读取账号"));
    });

    EXPECT_NO_THROW(click(button));
    ASSERT_EQ(ui.messageTexts(), QStringList{QStringLiteral("1\nno such table: SysUserID")});
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);

    click(button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui.calls().size(), 1u);
}
