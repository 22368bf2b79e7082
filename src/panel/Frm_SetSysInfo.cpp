/*
 * Lists the panels and records the selected one as the current panel. The list is built once, on
 * first show, with the stored current panel selected; the save passes the selected row's id to the
 * store and closes the dialog only if that succeeds.
 */
#include "panel/Frm_SetSysInfo.h"

#include "app/Session.h"
#include "panel/CodeListDecoder.h"
#include "panel/PanelListView.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace zcps::panel {

Frm_SetSysInfo::Frm_SetSysInfo(Session& session, const EvaluationKind& kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind), m_panels(session.MainConnection, kind),
      m_current(session.MainConnection, kind)
{
    setObjectName(kind.windowName(QStringLiteral("SetSysInfo")));
    setWindowTitle(QStringLiteral("当前评议信息设置"));

    Lvw = makePanelList(this, "Lvw", kind.currentListColumns);
    const ui::SettingsDialogParts parts = ui::layOutSettingsDialog(this, "Frame2", Lvw);
    Frame2 = parts.frame;
    SupBtnSave = parts.save;
    SupBtnReturn = parts.giveUp;
    resize(600, 380);

    connect(SupBtnSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtnSave_Click(); }); });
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
        // The texts must match the headings given to the list: two headings show year and codes, a
        // third adds the panel name.
        QStringList texts{panel.year, codes.text(panel.codes)};
        if (m_kind.currentListColumns.size() > 2)
            texts << panel.name;
        addPanelItem(Lvw, panel.id, texts);
    }
    // Comes after the loop because the row has to exist to be selected.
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
    // Reached only on success; a missing selection or a store error returns earlier and keeps the
    // dialog open.
    accept();
}

} // namespace zcps::panel
