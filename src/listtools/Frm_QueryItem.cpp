/*
 * Edits a query scheme as a grid of numbered conditions plus a logic expression over those
 * numbers, and compiles it to run or to save. Loading fills the grid from the scheme store and the
 * field tree from the catalog; two floating trees then write the chosen field or code into the
 * active row. Hidden columns carry the table, field, type and code that belong to the visible
 * texts, and conditionRows() reads it all back for compile(), which both the query and the save
 * button go through. The grid keeps one empty entry row below the conditions. The button and lock
 * of the value column are shared by all rows and must follow the active one.
 */
#include "listtools/Frm_QueryItem.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "grid/SpreadGrid.h"
#include "listtools/FieldCatalogLoader.h"
#include "listtools/query/ConditionValues.h"
#include "listtools/QueryFailureBox.h"
#include "listtools/QuerySchemeStore.h"
#include "startup/CodeIcons.h"
#include "startup/CodeTableStore.h"
#include "ui/Ui.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zcps::listtools {
namespace {

// The one operator that takes no value; rows using it have their value cell emptied and locked.
const QString kIsNull = QStringLiteral("Is Null");
// Code set whose entries valueButton reads as units instead of code items.
const QString kUnits = QStringLiteral("UN");

bool isNullOperator(const QString& op)
{
    return op.compare(kIsNull, Qt::CaseInsensitive) == 0;
}

} // namespace

// The operators as conditions store them. The list runs parallel to operatorTexts(), so both need
// the same length and order: index 6 is "LLike" here and "左包含" there.
const QStringList& Frm_QueryItem::operatorValues()
{
    static const QStringList values{QStringLiteral("="),     QStringLiteral("<>"),
                                    QStringLiteral(">"),     QStringLiteral("<"),
                                    QStringLiteral(">="),    QStringLiteral("<="),
                                    QStringLiteral("LLike"), QStringLiteral("RLike"),
                                    QStringLiteral("Like"),  kIsNull};
    return values;
}

// The operators as the grid shows them. The first entry is also the default for a new row and
// after a field is picked, so reordering changes that default.
const QStringList& Frm_QueryItem::operatorTexts()
{
    static const QStringList texts{QStringLiteral("等于"),     QStringLiteral("不等于"),
                                   QStringLiteral("大于"),     QStringLiteral("小于"),
                                   QStringLiteral("大于等于"), QStringLiteral("小于等于"),
                                   QStringLiteral("左包含"),   QStringLiteral("右包含"),
                                   QStringLiteral("任意包含"), QStringLiteral("为空")};
    return texts;
}

// buildLayout must come first, because setUpGrid configures the grid created there and connects
// handlers that use the cell button.
Frm_QueryItem::Frm_QueryItem(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Frm_QueryItem"));
    setWindowTitle(QStringLiteral("查询方案"));
    resize(720, 460);
    buildLayout();
    setUpGrid();
}

