/*
 * Builds a tree icon whose picture changes with selection, drawn from the application style's
 * standard images, so a QApplication must exist first.
 */
#include "startup/CodeIcons.h"

#include <QApplication>
#include <QStyle>

namespace zcps::startup {

namespace {

QIcon standardImage(int number)
{
    QStyle* style = QApplication::style();
    switch (number) {
    case 1:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    case 2:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 3:
        return style->standardIcon(QStyle::SP_DirIcon);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

QIcon codeImage(int normal, int selected)
{
    QIcon icon;
    // Both sizes are stored so that a 32-pixel view need not enlarge the 16-pixel picture.
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        icon.addPixmap(standardImage(normal).pixmap(size), QIcon::Normal);
        icon.addPixmap(standardImage(selected).pixmap(size), QIcon::Selected);
    }
    return icon;
}

} // namespace zcps::startup
