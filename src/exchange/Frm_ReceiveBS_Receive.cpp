/*
 * Shows the last step of the receive and runs it on request. The toolbar keys lead either to
 * receive() or back to the WebReceiveRun, which supplies the session and the source connection and
 * switches between the pages. uPersType has to be set from outside before "Run", because nothing
 * in this class fills it.
 */
#include "exchange/Frm_ReceiveBS_Receive.h"

#include "app/Session.h"
#include "exchange/Cls_ReceiveBS.h"
#include "exchange/WebReceiveRun.h"
#include "ui/BusyCursor.h"
#include "ui/Ui.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::exchange {

// Created without a parent, so no other widget deletes it. The page keeps a reference to the run,
// which therefore has to outlive it.
Frm_ReceiveBS_Receive::Frm_ReceiveBS_Receive(WebReceiveRun& run) : QWidget(nullptr, Qt::Window), m_run(run)
{
    setObjectName(QStringLiteral("Frm_ReceiveBS_Receive"));
    setWindowTitle(QStringLiteral("数据导入"));

    Label1 = new QLabel(QStringLiteral("一切准备完毕，请准备接收数据。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblPercent = new QLabel(this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    Probar = new QProgressBar(this);
    Probar->setObjectName(QStringLiteral("Probar"));
    Probar->setTextVisible(false);
    Probar->hide();
    Toolbar1 = makeKeyedToolbar(this, "Toolbar1",
                                {{QStringLiteral("Previous"), QStringLiteral("上一步")},
                                 {QStringLiteral("Cancel"), QStringLiteral("取 消")},
                                 {QStringLiteral("Run"), QStringLiteral("接  收")}},
                                [this](const QString& key) { Toolbar1_ButtonClick(key); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblPercent);
    layout->addWidget(Probar);
    layout->addStretch(1);
    layout->addWidget(Toolbar1, 0, Qt::AlignRight);
    resize(460, 200);
}

void Frm_ReceiveBS_Receive::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Run")) {
        receive();
    } else if (key == QLatin1String("Previous")) {
        // hide() sends no close event, so going back does not cancel the run.
        hide();
        m_run.backToSelUnit();
    } else if (key == QLatin1String("Cancel")) {
        m_run.cancel();
    }
}

// Each call builds a new engine, so a repeated run carries over nothing from the engine before.
// The engine reports through this page's bar and labels.
void Frm_ReceiveBS_Receive::receive()
{
    Probar->show();
    // Stays false when the run has no source connection, so that case ends in the failure message
    // as well.
    bool ok = false;
    {
        // The inner block ends the busy cursor before the message box appears.
        ui::BusyCursor busy;
        Cls_ReceiveBS engine(m_run.session());
        engine.UProBar = Probar;
        engine.UTableNameLabel = Label1;
        engine.UPercentLabel = lblPercent;
        if (db::Connection* source = m_run.source())
            ok = engine.ReceiveData(*source, uPersType);
    }
    if (ok)
        ui::message(QStringLiteral("数据接收成功！"), QStringLiteral("数据接收"), ui::Icon::Information);
    else
        ui::message(QStringLiteral("数据接收失败！"), QStringLiteral("数据接收"), ui::Icon::Critical);
    Probar->hide();
}

void Frm_ReceiveBS_Receive::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The window still counts as visible while the user closes it, so that cancels the run. A
    // close() on a page already hidden does not.
    if (isVisible())
        m_run.cancel();
}

} // namespace zcps::exchange
