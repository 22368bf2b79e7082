/*
 * Runs the set grids of an applicant editor: it connects the grids and their buttons, loads the
 * rows, and stores a cell as soon as it is changed, picked or cleared. Cell writes and row
 * commands share the editor's single EditRecordset, along with CurrentSetID and ColumnDefs, so
 * writeCell first makes sure that the record set is on its own grid's rows. prepareGrid must run
 * before loadGrid, because it reads the columns that the load fills. When a row command fails, the
 * rows are opened or loaded again.
 */
#include "records/SetGridPart.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "grid/SpreadGrid.h"
#include "records/ApplicantEditor.h"
#include "records/BindingTag.h"
#include "records/CodePicker.h"
#include "records/GridCellChecker.h"
#include "records/GridCodeDescriptions.h"
#include "records/GridRowCommands.h"
#include "records/SetGridColumns.h"
#include "records/SetGridLoader.h"
#include "records/SetGridStore.h"
#include "ui/Ui.h"

#include <QHash>
#include <QPushButton>

namespace zcps::records {

// What tells the title editor's grids from the merit editor's.
struct SetGridPart::Rules
{
    // Keys must be in capitals, because GridRowCommand looks them up with setId.toUpper(); a set
    // that is not found gives 0.
    QHash<QString, int> rowLimits; // by set; a set without one takes any number of rows
    QStringList cellByCellSets;    // "保存" writes nothing: the cells were written as they were left
    QList<int> pickingGrids;       // grids whose coded cells take a code by double click
    QString singleFieldSet;        // a set whose grid shows one field only ...
    QString singleField;           // ... this one
};

namespace {

using Kind = GridCellChecker::Result::Kind;

constexpr double kRowHeight = 15;
// These numbers are also the endings of the button names, and wire() loops from the first to the
// last, so they must stay consecutive.
constexpr int kAdd = 0;
constexpr int kSave = 1;
constexpr int kDelete = 2;
const QString kBasicSet = QStringLiteral("A001");
const QString kAppraisalSet = QStringLiteral("A025");
const QString kPromptTitle = QStringLiteral("提示");
const QString kSystemTitle = QStringLiteral("系统提示");
const QString kSaved = QStringLiteral("数据保存成功！");

// The number and text of what was thrown.
std::pair<QString, QString> errorOf(const std::exception_ptr& error)
{
    // An exception_ptr can be examined only by throwing it again. A DbError keeps its own code;
    // anything else is reported under number 0.
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        return {e.code(), e.text()};
    } catch (const std::exception& e) {
        return {QStringLiteral("0"), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("0"), QStringLiteral("未知错误")};
    }
}

using ui::guarded;

const SetGridPart::Rules& titleRules()
{
    // Built at the first call and kept until the program ends, so a reference to it stays valid.
    // The values follow the order of the members of Rules.
    static const SetGridPart::Rules rules{{{QStringLiteral("A005"), 3},
                                           {QStringLiteral("A006"), 3},
                                           {QStringLiteral("A007"), 3},
                                           {kAppraisalSet, 5}},
                                          {kAppraisalSet},
                                          {5},
                                          {},
                                          {}};
    return rules;
}

const SetGridPart::Rules& meritRules()
{
    // Differs from the title rules in its row limits, in a second picking grid, and in set A013,
    // which shows the field a1301 alone and is also written cell by cell.
    static const SetGridPart::Rules rules{{{QStringLiteral("A004"), 5},
                                           {QStringLiteral("A005"), 5},
                                           {QStringLiteral("A006"), 2},
                                           {QStringLiteral("A007"), 5},
                                           {kAppraisalSet, 5}},
                                          {kAppraisalSet, QStringLiteral("A013")},
                                          {5, 6},
                                          QStringLiteral("A013"),
                                          QStringLiteral("a1301")};
    return rules;
}

} // namespace

// Person type A002 gets the merit rules and any other type the title rules. The editor's grids
// must exist by now, since a grid missing from fpSpread is passed over and never wired.
SetGridPart::SetGridPart(ApplicantEditor& editor)
    : m_editor(editor),
      m_rules(sameName(editor.config().personType, QStringLiteral("A002")) ? meritRules() : titleRules())
{
    for (const ControlDef& def : editor.config().controls()) {
        if (def.kind != ControlDef::Kind::Grid || !editor.fpSpread.value(def.index))
            continue;
        Grid& g = m_grids[def.index];
        g.index = def.index;
        g.grid = editor.fpSpread.value(def.index);
        g.setId = BindingTag::parse(def.tag).setId;
        wire(g, def.buttonArray);
    }
}

