#include "startup/Frm_Process.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

using zcps::startup::Frm_Process;

// As a long job uses it: its own instance, shown modelessly, its text, steps and caption set.
TEST(Frm_Process, shows_a_jobs_text_and_steps_on_top_of_the_screen_centre)
{
    Frm_Process box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("正在处理中.............."));
    EXPECT_EQ(box.Probar->minimum(), 0);
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint centre = box.screen()->availableGeometry().center();
    EXPECT_LE((box.frameGeometry().center() - centre).manhattanLength(), 2);

    box.Label1->setText(QStringLiteral("正在生成评号，请稍后．．．"));
    box.SetMaxValue(3);
    box.SetValue(0);
    box.setWindowTitle(QStringLiteral("评号生成"));
    for (int step = 1; step <= 3; ++step) {
        box.SetValue(step);
        EXPECT_EQ(box.Probar->value(), step);
    }
    EXPECT_EQ(box.Probar->maximum(), 3);
    EXPECT_TRUE(box.Label1->isVisible());
    // The whole text reads on the box.
    EXPECT_GE(box.Label1->width(), box.Label1->sizeHint().width());

    // A second job's box runs beside it on its own numbers.
    Frm_Process second;
    second.show();
    second.SetMaxValue(10);
    second.SetValue(7);
    EXPECT_EQ(box.Probar->value(), 3);
    EXPECT_EQ(box.Probar->maximum(), 3);
    EXPECT_EQ(second.Probar->value(), 7);
}
