/*
 * Builds its menus from the units table and puts one question between a close request and the end
 * of the program.
 */
#include "shell/Frm_Hzb_Main.h"

#include "ui/Ui.h"

#include <QCloseEvent>
#include <QLabel>

namespace zcps::shell {

Frm_Hzb_Main::Frm_Hzb_Main(Session& session, QWidget* parent)
    : OfficeMainWindow(session, MenuCommandTable::units(), parent)
{
    StatusPanel1->setToolTip(table().caption);
}

void Frm_Hzb_Main::closeEvent(QCloseEvent* event)
{
    // Any answer but OK keeps the window open.
    if (!ui::askOkCancel(QStringLiteral("真得要退出系统吗？"), QStringLiteral("退出"))) {
        event->ignore();
        return;
    }
    event->accept();
    ui::quitProgram();
}

} // namespace zcps::shell