void Frm_QueryItem::buildLayout()
{
    TDBGrid = new grid::SpreadGrid(this);
    TDBGrid->setObjectName(QStringLiteral("TDBGrid"));

    txtExpression = new QLineEdit(this);
    txtExpression->setObjectName(QStringLiteral("txtExpression"));
    cmdExpression = new QPushButton(QStringLiteral("检 测"), this);
    cmdExpression->setObjectName(QStringLiteral("cmdExpression"));
    // Push buttons in a dialog are auto-default, so without this Enter in the expression box could
    // press one of them. The three buttons below are treated alike.
    cmdExpression->setAutoDefault(false);
    SupBtnExc = new QPushButton(QStringLiteral("查询"), this);
    SupBtnExc->setObjectName(QStringLiteral("SupBtnExc"));
    SupBtnSave = new QPushButton(QStringLiteral("保存"), this);
    SupBtnSave->setObjectName(QStringLiteral("SupBtnSave"));
    SupBtnReturn = new QPushButton(QStringLiteral("返回"), this);
    SupBtnReturn->setObjectName(QStringLiteral("SupBtnReturn"));
    for (QPushButton* b : {SupBtnExc, SupBtnSave, SupBtnReturn})
        b->setAutoDefault(false);

    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(new QLabel(QStringLiteral("表达式："), this));
    expressionRow->addWidget(txtExpression, 1);
    expressionRow->addWidget(cmdExpression);
    auto* note = new QLabel(QStringLiteral("说明：* 与关系，+ 或关系，! 非关系，( ) 表示优先级"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(SupBtnExc);
    buttons->addWidget(SupBtnSave);
    buttons->addWidget(SupBtnReturn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid, 1);
    layout->addLayout(expressionRow);
    layout->addLayout(buttons);

    // The two trees float over the grid, hidden until a cell button opens them.
    FieldTv = new QTreeWidget(this);
    FieldTv->setObjectName(QStringLiteral("FieldTv"));
    ValueTv = new QTreeWidget(this);
    ValueTv->setObjectName(QStringLiteral("ValueTv"));
    // The trees are children of the dialog but in no layout, so placeTree can put them anywhere.
    // Their shared event filter closes them on loss of focus and handles Enter and Escape.
    for (QTreeWidget* tree : {FieldTv, ValueTv}) {
        tree->setHeaderHidden(true);
        tree->hide();
        tree->installEventFilter(this);
    }
    connect(FieldTv, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { ui::guarded([&] { FieldTv_DblClick(node); }); });
    connect(ValueTv, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { ui::guarded([&] { ValueTv_DblClick(node); }); });

    // As a child of the viewport the button uses the same coordinates as visualRect. It takes no
    // focus, so clicking it leaves the keyboard focus where it was.
    m_cellButton = new QToolButton(TDBGrid->view()->viewport());
    m_cellButton->setObjectName(QStringLiteral("cellButton"));
    m_cellButton->setText(QStringLiteral("…"));
    m_cellButton->setFocusPolicy(Qt::NoFocus);
    m_cellButton->hide();
    connect(m_cellButton, &QToolButton::clicked, this, [this] { ui::guarded([this] { onCellButton(); }); });

    connect(cmdExpression, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cmdExpression_Click(); }); });
    connect(SupBtnExc, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtnExc_Click(); }); });
    connect(SupBtnSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { SupBtnSave_Click(); }); });
    connect(SupBtnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_QueryItem::setUpGrid()
{
    TDBGrid->setMaxCols(ColumnCount);
    // The single row is the empty entry row, not a condition.
    TDBGrid->setMaxRows(1);
    const QStringList headings{QStringLiteral("编号"),       QStringLiteral("指     标"),
                               QStringLiteral("运算符"),     QStringLiteral("值"),
                               QStringLiteral("TableName"),  QStringLiteral("FieldName"),
                               QStringLiteral("FieldValue"), QStringLiteral("FieldType"),
                               QStringLiteral("FieldCode"),  QStringLiteral("PersonType")};
    // Grid columns count from 1 and the list from 0, hence c - 1. The columns from ColTableName on
    // are hidden and serve as storage for the row.
    for (int c = ColId; c <= ColumnCount; ++c) {
        TDBGrid->setColumnHeading(c, headings.at(c - 1));
        TDBGrid->setColumnHidden(c, c >= ColTableName);
    }
    TDBGrid->setRowHeadersVisible(false);
    TDBGrid->setColumnType(ColId, grid::CellType::staticText());
    TDBGrid->setColumnType(ColFieldDes, grid::CellType::staticText());
    TDBGrid->setColumnType(ColOperation, grid::CellType::combo(operatorTexts()));
    TDBGrid->setColumnWidth(ColId, 6);
    TDBGrid->setColumnWidth(ColFieldDes, 28);
    TDBGrid->setColumnWidth(ColOperation, 12);
    TDBGrid->setColumnWidth(ColViewValue, 30);

    connect(TDBGrid, &grid::SpreadGrid::cellChanged, this,
            [this](int col, int row) { ui::guarded([&] { onCellChanged(col, row); }); });
    connect(TDBGrid, &grid::SpreadGrid::cellDoubleClicked, this, [this](int col, int row) {
        if (row >= 1 && (col == ColFieldDes || (col == ColViewValue && m_valueButton)))
            ui::guarded([this] { onCellButton(); });
    });
    // The lock and button are worked out again only when the row changes; the cell button has to
    // move with each change of cell.
    connect(TDBGrid, &grid::SpreadGrid::activeCellChanged, this, [this](int, int row) {
        if (row != m_switchRow)
            syncValueColumn(row);
        updateCellButton();
    });
    // F4 is the keyboard way to the same trees that the cell button opens; marking the key as
    // handled keeps it from the grid.
    connect(TDBGrid, &grid::SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers, bool& handled) {
        if (key == Qt::Key_F4) {
            handled = true;
            ui::guarded([this] { onCellButton(); });
        }
    });
    TDBGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TDBGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = TDBGrid->view()->indexAt(pos);
        // Model rows count from 0 and grid rows from 1. A click outside any cell gives 0, which
        // the test below rejects together with the entry row.
        const int row = index.isValid() ? index.row() + 1 : 0;
        if (row < 1 || row > rowCount())
            return;
        QMenu menu(this);
        QAction* remove = menu.addAction(QStringLiteral("删除行"));
        if (menu.exec(TDBGrid->view()->viewport()->mapToGlobal(pos)) == remove)
            deleteRow(row);
    });
}

