#pragma once

#include "db/BoundQuery.h"
#include "listtools/query/ConditionRow.h"
#include "listtools/query/FieldCatalog.h"
#include "listtools/query/QueryLanguage.h"
#include "listtools/QuerySchemeStore.h"

#include <optional>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}
namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::listtools {

// The scheme editor: condition rows in a grid (a field from the field tree, an operator, a value
// typed or picked from the code tree), the logic expression over the row numbers, and the
// commands check, execute, save and return.
class Frm_QueryItem : public QDialog
{
    Q_OBJECT
public:
    // Grid columns (the grid counts from 1).
    enum Column
    {
        ColId = 1,
        ColFieldDes,
        ColOperation,
        ColViewValue,
        ColTableName,
        ColFieldName,
        ColFieldValue,
        ColFieldType,
        ColFieldCode,
        ColPersonType,
        ColumnCount = ColPersonType
    };
    static constexpr int KeyRole = Qt::UserRole;     // tree node key
    static constexpr int TagRole = Qt::UserRole + 1; // field tree: type ":" code set

    explicit Frm_QueryItem(Session& session, QWidget* parent = nullptr);

    QString UMainID; // the scheme's id: given for an edit, allocated by the first save of a new one
    QString UTypeid;
    QString UState; // "1" new scheme, "2" edit
    QString UQueryProjectName;

    grid::SpreadGrid* TDBGrid = nullptr;
    QTreeWidget* FieldTv = nullptr;
    QTreeWidget* ValueTv = nullptr;
    QLineEdit* txtExpression = nullptr;
    QPushButton* cmdExpression = nullptr;
    QPushButton* SupBtnExc = nullptr;
    QPushButton* SupBtnSave = nullptr;
    QPushButton* SupBtnReturn = nullptr;

    // The operators: stored values and the texts the grid shows.
    [[nodiscard]] static const QStringList& operatorValues();
    [[nodiscard]] static const QStringList& operatorTexts();

    // Reads the members and fills the grid and the field tree; runs once, when first shown or
    // when called before that.
    void Form_Load();

    // The user's actions on a row (the grid's empty last row starts a new row).
    void fieldButton(int row);
    void FieldTv_DblClick(QTreeWidgetItem* node);
    void valueButton(int row);
    void ValueTv_DblClick(QTreeWidgetItem* node);
    void chooseOperator(int row, const QString& value);
    void typeValue(int row, const QString& text);
    void deleteRow(int row);

    void cmdExpression_Click();
    void SupBtnExc_Click();
    void SupBtnSave_Click();

    // The rows as they stand (not the empty last row).
    [[nodiscard]] QList<ConditionRow> conditionRows() const;
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] bool valueColumnLocked() const { return m_valueLocked; }
    [[nodiscard]] bool valueColumnHasButton() const { return m_valueButton; }
    [[nodiscard]] QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) const;

    // The query, when the user executed it.
    [[nodiscard]] const std::optional<db::BoundQuery>& executedQuery() const { return m_executed; }
    // The name the query runs under: the saved one, else the one the list gave.
    [[nodiscard]] QString executedName() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void setUpGrid();
    void LoadFieldTree();
    void InitSchemeEditor();
    void fillRow(int row, const ConditionRow& r);
    void startRowIfNew(int row);
    void setValueColumn(bool button, bool locked);
    void syncValueColumn(int row);
    void placeTree(QTreeWidget* tree, int col, int row);
    void onCellChanged(int col, int row);
    void valueStored(int row);
    [[nodiscard]] std::optional<CompiledScheme> compile();
    void updateCellButton();
    void onCellButton();
    [[nodiscard]] QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);

    Session& m_session;
    SchemeState m_stored; // the scheme as read or last saved here: a save goes only over that
    FieldCatalog m_catalog;
    QString LogicExpression;
    RowConditions m_rowConditions;
    QString ComposedSql;
    QString m_savedName;
    std::optional<db::BoundQuery> m_executed;
    QToolButton* m_cellButton = nullptr;
    bool m_valueButton = false;
    bool m_valueLocked = false;
    int m_switchRow = 0; // the row the value column's switches were last taken from
    bool m_loaded = false;
    bool m_storing = false; // a value is being written back: no second check
};

} // namespace zcps::listtools
