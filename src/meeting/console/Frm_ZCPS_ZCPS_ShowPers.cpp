/*
 * Lists the judge accounts of one panel in one of three views and, where the state button is
 * visible, releases the selected account's login. The caller constructs the dialog, sets SenateId
 * and ShowModel, then shows it; the first show event loads the list. Each row carries its
 * account's key as item data, which the release reads back before the list is loaded again.
 */
#include "meeting/console/Frm_ZCPS_ZCPS_ShowPers.h"

#include "app/Session.h"
#include "meeting/console/VoterStatus.h"
#include "ui/Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::meeting {

namespace {
// A row's key: this letter followed by the account's password.
const QLatin1Char kKeyPrefix('P');
} // namespace

// Nothing is loaded here, because the panel and the view are set only after construction.
Frm_ZCPS_ZCPS_ShowPers::Frm_ZCPS_ZCPS_ShowPers(Session& session, const panel::EvaluationKind& kind,
                                               QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind)
{
    setObjectName(kind.statusListName);
    setWindowTitle(QStringLiteral("人员列表"));
    Lvw = new QTreeWidget(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setHeaderLabels({QStringLiteral("状态"), QStringLiteral("用户名")});
    Lvw->header()->resizeSection(0, 220);
    bt_state = new QPushButton(QStringLiteral("更改状态"), this);
    bt_state->setObjectName(kind.isTitle() ? QStringLiteral("bt_state") : QStringLiteral("bt1"));
    SuperBtn1 = new QPushButton(kind.isTitle() ? QStringLiteral("退  出") : QStringLiteral("退   出"), this);
    SuperBtn1->setObjectName(kind.isTitle() ? QStringLiteral("SuperBtn1") : QStringLiteral("SB_exit"));
    // In a dialog, Enter presses an auto-default button; turning this off keeps a stray Enter in
    // the list from releasing the selected login.
    for (QPushButton* button : {bt_state, SuperBtn1})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_state);
    buttons->addWidget(SuperBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lvw, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(bt_state, &QPushButton::clicked, this, [this] { ui::guarded([this] { bt_state_Click(); }); });
    connect(SuperBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void Frm_ZCPS_ZCPS_ShowPers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, and the flag limits the automatic load to the
    // first. It is set before loading, so a load that fails is not repeated by a later show event.
    if (m_loaded)
        return;
    m_loaded = true;
    ui::guarded([this] { LoadMemberList(); });
}

void Frm_ZCPS_ZCPS_ShowPers::LoadMemberList()
{
    Lvw->clear();
    bt_state->setVisible(ShowModel != int(VoterStatus::View::Voted) &&
                         ShowModel != int(VoterStatus::View::NotVoted));
    const QStringList labels{m_kind.votedLabel, QStringLiteral("未投票人员"), QStringLiteral("在线人员")};
    // A view outside 1 to 3 gets an empty label rather than an index outside the list; view 2
    // takes index 1.
    const QString label = ShowModel >= 1 && ShowModel <= 3 ? labels.at(ShowModel - 1) : QString();
    const VoterStatus status(m_session.MainConnection, m_kind);
    for (const VoterStatus::Account& account : status.accounts(SenateId, ShowModel)) {
        auto* item =
            new QTreeWidgetItem(Lvw, {label + QStringLiteral("Pass:") + account.password, account.username});
        item->setData(0, Qt::UserRole, QString(kKeyPrefix + account.password));
    }
}

void Frm_ZCPS_ZCPS_ShowPers::bt_state_Click()
{
    const QTreeWidgetItem* item = Lvw->currentItem();
    // An item can be current without being selected, for instance after a Ctrl+click that
    // deselects it, so both are required before anything is released.
    if (!item || !item->isSelected())
        return;
    // The key comes from the item data because the visible text has the view's label in front.
    // Dropping the first character removes the prefix: "P12" gives "12".
    const QString password = item->data(0, Qt::UserRole).toString().mid(1);
    VoterStatus(m_session.MainConnection, m_kind).release(SenateId, password, item->text(1));
    // Reloading clears the tree and deletes the item, so nothing may use it after this call. If
    // the release throws, the reload is skipped and the list stays as it was.
    LoadMemberList();
}

} // namespace zcps::meeting