QString Frm_QueryItem::text(int col, int row) const
{
    return TDBGrid->text(col, row);
}

void Frm_QueryItem::setText(int col, int row, const QString& text)
{
    TDBGrid->setText(col, row, text);
}

// Number of conditions, leaving out the entry row: a grid of 4 rows holds 3.
int Frm_QueryItem::rowCount() const
{
    return TDBGrid->maxRows() - 1;
}

// Runs on each show; Form_Load itself makes sure that the loading happens once.
void Frm_QueryItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { Form_Load(); });
}

void Frm_QueryItem::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    InitSchemeEditor();
    // Also fills m_catalog, which compile() needs, so this is more than preparation of the tree.
    LoadFieldTree();
}

// Puts the stored scheme into the grid and drops whatever was there. It runs at loading and again
// when a save finds that the scheme has changed meanwhile.
void Frm_QueryItem::InitSchemeEditor()
{
    TDBGrid->setMaxRows(1);
    TDBGrid->clearAll();
    // A new scheme has no id until its first save; it then reloads like an edited one.
    if (UMainID.isEmpty())
        return;
    // The loaded state is kept, because SupBtnSave_Click passes it to the store along with the
    // edited rows.
    m_stored = QuerySchemeStore(m_session.MainConnection).state(UMainID);
    txtExpression->setText(m_stored.head ? m_stored.head->LogicExpress : QString());
    const QList<ConditionRow>& rows = m_stored.rows;
    // One row more than there are conditions, so the entry row is present again: 3 conditions make
    // 4 rows.
    TDBGrid->setMaxRows(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        fillRow(i + 1, rows.at(i));
}

// Inverse of conditionRows(). An operator missing from the list is shown as it stands and read
// back unchanged, so it survives a round trip. The number shown is the row's position, which is
// what the expression refers to, and a row without a person type gets that of the dialog.
void Frm_QueryItem::fillRow(int row, const ConditionRow& r)
{
    const qsizetype op = operatorValues().indexOf(r.Operation);
    setText(ColId, row, QString::number(row));
    setText(ColFieldDes, row, r.fieldDes);
    setText(ColOperation, row, op >= 0 ? operatorTexts().at(op) : r.Operation);
    setText(ColViewValue, row, r.ViewValue);
    setText(ColTableName, row, r.TableName);
    setText(ColFieldName, row, r.FieldName);
    setText(ColFieldValue, row, r.FieldValue);
    setText(ColFieldType, row, r.FieldType);
    setText(ColFieldCode, row, r.FieldCode);
    setText(ColPersonType, row, r.personType.isEmpty() ? UTypeid : r.personType);
}

void Frm_QueryItem::LoadFieldTree()
{
    FieldTv->clear();
    m_catalog = loadFieldCatalog(m_session.MainConnection, UTypeid);
    for (const FieldCatalog::Set& set : m_catalog.sets()) {
        auto* parent = new QTreeWidgetItem(FieldTv, {set.description});
        parent->setData(0, KeyRole, set.table);
        parent->setIcon(0, startup::codeImage(1, 2));
        for (const FieldCatalog::Field& f : set.fields) {
            auto* leaf = new QTreeWidgetItem(parent, {f.description});
            // A leaf packs its field into two strings, "table:field" under KeyRole and "type:code
            // set" under TagRole. FieldTv_DblClick takes them apart at the first colon, and
            // fieldButton builds the same key to find the node again.
            leaf->setData(0, KeyRole, QString(f.table + QLatin1Char(':') + f.name));
            leaf->setData(0, TagRole, QString(f.type + QLatin1Char(':') + f.codeId));
            leaf->setIcon(0, startup::codeImage(4, 4));
        }
    }
}

// Searches all levels without regard to case and returns null if no node has the key.
QTreeWidgetItem* Frm_QueryItem::findNode(QTreeWidget* tree, const QString& key) const
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

// Reads the conditions in grid order, without the entry row. Shown operator texts are turned back
// into stored values, for example "不等于" into "<>".
QList<ConditionRow> Frm_QueryItem::conditionRows() const
{
    QList<ConditionRow> rows;
    for (int row = 1; row <= rowCount(); ++row) {
        ConditionRow r;
        r.id = row;
        r.fieldDes = text(ColFieldDes, row);
        const qsizetype op = operatorTexts().indexOf(text(ColOperation, row));
        r.Operation = op >= 0 ? operatorValues().at(op) : text(ColOperation, row);
        r.ViewValue = text(ColViewValue, row);
        r.TableName = text(ColTableName, row);
        r.FieldName = text(ColFieldName, row);
        r.FieldValue = text(ColFieldValue, row);
        r.FieldType = text(ColFieldType, row);
        r.FieldCode = text(ColFieldCode, row);
        r.personType = text(ColPersonType, row);
        rows.append(r);
    }
    return rows;
}

// The grid's empty last row becomes a row of its own once the user works on it; new rows are
// joined with "and" unless the user edits the expression.
void Frm_QueryItem::startRowIfNew(int row)
{
    // Only the last grid row is the entry row. For other rows this returns at once, so handlers
    // can call it before each edit.
    if (row != TDBGrid->maxRows())
        return;
    // The grid grows before anything is written, so the row is no longer the last one, and a
    // further call for it adds neither a second row nor a second number to the expression.
    TDBGrid->setMaxRows(row + 1);
    setText(ColId, row, QString::number(row));
    setText(ColPersonType, row, UTypeid);
    if (text(ColOperation, row).isEmpty())
        setText(ColOperation, row, operatorTexts().first());
    // With "1*2" in the box, starting row 3 gives "1*2*3"; in an empty box, starting row 1 gives
    // "1".
    const QString expression = txtExpression->text();
    txtExpression->setText(expression.isEmpty() ? QString::number(row)
                                                : expression + QLatin1Char('*') + QString::number(row));
}

// Sets both flags of the value column in one place. m_valueButton decides whether a tree can be
// opened from the cell, m_valueLocked whether typeValue accepts text, and the cell button is
// redrawn to match.
void Frm_QueryItem::setValueColumn(bool button, bool locked)
{
    m_valueButton = button;
    m_valueLocked = locked;
    TDBGrid->setColumnLocked(ColViewValue, locked);
    updateCellButton();
}

// On another row the value column's button and lock follow that row, so a locked column never
// leaves a row without a way to give it a value.
void Frm_QueryItem::syncValueColumn(int row)
{
    m_switchRow = row;
    if (row < 1 || row > rowCount())
        return;
    // A coded row gets the button and the lock, a row with "Is Null" only the lock, and a plain
    // row neither, so that its value is typed.
    const bool coded = !text(ColFieldCode, row).isEmpty();
    const qsizetype op = operatorTexts().indexOf(text(ColOperation, row));
    const bool isNull = op >= 0 && isNullOperator(operatorValues().at(op));
    setValueColumn(coded && !isNull, coded || isNull);
}

// Opens the field tree under the row's field cell. The row is started first, so it remains in the
// grid and the expression even if the tree is closed without a choice.
void Frm_QueryItem::fieldButton(int row)
{
    if (row < 1 || row > TDBGrid->maxRows())
        return;
    startRowIfNew(row);
    TDBGrid->setActiveCell(ColFieldDes, row);
    placeTree(FieldTv, ColFieldDes, row);
    if (!text(ColFieldName, row).isEmpty()) {
        // Brings the tree to the row's present field; if the catalog lacks it, the tree opens
        // without a new selection.
        if (QTreeWidgetItem* node =
                findNode(FieldTv, text(ColTableName, row) + QLatin1Char(':') + text(ColFieldName, row)))
            FieldTv->setCurrentItem(node);
    }
    const bool coded = !text(ColFieldCode, row).isEmpty();
    setValueColumn(coded, coded);
    FieldTv->show();
    FieldTv->raise();
    FieldTv->setFocus();
}

void Frm_QueryItem::FieldTv_DblClick(QTreeWidgetItem* node)
{
    // Only a leaf stands for a field. A double click on a set, which has no parent, merely lets
    // the tree fold or unfold.
    if (!node || node->childCount() > 0 || !node->parent())
        return;
    const int row = TDBGrid->activeRow();
    if (row < 1)
        return;
    startRowIfNew(row);
    const QString key = node->data(0, KeyRole).toString();
    const QString tag = node->data(0, TagRole).toString();
    const QString table = key.section(QLatin1Char(':'), 0, 0);
    const QString field = key.section(QLatin1Char(':'), 1);
    const QString type = tag.section(QLatin1Char(':'), 0, 0);
    const QString codeSet = tag.section(QLatin1Char(':'), 1);

    setText(ColFieldDes, row, node->text(0));
    setText(ColTableName, row, table);
    if (text(ColFieldName, row) != field) {
        // A new field: its old value, and the code behind it, no longer apply.
        setText(ColViewValue, row, {});
        setText(ColFieldValue, row, {});
    }
    setText(ColFieldName, row, field);
    setText(ColFieldType, row, type);
    setText(ColFieldCode, row, codeSet);
    FieldTv->hide();
    // A field with a code set is locked and gets the button; one without can be typed into.
    setValueColumn(!codeSet.isEmpty(), !codeSet.isEmpty());
    TDBGrid->setActiveCell(ColOperation, row);
    // Picking a field puts the operator back to "等于", even if the same field was picked again.
    setText(ColOperation, row, operatorTexts().first());
    TDBGrid->setFocus();
}

// Prepares the value cell of a condition and, for a coded field, builds and opens its tree. The
// entry row is refused, as it has no field yet.
void Frm_QueryItem::valueButton(int row)
{
    if (row < 1 || row > rowCount())
        return;
    TDBGrid->setActiveCell(ColViewValue, row);
    const int op = operatorTexts().indexOf(text(ColOperation, row));
    // "Is Null" needs no value, so the cell is locked and no tree opens.
    if (op >= 0 && isNullOperator(operatorValues().at(op))) {
        setValueColumn(m_valueButton, true);
        return;
    }
    const QString codeSet = text(ColFieldCode, row);
    // A coded field takes its value from the tree only, so shown text and code stay together.
    setValueColumn(!codeSet.isEmpty(), !codeSet.isEmpty());
    if (codeSet.isEmpty())
        return;

    startup::CodeTableStore store(m_session.MainConnection);
    const bool units = codeSet.compare(kUnits, Qt::CaseInsensitive) == 0;
    const QList<startup::CodeItemRow> items =
        units ? store.units(QStringLiteral("sr_Py_Department")) : store.codeItems(codeSet);
    ValueTv->clear();
    // Maps codes to nodes already made, so a child finds its parent only if the parent came
    // earlier in the list. An item is put at top level when its PPtr names the code set itself or
    // a code not met so far.
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const startup::CodeItemRow& item : items) {
        const bool root = item.PPtr.compare(codeSet, Qt::CaseInsensitive) == 0;
        QTreeWidgetItem* parent = root ? nullptr : nodes.value(item.PPtr);
        auto* node = parent ? new QTreeWidgetItem(parent, {item.Description})
                            : new QTreeWidgetItem(ValueTv, {item.Description});
        // The key has a "K" in front of the code, which ValueTv_DblClick cuts off with mid(1):
        // code 01 is kept as "K01" and stored as "01".
        node->setData(0, KeyRole, QString(QStringLiteral("K") + item.Code));
        node->setIcon(0, startup::codeImage(2, 2));
        nodes.insert(item.Code, node);
    }
    placeTree(ValueTv, ColViewValue, row);
    ValueTv->show();
    ValueTv->raise();
    ValueTv->setFocus();
}

