#include "panel/Frm_SetSysInfo.h"

#include "app/Session.h"
#include "panel/CodeListDecoder.h"
#include "panel/PanelListView.h"
#include "ui/Ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zcps::panel {

Frm_SetSysInfo::Frm_SetSysInfo(Session& session, const EvaluationKind& kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_panels(session.MainConnection, kind),
      m_current(session.MainConnection, kind)
{
    setObjectName(kind.windowName(QStringLiteral("SetSysInfo")));
    setWindowTitle(QStringLiteral("当前评议信息设置"));

    Frame2 = new QGroupBox(QStringLiteral("设  置"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Lvw = makePanelList(Frame2, "Lvw", kind.currentListColumns);
    auto* listBox = new QVBoxLayout(Frame2);
    listBox->addWidget(Lvw);
    SupBtnSave = new QPushButton(QStringLiteral("保存"), this);
    SupBtnSave->setObjectName(QStringLiteral("SupBtnSave"));
    SupBtnReturn = new QPushButton(QStringLiteral("返回"), this);
    SupBtnReturn->setObjectName(QStringLiteral("SupBtnReturn"));
    for (QPushButton* button : {SupBtnSave, SupBtnReturn})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SupBtnSave);
    buttons->addWidget(SupBtnReturn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttons);
    resize(600, 380);

    connect(SupBtnSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtnSave_Click(); }); });
    connect(SupBtnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_SetSysInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_SetSysInfo::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const CodeListDecoder codes(m_session.MainConnection, m_kind.codeSet);
    Lvw->clear();
    for (const Panel& panel : m_panels.panels(m_kind.currentListOrder)) {
        QStringList texts{panel.year, codes.text(panel.codes)};
        if (m_kind.currentListColumns.size() > 2)
            texts << panel.name;
        addPanelItem(Lvw, panel.id, texts);
    }
    if (const std::optional<int> current = m_current.currentOrClear())
        selectPanel(Lvw, *current);
}

void Frm_SetSysInfo::SupBtnSave_Click()
{
    const std::optional<int> panel = selectedPanel(Lvw);
    if (!panel) {
        ui::message(QStringLiteral("请选择当前评审议题！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    try {
        m_current.setCurrent(*panel);
    } catch (...) {
        ui::message(errorText(std::current_exception()));
        return;
    }
    ui::message(QStringLiteral("设置成功！"), QStringLiteral("提示"), ui::Icon::Information);
    accept();
}

} // namespace zcps::panel
