#pragma once

#include "exchange/UnitRelationStore.h"

#include <memory>
#include <QSet>
#include <QWidget>

class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps::lists {
class UnitTreeLoader;
}

namespace zcps::exchange {

class WebReceiveRun;

// Page 2 of the web-side receive wizard, "指定单位对应关系": maps the file's units to units of this
// installation in the type's unit relation table. Modeless; owned by its run.
class Frm_ReceiveBS_SelUnit : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_ReceiveBS_SelUnit(WebReceiveRun& run);
    ~Frm_ReceiveBS_SelUnit() override;

    QString uPersType;
    QString uUnitRelationTable;

    QTreeWidget* Lvw1 = nullptr; // source units without a relation
    QTreeWidget* Tv = nullptr;   // destination units
    QTreeWidget* Lvw2 = nullptr; // relations
    QToolBar* Toolbar1 = nullptr;
    QMenu* mnu01 = nullptr;

    // Sets the members page 1 hands over; reloads the tree and lists when they or the file differ
    // from what the page shows.
    void prepare(const QString& persType, const QString& relationTable, const QString& sourcePath);

    // "Previous", "Next", "ZDDY", "DelDY", "Cancel".
    void Toolbar1_ButtonClick(const QString& key);
    void mnu_DelAllRelation_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void LoadDestinationUnits();
    void LoadUnitRelations();
    void LoadSourceUnits();
    void addRelation();
    void deleteCurrentRelation();
    void addSourceItem(const QString& code, const QString& name);
    void addRelationItem(const UnitRelation& relation);
    [[nodiscard]] UnitRelationStore store() const;

    WebReceiveRun& m_run;
    std::unique_ptr<lists::UnitTreeLoader> m_units;
    QSet<QString> RelatedSourceCodes; // codeKey of every related source unit
    QList<SourceUnit> m_fileUnits;    // the file's units with merit persons
    bool m_loaded = false;
    QString m_loadedKey; // type, table and file the page shows
};

} // namespace zcps::exchange