// Writes the description and its code together, so the two columns always match after a pick.
// Unlike in the field tree, nodes with children can be chosen too.
void Frm_QueryItem::ValueTv_DblClick(QTreeWidgetItem* node)
{
    const int row = TDBGrid->activeRow();
    if (!node || row < 1 || row > rowCount())
        return;
    setText(ColViewValue, row, node->text(0));
    setText(ColFieldValue, row, node->data(0, KeyRole).toString().mid(1));
    TDBGrid->setActiveCell(ColViewValue, row);
    TDBGrid->setFocus();
    ValueTv->hide();
}

// Does from code what a choice in the operator column does. It expects the stored form, such as
// "<>", writes the matching text and then runs the change handler for its effects on the value.
void Frm_QueryItem::chooseOperator(int row, const QString& value)
{
    startRowIfNew(row);
    const qsizetype index = operatorValues().indexOf(value);
    setText(ColOperation, row, index >= 0 ? operatorTexts().at(index) : value);
    onCellChanged(ColOperation, row);
}

// Enters a value from code as if typed. A locked column ignores it, since the value must then come
// from the tree or is not wanted at all.
void Frm_QueryItem::typeValue(int row, const QString& value)
{
    startRowIfNew(row);
    if (m_valueLocked)
        return;
    setText(ColViewValue, row, value);
    onCellChanged(ColViewValue, row);
}

