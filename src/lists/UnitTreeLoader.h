#pragma once

#include "lists/UnitRow.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace zcps::db {
class Connection;
}

namespace zcps::lists {

// Picture numbers (see startup::codeImage) of a unit tree's root and of a unit, plain and selected.
struct UnitTreePictures
{
    int root = 1;
    int unit = 2;
    int selectedUnit = 2;
};

// Fills a unit tree: the root "组织机构" (key "Root") and one node per unit, keyed "UN" followed by
// its code, hung below the node keyed CodeID followed by its PPtr. Every unit tree of the person
// lists and of the unit tree editor is built here.
//
// Usage: keep one loader beside the tree for the window's life; load() (again) whenever the unit
// table is read; find nodes with node()/unitNode(), which look keys up in a hash kept with the
// tree. A window that adds or removes nodes itself does it through addUnit()/remove() so the hash
// stays right. The unit code of a node is its key without the first two characters (unitCode()).
//
//   m_units = std::make_unique<UnitTreeLoader>(Tv); // root picture 1, units 2
//   if (m_units->load(session.MainConnection, QStringLiteral("sr_Py_Department")).isEmpty())
//       ...; // the tree holds the root alone
//   // on a click: UnitTreeLoader::isRoot(node), UnitTreeLoader::unitCode(node), node->text(0)
//
// Rows that the table should not hold are still shown: a row whose PPtr names no unit read before
// it hangs below the root, and of two rows with one code both are shown, the key finding the first.
class UnitTreeLoader
{
public:
    // Node data: the node key.
    static constexpr int KeyRole = Qt::UserRole;
    static const QString RootKey;    // "Root"
    static const QString RootText;   // "组织机构"
    static const QString UnitCodeId; // "UN": the CodeID of unit rows, and PPtr of the top level

    using Pictures = UnitTreePictures;

    explicit UnitTreeLoader(QTreeWidget* tree, Pictures pictures = {});

    // Reads the table's units by code and loads them (see load(rows)). Returns the rows read.
    QList<UnitRow> load(db::Connection& connection, const QString& unitTable);
    // Clears the tree and builds it from rows ordered by code, in one pass; the root is expanded
    // and nothing is selected.
    void load(const QList<UnitRow>& rows);

    [[nodiscard]] QTreeWidgetItem* root() const { return m_root; }
    // The node with this key ("Root", "UN0101"); nullptr when there is none.
    [[nodiscard]] QTreeWidgetItem* node(const QString& key) const;
    // The node of a unit code.
    [[nodiscard]] QTreeWidgetItem* unitNode(const QString& code) const;
    // Every unit code in the tree.
    [[nodiscard]] QSet<QString> codes() const;

    // Adds a unit node below parent (the root for a top-level unit) and returns it.
    QTreeWidgetItem* addUnit(QTreeWidgetItem* parent, const QString& code, const QString& text);
    // Removes the node with every node below it.
    void remove(QTreeWidgetItem* node);

    [[nodiscard]] static QString keyOf(const QTreeWidgetItem* node);
    [[nodiscard]] static bool isRoot(const QTreeWidgetItem* node);
    // The unit code of a node: its key without the first two characters; empty for the root.
    [[nodiscard]] static QString unitCode(const QTreeWidgetItem* node);
    // The unit codes of the node's direct children, in tree order.
    [[nodiscard]] static QStringList childCodes(const QTreeWidgetItem* node);

private:
    QTreeWidgetItem* makeNode(const QString& key, const QString& text, const QIcon& icon) const;
    void remember(const QString& key, QTreeWidgetItem* node);
    void forget(QTreeWidgetItem* node);

    QTreeWidget* m_tree;
    QIcon m_rootIcon;
    QIcon m_unitIcon;
    QTreeWidgetItem* m_root = nullptr;
    QHash<QString, QTreeWidgetItem*> m_nodes; // by upper-case key
};

} // namespace zcps::lists