SetGridPart::~SetGridPart() = default;

void SetGridPart::wire(Grid& g, const QString& buttonArray)
{
    // The slots keep the index and look the entry up at each call. The grid is the context object,
    // so its connections end with it; until then this part must stay alive, because the slots use
    // it.
    const int index = g.index;
    grid::SpreadGrid* grid = g.grid;
    QObject::connect(grid, &grid::SpreadGrid::gotFocus, grid,
                     [this, index] { guarded([&] { fpSpread_GotFocus(index); }); });
    QObject::connect(grid, &grid::SpreadGrid::cellClicked, grid,
                     [this, index](int col, int row) { guarded([&] { fpSpread_Click(index, col, row); }); });
    QObject::connect(grid, &grid::SpreadGrid::cellDoubleClicked, grid, [this, index](int col, int row) {
        guarded([&] { fpSpread_DblClick(index, col, row); });
    });
    QObject::connect(grid, &grid::SpreadGrid::cellChanged, grid,
                     [this, index](int col, int row) { guarded([&] { fpSpread_Change(index, col, row); }); });
    QObject::connect(grid, &grid::SpreadGrid::keyDown, grid,
                     [this, index](int key, Qt::KeyboardModifiers modifiers, bool& handled) {
                         guarded([&] { fpSpread_KeyDown(index, key, modifiers, handled); });
                     });
    // Not wrapped in guarded() like the others: the handler only reads and clears a flag.
    QObject::connect(grid, &grid::SpreadGrid::leaveCell, grid,
                     [this](int, int, int, int, bool& cancel) { fpSpread_LeaveCell(cancel); });
    for (int command = kAdd; command <= kDelete; ++command) {
        // The name is the button array's name followed by _0, _1 or _2; a command without a button
        // in this window is left out.
        QPushButton* button = m_editor.button(QStringLiteral("%1_%2").arg(buttonArray).arg(command));
        if (!button)
            continue;
        QObject::connect(button, &QPushButton::clicked, button,
                         [this, index, command] { guarded([&] { Command_Click(index, command); }); });
    }
}

SetGridStore SetGridPart::storeOf(const Grid& g) const
{
    // Made anew at each call, so a set id changed by prepareGrid takes effect at once.
    return SetGridStore(m_editor.session().MainConnection, m_editor.store().setTable(g.setId));
}

GridCodeDescriptions& SetGridPart::codes()
{
    // Created at the first load and then shared by all grids of the part; addFrom runs just once,
    // with the GridCodeList of that moment.
    if (!m_codes) {
        m_codes = std::make_unique<GridCodeDescriptions>(m_editor.session().MainConnection);
        m_codes->addFrom(m_editor.GridCodeList);
    }
    return *m_codes;
}

bool SetGridPart::savedCellByCell(const QString& setId) const
{
    return m_rules.cellByCellSets.contains(setId, Qt::CaseInsensitive);
}

// --- columns and load ---------------------------------------------------------------------------

void SetGridPart::SetShowColCollect(Grid& g)
{
    const QString onlyField = sameName(g.setId, m_rules.singleFieldSet) ? m_rules.singleField : QString();
    // Reset first, so that a failed or empty read does not leave the previous set's last column
    // here.
    m_editor.ColumnDef = {};
    try {
        SetGridColumns::SetShowColCollect(m_editor.session().MainConnection, g.setId, m_editor.PersonTypeID,
                                          m_editor.ColumnDefs, onlyField);
    } catch (...) {
        // The error is shown and not passed on; the caller goes on with the definitions read
        // before it.
        const auto [code, text] = errorOf(std::current_exception());
        ui::message(QStringLiteral("SetShowColCollect出错！") + code + QStringLiteral("\n") + text,
                    kSystemTitle, ui::Icon::Critical);
    }
    if (!m_editor.ColumnDefs.isEmpty())
        m_editor.ColumnDef = m_editor.ColumnDefs.last();
    // The grid keeps its own list, because ColumnDefs is overwritten as soon as another grid is
    // prepared or entered.
    g.columns = m_editor.ColumnDefs;
}

void SetGridPart::prepareGrid(int index, grid::SpreadGrid* grid, const BindingTag& tag)
{
    // The index alone is not enough: the control must be the very grid that the constructor
    // registered.
    if (!m_grids.contains(index) || m_grids[index].grid != grid)
        return;
    Grid& g = m_grids[index];
    g.setId = tag.setId;
    SetShowColCollect(g);
    SetGridColumns::SetColumnTypes(*grid, g.columns);
}