void Frm_QueryItem::deleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    TDBGrid->deleteRows(row);
    TDBGrid->setMaxRows(TDBGrid->maxRows() - 1);
    // The rows below have moved up, so their numbers are renewed: after deleting row 2 of 4, the
    // old rows 3 and 4 become 2 and 3. The text of the expression is not touched here.
    for (int r = row; r <= rowCount(); ++r)
        setText(ColId, r, QString::number(r));
}

// Handles edits of the operator and value columns; a change in any other column only starts the
// row if it was the entry row.
void Frm_QueryItem::onCellChanged(int col, int row)
{
    startRowIfNew(row);
    if (col == ColOperation) {
        const int op = operatorTexts().indexOf(text(ColOperation, row));
        const bool isNull = op >= 0 && isNullOperator(operatorValues().at(op));
        const bool coded = !text(ColFieldCode, row).isEmpty();
        // For a coded field or "Is Null" a new operator discards both the shown value and its
        // code. A plain field with a comparing operator keeps its typed value and is unlocked.
        if (coded || isNull) {
            setText(ColViewValue, row, {});
            setText(ColFieldValue, row, {});
            setValueColumn(coded && !isNull, true);
        } else {
            setValueColumn(false, false);
        }
    } else if (col == ColViewValue) {
        valueStored(row);
    }
}

