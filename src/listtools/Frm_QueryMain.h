#pragma once

#include "db/BoundQuery.h"

#include <optional>
#include <QDialog>

class QGroupBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}

namespace zcps::listtools {

class Frm_QueryItem;

// The saved query schemes of one person type: run, create, edit or delete one.
class Frm_QueryMain : public QDialog
{
    Q_OBJECT
public:
    struct Outcome
    {
        QString name;
        db::BoundQuery query;
    };

    explicit Frm_QueryMain(Session& session, QWidget* parent = nullptr);

    QString UTypeid;   // set by the opener before the list is shown
    QString UCurState; // "Exec", "Create" or "Edit": the last command

    QWidget* CoolBar1 = nullptr;
    QToolBar* Toolbar = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* LvwQuery = nullptr;

    // The scheme the user ran, once the list has closed on a run.
    [[nodiscard]] const std::optional<Outcome>& outcome() const { return m_outcome; }

    void LoadSchemeList();
    // The toolbar's commands by their keys: "Run", "Create", "Edit", "Del", "Exit".
    void runCommand(const QString& key);
    [[nodiscard]] QTreeWidgetItem* findScheme(const QString& mainId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupSchemeList();
    void run();
    void create();
    void edit();
    void remove();
    // Shows the editor; true when it executed its query, which ends the list.
    bool runEditor(Frm_QueryItem& editor);
    // The selected scheme's id, empty when none is selected.
    [[nodiscard]] QString selectedId() const;

    Session& m_session;
    std::optional<Outcome> m_outcome;
    bool m_loaded = false;
};

} // namespace zcps::listtools