void SetGridPart::loadGrid(int index, grid::SpreadGrid* grid, db::Recordset&)
{
    if (!m_grids.contains(index) || m_grids[index].grid != grid)
        return;
    // The rows again, in the order the grid keeps them (the window's are in the order written).
    Grid& g = m_grids[index];
    db::Recordset rows = storeOf(g).openRows(m_editor.A0100);
    SetGridLoader loader(codes());
    loader.LoadSetGrid(rows, *grid, g.columns, kRowHeight);
}

// --- focus ----------------------------------------------------------------------------------------

void SetGridPart::fpSpread_GotFocus(int index)
{
    // An index that was never registered gets a blank entry from operator[]; the null test below
    // turns it away.
    Grid& g = m_grids[index];
    if (!g.grid)
        return;
    ApplicantEditor& e = m_editor;
    // Coming back to a grid of the current set leaves EditRecordset as it is. The marking is left
    // out for set A001 and while there is no person id yet.
    if (!sameName(e.CurrentSetID, g.setId)) {
        // The set that was current before keeps its latest row marked as the current one.
        if (!e.CurrentSetID.isEmpty() && !sameName(e.CurrentSetID, kBasicSet) && !e.A0100.isEmpty())
            SetGridStore(e.session().MainConnection, e.store().setTable(e.CurrentSetID))
                .markLatestRow(e.A0100);
        e.CurrentSetID = g.setId;
        // Changes still pending belong to the set being left and would be lost by close(), so they
        // are sent first.
        if (e.EditRecordset.isOpen()) {
            if (!e.EditRecordset.eof() && e.EditRecordset.hasPendingChanges())
                e.EditRecordset.updateBatch();
            e.EditRecordset.close();
        }
        storeOf(g).openRows(e.EditRecordset, e.A0100, db::Recordset::Lock::BatchOptimistic);
    }
    // Needed even when the set has not changed, because the editor's ColumnDefs may have been
    // filled for another grid since.
    SetShowColCollect(g);
}

// --- cell editing -----------------------------------------------------------------------------------

void SetGridPart::fpSpread_Click(int index, int col, int row)
{
    Grid& g = m_grids[index];
    // Headings report a column or row below 1 and do not open an editor.
    if (g.grid && col >= 1 && row >= 1)
        g.grid->setEditMode(true);
}

// Stores one value at once in the row whose key the grid row carries. It does not touch the cell's
// text, so after a throw the caller decides what the cell shows.
void SetGridPart::writeCell(Grid& g, int row, const QString& fieldName, const QVariant& value)
{
    ApplicantEditor& e = m_editor;
    const SetGridStore store = storeOf(g);
    db::Recordset& rows = e.EditRecordset;
    try {
        // A memo, a field box or another grid may have left EditRecordset on other rows.
        if (!store.holds(rows))
            store.openRows(rows, e.A0100, db::Recordset::Lock::BatchOptimistic);
        e.CurrentSetID = g.setId;
        // The row is found by its key and not by its number, so the write does not depend on both
        // sides keeping the same order.
        const QVariant key = g.grid->rowKey(row);
        // The rows already open are tried first. If the key is not among them they are read again,
        // and a second miss raises an error, so that no other row is written in its place.
        if (!SetGridStore::moveToKey(rows, key)) {
            // Rows written since it was opened.
            store.openRows(rows, e.A0100, db::Recordset::Lock::BatchOptimistic);
            if (!SetGridStore::moveToKey(rows, key))
                throw db::DbError(QStringLiteral("3021"),
                                  QStringLiteral("第%1行没有对应的记录，它可能已被删除。").arg(row),
                                  QStringLiteral("write ") + store.table());
        }
        // The rows are opened for batch updates, so the value reaches the database only with
        // updateBatch().
        rows.setValue(fieldName, value);
        rows.updateBatch();
    } catch (...) {
        // Nothing half-written stays pending to be sent with a later write.
        try {
            // An error from close() is swallowed here, so that the throw below passes on the first
            // error, the one that tells why the write failed.
            rows.close();
        } catch (...) {
        }
        throw;
    }
}