// Cleans and checks a value that was just entered. m_storing stops the method from entering itself
// when it writes the cleaned value back.
void Frm_QueryItem::valueStored(int row)
{
    if (m_storing)
        return;
    QString value = text(ColViewValue, row);
    // No apostrophe stays in either case: a'b becomes a‘b if the user agrees to the replacement
    // and ab if not.
    if (value.contains(QLatin1Char('\''))) {
        const bool replace = ui::askYesNo(
            QStringLiteral("在输入的值中不允许存在字符'，是否替换成‘符号(Y/N)?"), QStringLiteral("复合查询"));
        value = value.trimmed();
        if (replace)
            value.replace(QLatin1Char('\''), QChar(0x2018));
        else
            value.remove(QLatin1Char('\''));
        m_storing = true;
        setText(ColViewValue, row, value);
        m_storing = false;
    }
    // The check uses the cleaned value. DATETIME needs a full date and DATETIME6 a month; a value
    // that fails stays in the cell, and the user is warned and led back to it.
    const QString type = text(ColFieldType, row);
    QString refusal;
    if (type == QLatin1String("DATETIME") && !parseConditionDate(value))
        refusal = QStringLiteral("日期格式不正确，请正确输入日期信息，如“1992-01-05”");
    else if (type == QLatin1String("DATETIME6") && !parseConditionMonth(value))
        refusal = QStringLiteral("日期格式不正确，请正确输入日期信息，如“1992-01”");
    if (!refusal.isEmpty()) {
        ui::message(refusal, QStringLiteral("日期格式错误"), ui::Icon::Warning);
        TDBGrid->setActiveCell(ColViewValue, row);
        TDBGrid->setFocus();
    }
}

