/*
 * Makes, fills and reads the editors of grid cells, and draws the combo arrow and active-cell
 * frame over the standard item painting. createEditor picks a widget by the cell's kind and
 * reports it to the grid, setEditorData loads the stored text into it, and editorValue turns its
 * content back into text to store. Events of an open editor pass through eventFilter, which hands
 * key presses to the grid and ends the edit when the focus goes to another control. The grid's
 * m_editor and m_editIndex tell these methods which edit is open.
 */
#include "grid/GridDelegate.h"

#include "grid/GridTextEdit.h"
#include "grid/NumberValidator.h"
#include "grid/SpreadGrid.h"
#include "grid/SpreadGridModel.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextCursor>

namespace zcps::grid {

GridDelegate::GridDelegate(SpreadGrid* grid, SpreadGridModel* model)
    : QStyledItemDelegate(grid), m_grid(grid), m_model(model)
{}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    const CellType& type = m_model->cellType(index.row(), index.column());
    QWidget* editor = nullptr;
    switch (type.kind) {
    case CellKind::Text:
        if (type.multiLine) {
            editor = new GridTextEdit(type.maxLength, parent);
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            // Zero means no limit in CellType, but would keep a QLineEdit from taking any
            // character.
            if (type.maxLength > 0)
                line->setMaxLength(type.maxLength);
            editor = line;
        }
        break;
    case CellKind::Integer:
    case CellKind::Float: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // The line edit owns the validator, so both are deleted together. An integer cell passes 0
        // decimals whatever type.decimals holds.
        line->setValidator(new NumberValidator(type.kind == CellKind::Integer ? 0 : type.decimals,
                                               type.minimum, type.maximum, line));
        editor = line;
        break;
    }
    case CellKind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(type.items);
        // The limit is never below the item count: 14 items give 14, 3 items give 10.
        combo->setMaxVisibleItems(std::max(10, int(type.items.size())));
        SpreadGrid* grid = m_grid;
        // A choice is stored at once, as the judging grid counts votes on each change.
        connect(combo, &QComboBox::activated, grid, [grid, combo] {
            // A combo that is no longer the open editor must not end the edit of another cell.
            if (grid->m_editor == combo)
                grid->finishEdit(true);
        });
        editor = combo;
        break;
    }
    case CellKind::Static:
        return nullptr;
    }
    editor->setObjectName(QStringLiteral("spreadGridEditor"));
    m_grid->editorCreated(editor, index);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString& text = m_model->text(index.row(), index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A number editor checks each keystroke only from a valid text on: one the program put
        // into the cell that is no number is not offered for editing.
        QString shown = text;
        int pos = 0;
        // Only Invalid blanks the editor: with a range of 0 to 100, 250 is dropped, while 12a
        // counts as Intermediate and is shown.
        if (line->validator() && line->validator()->validate(shown, pos) == QValidator::Invalid)
            shown.clear();
        // Setting the same text again would lose the cursor position and the undo history.
        if (line->text() != shown)
            line->setText(shown);
    } else if (auto* memo = qobject_cast<GridTextEdit*>(editor)) {
        const QString shown = GridTextEdit::toShown(text);
        if (memo->toPlainText() != shown)
            memo->setPlainText(shown);
        memo->selectAll(); // typing replaces the text, as in a line editor
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text that matches no item gives -1, which leaves the combo without a choice;
        // editorValue then keeps the old text.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    }
}

// Unchanged content returns the stored text itself, so opening and closing a cell does not
// reformat it. The cell is found through m_editIndex, so the editor passed in must be the one open
// for that index. nullopt comes back only for a widget of none of the three types handled here.
std::optional<QString> GridDelegate::editorValue(QWidget* editor) const
{
    const QModelIndex index = m_grid->m_editIndex;
    const QString& old = m_model->text(index.row(), index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // setText leaves a line edit unmodified, so a number that setEditorData blanked is kept
        // unless the user types. With 2 decimals an edited 1.5 is stored as 1.50, but an untouched
        // one stays 1.5.
        if (const auto* number = qobject_cast<const NumberValidator*>(line->validator()))
            return !line->isModified() || line->text() == old ? std::optional<QString>(old)
                                                              : number->stored(line->text());
        return line->text();
    }
    if (auto* memo = qobject_cast<GridTextEdit*>(editor)) {
        if (memo->toPlainText() == GridTextEdit::toShown(old))
            return old;
        return memo->storedText();
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0 || combo->currentIndex() == combo->findText(old, Qt::MatchExactly))
            return old;
        return combo->currentText();
    }
    return std::nullopt;
}

// Unlike editorValue, does not compare with the stored text or format numbers: a typed 1.5 stays
// 1.5.
QString GridDelegate::editorText(QWidget* editor) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* memo = qobject_cast<GridTextEdit*>(editor))
        return memo->storedText();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return {};
}

void GridDelegate::placeCursorAtEnd(QWidget* editor) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->deselect();
        line->end(false);
    } else if (auto* memo = qobject_cast<GridTextEdit*>(editor)) {
        // Moving the cursor also drops the selection setEditorData made, so typing adds to the
        // text instead of replacing it.
        memo->moveCursor(QTextCursor::End);
    }
}

void GridDelegate::clearEditor(QWidget* editor) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->clear();
    else if (auto* memo = qobject_cast<GridTextEdit*>(editor))
        memo->clear();
}

void GridDelegate::setEditSelection(QWidget* editor, int start, int length) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setSelection(start, length);
    } else if (auto* memo = qobject_cast<GridTextEdit*>(editor)) {
        QTextCursor cursor = memo->textCursor();
        const int end = int(memo->toPlainText().size());
        // QTextCursor ignores a position outside the text, hence the clamping. In a text of 5
        // characters, start 3 and length 10 select from 3 to 5.
        cursor.setPosition(std::clamp(start, 0, end));
        cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus; // the active cell gets its own frame
    // The views run with NoSelection, so the highlight of the active row has to be set here.
    if (m_grid->m_rowSelection && index.row() == m_grid->currentIndex().row())
        option->state |= QStyle::State_Selected;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (m_model->cellType(index.row(), index.column()).kind == CellKind::Combo) {
        QStyleOption arrow;
        arrow.initFrom(option.widget);
        const int side = std::min(option.rect.height(), 14);
        // A cell 100 wide and 24 high at the origin gets a 14 pixel square at x 85, y 4.
        arrow.rect = QRect(option.rect.right() - side, option.rect.center().y() - side / 2, side, side);
        arrow.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
    }
    if (index == m_grid->currentIndex() && !(m_grid->m_editor && m_grid->m_editIndex == index)) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
        painter->setBrush(Qt::NoBrush);
        // The 2 pixel pen is centred on its path, so an inset of 1 keeps the whole stroke inside
        // the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

// The base class filter is not called, so Qt's own handling of Tab, Enter, Escape and focus loss
// does not run beside the grid's.
bool GridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return m_grid->editorKeyPress(editor, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
        // Keys the grid acts on must reach the editor, not a shortcut of the window.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab) {
            // An accepted override makes Qt deliver the key as an ordinary KeyPress, which the
            // case above gives to the grid.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        // Another control of the window took the focus: the edit ends there. A popup, another
        // window (a message box) or a move within the grid leave the editor as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
            editor != m_grid->m_editor)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (!now || now == editor || editor->isAncestorOf(now) || now->window() != m_grid->window() ||
            now == m_grid || m_grid->isAncestorOf(now))
            return false;
        m_grid->finishEdit(true);
        return false;
    }
    default:
        return false;
    }
}

} // namespace zcps::grid