void SetGridPart::fpSpread_Change(int index, int col, int row)
{
    Grid& g = m_grids[index];
    // The grid can have more columns than there are definitions; a change in such a column is
    // ignored.
    if (!g.grid || col < 1 || col > g.columns.size() || row < 1)
        return;
    const ClsViewColumn& column = g.columns.at(col - 1);
    // A coded cell shows a description; its code is written only by picking or clearing.
    if (SetGridColumns::isCodeColumn(column))
        return;
    // The last argument tells the checker whether the cell belongs to set A025.
    const GridCellChecker::Result result =
        GridCellChecker::check(column, g.grid->text(col, row), sameName(g.setId, kAppraisalSet));
    switch (result.kind) {
    case Kind::Keep:
        return;
    case Kind::Refuse:
    case Kind::Unreadable:
        // fpSpread_LeaveCell reads this flag and holds the cursor in the cell.
        m_editor.CellCheckFailed = true;
        if (result.emptyBeforeMessage)
            g.grid->setText(col, row, QString());
        ui::message(result.message, result.title, ui::Icon::Information);
        // The refused text is removed whether or not it was already cleared before the message.
        // The stored value stays, because writeCell is not reached.
        g.grid->setText(col, row, QString());
        return;
    case Kind::Write:
        break;
    }
    try {
        // If this fails, the typed text stays in the cell and only the message is shown.
        writeCell(g, row, column.FieldName, result.value);
    } catch (...) {
        const auto [code, text] = errorOf(std::current_exception());
        ui::message(QStringLiteral("错误号：") + code + QStringLiteral("\n错误描述：") + text, kPromptTitle,
                    ui::Icon::Critical);
    }
}

void SetGridPart::fpSpread_LeaveCell(bool& cancel)
{
    // A refused cell keeps the cursor once; the flag serves every grid of the window.
    if (!m_editor.CellCheckFailed)
        return;
    cancel = true;
    m_editor.CellCheckFailed = false;
}

void SetGridPart::fpSpread_DblClick(int index, int col, int row)
{
    Grid& g = m_grids[index];
    // A double click on a heading picks nothing: it names no row.
    if (!g.grid || !m_rules.pickingGrids.contains(index) || col < 1 || row < 1 || row > g.grid->maxRows() ||
        col > g.columns.size())
        return;
    const ClsViewColumn& column = g.columns.at(col - 1);
    if (column.CodeID.isEmpty())
        return;
    // Kept so that the cell can go back to its former description when the write fails.
    const QString shown = g.grid->text(col, row);
    try {
        // No value means that nothing was picked; cell and database stay as they are.
        const std::optional<PickedCode> picked = pickCode(m_editor.session(), column.CodeID, &m_editor);
        if (!picked)
            return;
        // The cell gets the description and the database the code. The change handler returns
        // early for coded columns, so the description is never stored as a value.
        g.grid->setText(col, row, picked->description);
        writeCell(g, row, column.FieldName, picked->code);
    } catch (...) {
        g.grid->setText(col, row, shown);
        const auto [code, text] = errorOf(std::current_exception());
        ui::message(QStringLiteral("错误号：") + code + QStringLiteral("\n错误描述：") + text, kPromptTitle);
    }
}

void SetGridPart::fpSpread_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers, bool& handled)
{
    Grid& g = m_grids[index];
    if (!g.grid)
        return;
    const int col = g.grid->activeCol();
    const int row = g.grid->activeRow();
    if (col < 1 || row < 1)
        return;
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // On other cells the key stays unhandled and is left to the grid.
        if (col > g.columns.size() || !SetGridColumns::isCodeColumn(g.columns.at(col - 1)))
            return;
        handled = true;
        const QString shown = g.grid->text(col, row);
        g.grid->setText(col, row, QString());
        try {
            writeCell(g, row, g.columns.at(col - 1).FieldName, QStringLiteral(""));
        } catch (...) {
            // The old description returns before the error goes on to the guarded() call made in
            // wire().
            g.grid->setText(col, row, shown);
            throw;
        }
        return;
    }
    // Ctrl+Enter on a cell not being edited opens it on a new line; while editing, the grid's own
    // editor starts the new line.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, which is masked out so that both Enter keys
    // work. Ctrl must be the only other modifier: Ctrl+Shift+Enter does not count.
    if (enter && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && !g.grid->isEditing() &&
        !g.grid->isLocked(col, row)) {
        const grid::CellType type = g.grid->cellType(col, row);
        if (type.kind != grid::CellKind::Text || !type.multiLine)
            return;
        handled = true;
        // The line break goes to the end of the text, wherever the cell was clicked.
        g.grid->setText(col, row, g.grid->text(col, row) + QStringLiteral("\r\n"));
        g.grid->setEditMode(true);
    }
}

// --- row commands ---------------------------------------------------------------------------------