// Puts a tree directly below a cell. Cell and grid positions are mapped to the dialog, because the
// trees are its children.
void Frm_QueryItem::placeTree(QTreeWidget* tree, int col, int row)
{
    QTableView* view = TDBGrid->view();
    const QModelIndex index = view->model()->index(row - 1, col - 1);
    const QRect cell = view->visualRect(index);
    const QPoint gridTopLeft = TDBGrid->mapTo(this, QPoint(0, 0));
    const QPoint cellTopLeft = view->viewport()->mapTo(this, cell.topLeft());
    const int columnLeft = cellTopLeft.x() - gridTopLeft.x();
    // A tree narrower than the cell takes the cell's width, otherwise it gets 2800 / 15, which is
    // 186 in whole numbers.
    const int width = tree->width() < cell.width() ? cell.width() : 2800 / 15;
    int left = gridTopLeft.x() + columnLeft;
    // A tree that would pass the grid's right edge is moved left to end there. In a grid 700 wide,
    // a cell 600 from the left leaves 100, so a tree of 186 starts at 514.
    if (width > TDBGrid->width() - columnLeft)
        left = gridTopLeft.x() + TDBGrid->width() - width;
    const int top = cellTopLeft.y() + cell.height();
    // The height follows the room left below the cell but stays from 80 to 220: in a dialog 460
    // high, a top of 300 gives 152, 100 gives 220 and 400 gives 80.
    const int height = std::max(80, std::min(220, this->height() - top - 8));
    tree->setGeometry(left, top, width, height);
}

void Frm_QueryItem::updateCellButton()
{
    const int col = TDBGrid->activeCol();
    const int row = TDBGrid->activeRow();
    // The field cell has the button in each row, the value cell only while m_valueButton is set.
    const bool show = row >= 1 && (col == ColFieldDes || (col == ColViewValue && m_valueButton));
    if (!show) {
        m_cellButton->hide();
        return;
    }
    const QRect cell = TDBGrid->view()->visualRect(TDBGrid->view()->model()->index(row - 1, col - 1));
    const int side = cell.height();
    // A square at the cell's right end. QRect::right() is the last pixel inside, hence the + 1: a
    // cell from 100 to 149 with height 20 puts the button at 130.
    m_cellButton->setGeometry(cell.right() - side + 1, cell.top(), side, side);
    m_cellButton->show();
    m_cellButton->raise();
}

// Common target of the cell button, the double click and F4. It goes by the active column, and in
// other columns nothing happens.
void Frm_QueryItem::onCellButton()
{
    const int row = TDBGrid->activeRow();
    if (TDBGrid->activeCol() == ColFieldDes)
        fieldButton(row);
    else if (TDBGrid->activeCol() == ColViewValue)
        valueButton(row);
}

