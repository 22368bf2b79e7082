/*
 * Builds the nodes of a unit tree from table rows and keeps a hash from key to node beside it.
 * load() fills both in one pass, while addUnit() and remove() change both together, so that
 * lookups do not return nodes deleted here. A unit's code is not stored separately but cut from
 * its node's key.
 */
#include "lists/UnitTreeLoader.h"

#include "lists/UnitTreeStore.h"
#include "startup/CodeIcons.h"

#include <QTreeWidget>

namespace zcps::lists {

const QString UnitTreeLoader::RootKey = QStringLiteral("Root");
const QString UnitTreeLoader::RootText = QStringLiteral("组织机构");
const QString UnitTreeLoader::UnitCodeId = QStringLiteral("UN");

UnitTreeLoader::UnitTreeLoader(QTreeWidget* tree, Pictures pictures)
    : m_tree(tree), m_rootIcon(startup::codeImage(pictures.root, pictures.root)),
      m_unitIcon(startup::codeImage(pictures.unit, pictures.selectedUnit))
{}

QList<UnitRow> UnitTreeLoader::load(db::Connection& connection, const QString& unitTable)
{
    QList<UnitRow> rows = UnitTreeStore(connection, unitTable).units();
    load(rows);
    return rows;
}

QTreeWidgetItem* UnitTreeLoader::makeNode(const QString& key, const QString& text, const QIcon& icon) const
{
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, KeyRole, key);
    node->setIcon(0, icon);
    return node;
}

void UnitTreeLoader::remember(const QString& key, QTreeWidgetItem* node)
{
    // Keys are folded to upper case here and in every lookup, so "un01" finds "UN01". insert()
    // would replace an existing entry; the check keeps the first of two nodes with one key.
    const QString hashKey = key.toUpper();
    if (!m_nodes.contains(hashKey))
        m_nodes.insert(hashKey, node);
}

void UnitTreeLoader::load(const QList<UnitRow>& rows)
{
    // clear() deletes the old nodes, so the hash and m_root must be renewed right after it or they
    // would point to freed memory.
    m_tree->clear();
    m_nodes.clear();
    // Built apart from the view and handed to it whole: one insertion instead of one per unit.
    m_root = makeNode(RootKey, RootText, m_rootIcon);
    remember(RootKey, m_root);
    m_nodes.reserve(rows.size() + 1);
    for (const UnitRow& row : rows) {
        // A row with CodeID "UN", Code "0101" and PPtr "01" looks for the node "UN01" and is
        // itself remembered as "UN0101".
        QTreeWidgetItem* parent = m_root;
        if (!row.isTopLevel()) {
            // Code order brings a parent first; a parent not read before stands for the root.
            if (QTreeWidgetItem* found = m_nodes.value((row.CodeID + row.PPtr).toUpper());
                found && found != m_root)
                parent = found;
        }
        const QString key = row.CodeID + row.Code;
        QTreeWidgetItem* node = makeNode(key, row.Description, m_unitIcon);
        parent->addChild(node);
        remember(key, node);
    }
    m_tree->addTopLevelItem(m_root);
    m_root->setExpanded(true);
}

QTreeWidgetItem* UnitTreeLoader::node(const QString& key) const
{
    return m_nodes.value(key.toUpper());
}

QTreeWidgetItem* UnitTreeLoader::unitNode(const QString& code) const
{
    return node(UnitCodeId + code);
}

QSet<QString> UnitTreeLoader::codes() const
{
    QSet<QString> result;
    result.reserve(m_nodes.size());
    for (QTreeWidgetItem* item : m_nodes) {
        if (item != m_root)
            result.insert(unitCode(item));
    }
    return result;
}

// A null parent stands for the root. The node is appended behind the parent's existing children,
// whatever its code.
QTreeWidgetItem* UnitTreeLoader::addUnit(QTreeWidgetItem* parent, const QString& code, const QString& text)
{
    const QString key = UnitCodeId + code;
    QTreeWidgetItem* node = makeNode(key, text, m_unitIcon);
    (parent ? parent : m_root)->addChild(node);
    remember(key, node);
    return node;
}

void UnitTreeLoader::forget(QTreeWidgetItem* node)
{
    const QString hashKey = keyOf(node).toUpper();
    // With two nodes of one key the entry belongs to the first. Removing the second must leave it
    // in place, or the first could no longer be found.
    if (m_nodes.value(hashKey) == node)
        m_nodes.remove(hashKey);
    for (int i = 0; i < node->childCount(); ++i)
        forget(node->child(i));
}

void UnitTreeLoader::remove(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Has to run before the delete, which destroys the children too: forget() still reads their
    // keys to clear the hash.
    forget(node);
    if (node == m_root)
        m_root = nullptr;
    delete node;
}

QString UnitTreeLoader::keyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

bool UnitTreeLoader::isRoot(const QTreeWidgetItem* node)
{
    return node && keyOf(node) == RootKey;
}

QString UnitTreeLoader::unitCode(const QTreeWidgetItem* node)
{
    // A null node is allowed: keyOf() then gives an empty text, and mid(2) of that is empty again.
    return isRoot(node) ? QString() : keyOf(node).mid(2);
}

QStringList UnitTreeLoader::childCodes(const QTreeWidgetItem* node)
{
    QStringList codes;
    if (!node)
        return codes;
    codes.reserve(node->childCount());
    for (int i = 0; i < node->childCount(); ++i)
        codes.append(unitCode(node->child(i)));
    return codes;
}

} // namespace zcps::lists