void SetGridPart::Command_Click(int index, int command)
{
    Grid& g = m_grids[index];
    if (!g.grid)
        return;
    // Adding starts with EditRecordset closed, whatever set it was on.
    if (command == kAdd && m_editor.EditRecordset.isOpen())
        m_editor.EditRecordset.close();
    SetShowColCollect(g);
    GridRowCommand(g, command);
}

void SetGridPart::GridRowCommand(Grid& g, int command)
{
    if (command < kAdd || command > kDelete)
        return;
    ApplicantEditor& e = m_editor;
    // Kept because adding a row can first create the person, which changes both members; the error
    // branch puts them back.
    const QString personBefore = e.A0100;
    const int orderBefore = e.NewOrderID;
    // Built at each call and not once, so that it takes the columns as they are after a refresh by
    // SetShowColCollect.
    const auto commands = [&] { return GridRowCommands(storeOf(g), *g.grid, g.columns, kRowHeight); };
    try {
        switch (command) {
        case kAdd:
            e.CurrentSetID = g.setId;
            // The person's id is handed over as a function, so that a missing person row is
            // written only when add() asks for the id. The last argument is the set's row limit: 3
            // for A005 under the title rules, 5 under the merit rules.
            commands().add(
                e.EditRecordset, e.DwNo,
                [&e] { return e.A0100.isEmpty() ? e.EnsurePersonRecord() : e.A0100; },
                m_rules.rowLimits.value(g.setId.toUpper()));
            return;
        case kSave:
            // A grid without rows is reported as saved without touching the database.
            if (g.grid->maxRows() < 1) {
                ui::message(kSaved, kPromptTitle, ui::Icon::Information);
                return;
            }
            // Zero means that every row is complete. The test comes before the one for sets
            // written cell by cell, so those are held to it too.
            if (const int row = commands().firstIncompleteRow()) {
                ui::message(QStringLiteral("在第【") + QString::number(row) +
                                QStringLiteral("】行中存在空信息项，请输入完整！"),
                            kPromptTitle);
                return;
            }
            if (savedCellByCell(g.setId)) {
                ui::message(kSaved, kPromptTitle, ui::Icon::Information);
                return;
            }
            if (!sameName(e.CurrentSetID, g.setId)) {
                e.CurrentSetID = g.setId;
                SetShowColCollect(g);
            }
            // EditRecordset, A0100 and NewOrderID are the editor's own members, shared with the
            // other grids.
            commands().save(e.EditRecordset, e.DwNo, e.A0100, e.NewOrderID);
            ui::message(kSaved, kPromptTitle, ui::Icon::Information);
            return;
        case kDelete:
            e.CurrentSetID = g.setId;
            commands().deleteActiveRow(e.EditRecordset, e.A0100);
            return;
        }
    } catch (...) {
        // The command's transaction is rolled back. A person row it made went with it.
        if (personBefore.isEmpty()) {
            // With the id left in place, the next add would find it non-empty, skip
            // EnsurePersonRecord and put rows under a person who is not stored.
            e.A0100 = personBefore;
            e.NewOrderID = orderBefore;
        }
        const auto [code, text] = errorOf(std::current_exception());
        ui::message(ui::errorNumberAndText(code, text), kSystemTitle, ui::Icon::Critical);
        // After a failed add or delete the grid's rows may no longer match the stored ones, so
        // they are loaded afresh.
        if (command == kSave)
            reopenRows(g); // the typed texts stay on screen to be mended; only the database went back
        else
            reload(g);
    }
}

void SetGridPart::reopenRows(Grid& g)
{
    // Runs inside the error branch of GridRowCommand. CurrentSetID changes only once the rows are
    // open, so a failed opening does not name a set whose rows are not there.
    guarded([&] {
        storeOf(g).openRows(m_editor.EditRecordset, m_editor.A0100, db::Recordset::Lock::BatchOptimistic);
        m_editor.CurrentSetID = g.setId;
    });
}

void SetGridPart::reload(Grid& g)
{
    // Called while another error is being handled; a second one is reported here and does not
    // leave the handler.
    try {
        SetGridLoader loader(codes());
        GridRowCommands(storeOf(g), *g.grid, g.columns, kRowHeight)
            .reload(m_editor.EditRecordset, m_editor.A0100, loader);
        m_editor.CurrentSetID = g.setId;
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

void installSetGrids(ApplicantEditor& editor)
{
    // The editor takes ownership of the part. Call this after the window's grids and buttons are
    // created, because the constructor connects those it finds.
    editor.addPart(std::make_unique<SetGridPart>(editor));
}

} // namespace zcps::records