bool Frm_QueryItem::eventFilter(QObject* watched, QEvent* event)
{
    // Hides the tree when focus goes elsewhere, but does not consume the event, so the normal
    // handling still follows.
    if ((watched == FieldTv || watched == ValueTv) && event->type() == QEvent::FocusOut)
        static_cast<QWidget*>(watched)->hide();
    if ((watched == FieldTv || watched == ValueTv) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* tree = static_cast<QTreeWidget*>(watched);
        // Enter acts like a double click on the current node. It is consumed, so neither the tree
        // nor the dialog reacts to it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([&] {
                if (tree == FieldTv)
                    FieldTv_DblClick(tree->currentItem());
                else
                    ValueTv_DblClick(tree->currentItem());
            });
            return true;
        }
        // Consumed so that Escape closes just the tree; passed on, it could reach the dialog,
        // which rejects on that key.
        if (key == Qt::Key_Escape) {
            tree->hide();
            TDBGrid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Turns the grid and the expression into a query, or shows the failure and returns nothing. On
// success it also leaves the row conditions and the SQL text in members, where SupBtnSave_Click
// picks them up; after a failure those members still hold the previous result.
std::optional<CompiledScheme> Frm_QueryItem::compile()
{
    LogicExpression = txtExpression->text();
    CompiledScheme compiled = compileScheme(conditionRows(), LogicExpression, m_catalog);
    // The compiler's form of the expression replaces the typed one and is what gets saved; the
    // text box is not changed.
    LogicExpression = compiled.LogicExpression;
    if (!compiled.ok()) {
        showQueryFailure(*compiled.failure);
        return std::nullopt;
    }
    m_rowConditions = compiled.rows;
    ComposedSql = compiled.composed.ComposedSql;
    return compiled;
}

void Frm_QueryItem::cmdExpression_Click()
{
    LogicExpression = txtExpression->text();
    // Tests the expression against the number of conditions only, without compiling the rows
    // themselves.
    if (const auto failure = CheckLogicExpression(LogicExpression, rowCount())) {
        showQueryFailure(*failure);
        return;
    }
    ui::message(QStringLiteral("表达式检测正确！"), QStringLiteral("表达式校验"), ui::Icon::Information);
}

// The name last saved in this dialog wins over the one it was opened with. It also serves as the
// suggestion when saving.
QString Frm_QueryItem::executedName() const
{
    return m_savedName.isEmpty() ? UQueryProjectName : m_savedName;
}

// The dialog is accepted only with a compiled query in m_executed; after a failure it stays open
// for corrections.
void Frm_QueryItem::SupBtnExc_Click()
{
    const auto compiled = compile();
    if (!compiled)
        return;
    m_executed = compiled->composed.query;
    accept();
}

// Compiles before asking for a name, so a scheme that does not compile is never stored.
void Frm_QueryItem::SupBtnSave_Click()
{
    const auto compiled = compile();
    if (!compiled)
        return;
    const auto answer =
        ui::inputBox(QStringLiteral("请输入查询方案名称"), QStringLiteral("保存查询方案"), executedName());
    // Cancelling and entering only blanks both end here, with nothing saved.
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty())
        return;

    SchemeHead head;
    // Still empty for a scheme that has not been saved before.
    head.MainId = UMainID;
    head.Name = name;
    head.TypeID = UTypeid;
    head.QuerySql = ComposedSql;
    head.LogicExpress = LogicExpression;
    head.Cr_User = m_session.LoginUserName;
    // Row i of the grid belongs to entry i of m_rowConditions. That holds because compile() has
    // just read the same rows, and the name prompt in between does not change them.
    QList<ConditionRow> rows = conditionRows();
    for (int i = 0; i < rows.size(); ++i)
        rows[i].SQLCondition = m_rowConditions.at(i).text;
    QString saved;
    try {
        saved = QuerySchemeStore(m_session.MainConnection).save(head, rows, &m_stored);
    } catch (const db::DbError& error) {
        ui::message(ui::errorNumberAndText(error.code(), error.text()), QStringLiteral("保存方案错误"),
                    ui::Icon::Critical);
        return;
    }
    if (saved.isEmpty()) {
        // Another office changed the scheme since it was loaded here: show theirs rather than
        // overwrite it.
        ui::message(QStringLiteral("查询方案已被其他用户修改，本次修改未保存！"),
                    QStringLiteral("保存方案错误"), ui::Icon::Critical);
        // Reloading replaces the user's edits by the stored scheme and renews m_stored, so a later
        // save is compared with the current state.
        InitSchemeEditor();
        return;
    }
    // The returned id is adopted only after a successful save, so the next save from this dialog
    // goes to the same scheme.
    UMainID = saved;
    m_savedName = name;
    ui::message(QStringLiteral("保存完毕！"), QStringLiteral("保存方案"), ui::Icon::Information);
}

} // namespace zcps::listtools
