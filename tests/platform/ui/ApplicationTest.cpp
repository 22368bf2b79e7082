/*
 * Tests the application object from three sides: errors thrown in event handlers, the end of the
 * process, and the Chinese texts and password stars it installs. Handler errors are provoked by
 * mouse events sent through Application::deliver and observed in a ScriptedUi. The end of the
 * process cannot be seen from inside, so a separate probe program is run against a database
 * prepared here.
 */
#include "ui/Application.h"

#include "db/DbError.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStyle>

using namespace zcps;

namespace {

// A click as the event loop delivers it, through the application's guard.
void click(QPushButton& button)
{
    // The point has to lie inside the button, because a release outside it does not count as a
    // click.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    ui::Application::deliver(&button, &press);
    // QPushButton emits clicked on the release, so a throwing handler runs inside this second
    // call.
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
        // Only the first click throws; the second one shows that the button still works
        // afterwards.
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
    // Still one message: the second click reported nothing.
    EXPECT_EQ(ui.calls().size(), 1u);
}

// A program that ends after a login must end cleanly: its session's connection is closed while
// the application object still lives, not by a static destructor after Qt's SQL module has gone.
class ProgramExitTest : public test::EngineTest
{
};

TEST_P(ProgramExitTest, a_run_that_ends_with_an_open_connection_exits_cleanly)
{
    auto db = test::TestDatabase::withSchema(engine());
    QProcess probe;
    probe.start(QStringLiteral(ZCPS_EXIT_PROBE), {db->dataSource(), db->dbName()});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // A crash and an error code are checked apart, since the exit code means nothing after a
    // crash. The probe returns 3 when it cannot open the database.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}

ZCPS_ON_BOTH_ENGINES(ProgramExitTest);

TEST(Application, standard_buttons_and_dialogs_speak_chinese)
{
    // Translations go in before the button box is built, because it looks up its texts then.
    ASSERT_TRUE(ui::Application::installQtTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_TRUE(
        QCoreApplication::translate("QFileDialog", "Look in:").startsWith(QStringLiteral("查找范围")));
}

TEST(Application, password_boxes_show_a_star_for_each_character)
{
    ui::Application::installPasswordStars();
    QLineEdit box;
    box.setEchoMode(QLineEdit::Password);
    EXPECT_EQ(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), '*');
}
