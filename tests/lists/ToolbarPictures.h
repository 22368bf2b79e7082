/*
 * Walks the buttons of a toolbar and compares their rendered icons pixel by pixel, so two actions
 * that share one picture fail even when their icon objects differ.
 */
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

namespace zcps::lists::test {

// Every button of the toolbar shows a picture of its own with its caption beside or under it.
inline void expectOwnPictures(QToolBar& toolbar)
{
    EXPECT_TRUE(toolbar.toolButtonStyle() == Qt::ToolButtonTextUnderIcon ||
                toolbar.toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    QList<QImage> seen;
    for (QAction* action : toolbar.actions()) {
        auto* button = qobject_cast<QToolButton*>(toolbar.widgetForAction(action));
        if (action->isSeparator() || !button)
            continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(button->text().trimmed().isEmpty());
        EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        const QImage picture = button->icon().pixmap(QSize(24, 24)).toImage();
        // A fatal check returns from this helper only: the calling test runs on, with the later
        // buttons unchecked.
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(seen.contains(picture)) << "drawn like another button";
        seen << picture;
    }
    // Repeated pictures are added too, so this counts buttons; separators and other widgets do not
    // help to reach five.
    EXPECT_GE(seen.size(), 5);
}

} // namespace zcps::lists::test
