/*
 * Steers the wizard's pages and holds the source file they share. A first page is attached from
 * outside or made here, and m_ownsWelcome records which, since only a page made here may be
 * deleted here. The later pages are created on first use and then kept, so going back finds them
 * as they were left. The run ends through cancel() or through the loss of the first page; both use
 * deleteLater(), and the destructor then releases the pages before the file.
 */
#include "exchange/WebReceiveRun.h"

#include "exchange/ExchangeDatabase.h"
#include "exchange/Frm_ReceiveBS_Receive.h"
#include "exchange/Frm_ReceiveBS_SelUnit.h"
#include "exchange/Frm_ReceiveBS_Welcome.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QToolBar>

namespace zcps::exchange {

WebReceiveRun::WebReceiveRun(Session& session) : m_session(session) {}

WebReceiveRun::~WebReceiveRun()
{
    // Set before any page is deleted, so that a welcomeDestroyed() call arriving meanwhile returns
    // at once.
    m_ending = true;
    m_selUnit.reset();
    m_receive.reset();
    if (m_ownsWelcome && m_welcome)
        delete m_welcome.data();
    // Last, so that the connection outlives the pages that may still refer to it.
    closeSource();
}

db::Connection& WebReceiveRun::openSource(const QString& path)
{
    // The old file is closed even if the new one then fails to open; source() returns nullptr in
    // that case.
    closeSource();
    m_source = std::make_unique<ExchangeDatabase>(path);
    return m_source->connection();
}

void WebReceiveRun::closeSource()
{
    if (m_source) {
        m_source->close();
        m_source.reset();
    }
}

db::Connection* WebReceiveRun::source()
{
    return m_source ? &m_source->connection() : nullptr;
}

QString WebReceiveRun::sourcePath() const
{
    return m_source ? m_source->path() : QString();
}

Frm_ReceiveBS_Welcome* WebReceiveRun::welcome() const
{
    return m_welcome.data();
}

void WebReceiveRun::attachWelcome(Frm_ReceiveBS_Welcome* page)
{
    m_welcome = page;
}

void WebReceiveRun::welcomeDestroyed(Frm_ReceiveBS_Welcome* page)
{
    // A report about a page that is no longer the current one must not end the run.
    if (m_ending || m_welcome != page)
        return;
    m_welcome = nullptr;
    m_ownsWelcome = false;
    // Released by its opener while no later page is on screen: the run is over.
    const bool laterPageShown =
        (m_selUnit && m_selUnit->isVisible()) || (m_receive && m_receive->isVisible());
    if (!laterPageShown)
        deleteLater();
}

void WebReceiveRun::showSelUnit(const WelcomeState& state, const QString& persType,
                                const QString& relationTable)
{
    // Kept here because the first page may be gone by the time showWelcome() has to rebuild it.
    m_welcomeState = state;
    if (!m_selUnit) {
        m_selUnit = std::make_unique<Frm_ReceiveBS_SelUnit>(*this);
        ui::centreWhenShown(m_selUnit.get());
    }
    // Called on each visit, since the type or the file may have changed while the page was kept.
    m_selUnit->prepare(persType, relationTable, sourcePath());
    m_selUnit->show();
}

void WebReceiveRun::showWelcome()
{
    if (!m_welcome) {
        m_welcome = new Frm_ReceiveBS_Welcome(*this, m_welcomeState);
        m_ownsWelcome = true;
    }
    m_welcome->show();
}

void WebReceiveRun::backToSelUnit()
{
    if (m_selUnit)
        m_selUnit->show();
}

void WebReceiveRun::showReceive(const QString& persType)
{
    if (!m_receive) {
        m_receive = std::make_unique<Frm_ReceiveBS_Receive>(*this);
        ui::centreWhenShown(m_receive.get());
    }
    m_receive->uPersType = persType;
    m_receive->show();
}

void WebReceiveRun::cancel()
{
    // Hiding or rejecting a page below may lead back here; the second call must do nothing.
    if (m_ending)
        return;
    m_ending = true;
    closeSource();
    if (m_selUnit)
        m_selUnit->hide();
    if (m_receive)
        m_receive->hide();
    if (m_welcome && !m_ownsWelcome)
        m_welcome->reject(); // the opener's page ends its modal loop and is released there
    else if (m_welcome)
        m_welcome->hide();
    // Deferred because the call may come from a button on one of the pages; deleting at once would
    // destroy the page while its handler is still running.
    deleteLater();
}

QToolBar* makeKeyedToolbar(QWidget* parent, const char* name,
                           const std::vector<std::pair<QString, QString>>& keysAndCaptions,
                           const std::function<void(const QString&)>& click)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : keysAndCaptions) {
        QAction* button = bar->addAction(caption);
        button->setObjectName(QLatin1String(name) + QLatin1Char('_') + key);
        button->setData(key);
        // The callback and key are copied into the handler, as the references end with this
        // function. With the parent as context, the connection ends when the parent is destroyed.
        QObject::connect(button, &QAction::triggered, parent,
                         [click, key = key] { ui::guarded([&] { click(key); }); });
    }
    return bar;
}

} // namespace zcps::exchange
