#pragma once

#include <optional>
#include <QStyledItemDelegate>

namespace zcps::grid {

class SpreadGrid;
class SpreadGridModel;

// Paints the grid's cells (active-cell frame, combo arrow, row selection) and makes the editor
// of each cell kind. The grid, not Qt's commit path, stores what an editor holds.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(SpreadGrid* grid, SpreadGridModel* model);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The editor's text in stored form; nullopt when a number is incomplete or out of range.
    [[nodiscard]] std::optional<QString> editorValue(QWidget* editor) const;
    [[nodiscard]] QString editorText(QWidget* editor) const;
    void placeCursorAtEnd(QWidget* editor) const;
    void clearEditor(QWidget* editor) const;
    void setEditSelection(QWidget* editor, int start, int length) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpreadGrid* m_grid;
    SpreadGridModel* m_model;
};

} // namespace zcps::grid
