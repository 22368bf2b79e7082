/*
 * Shows codes or units as a tree in a modal dialog and hands the accepted node back as a Choice.
 * pick() sets the inputs, loads the tree and runs the dialog; a click or Enter leads to
 * Tv1_NodeClick(), which fills the result members and accepts the dialog. Code sets and unit
 * tables differ in node keys, pictures and the leaf rule, and isUnitTable() decides between them.
 * The inputs must be set before Form_Load(), which reads them once.
 */
#include "startup/Frm_CodeView.h"

#include "app/Session.h"
#include "startup/CodeIcons.h"
#include "startup/CodeTableStore.h"
#include "ui/Ui.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zcps::startup {

namespace {

const QString kUnitCodeId = QStringLiteral("UN");

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

Frm_CodeView::Frm_CodeView(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_session(session)
{
    setObjectName(QStringLiteral("Frm_CodeView"));
    setWindowTitle(QStringLiteral("代码显示"));
    setSizeGripEnabled(true);

    Tv1 = new QTreeWidget(this);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setHeaderHidden(true);
    Tv1->setColumnCount(1);
    Tv1->setSelectionMode(QAbstractItemView::SingleSelection);
    Tv1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Tv1);
    resize(320, 420);

    connect(Tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // An exception must not travel through Qt's signal and event handling, so it is caught and
        // reported here.
        try {
            Tv1_NodeClick(node);
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
}

Frm_CodeView::Choice Frm_CodeView::pick(Session& session, const QString& codeId,
                                        const QString& departmentTable, const QString& caption,
                                        QWidget* parent)
{
    Frm_CodeView dialog(session, parent);
    dialog.setCodeID(codeId);
    dialog.setDepartmentTableName(departmentTable);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    // Loading before the dialog runs lets a database error reach the caller of pick(); from
    // showEvent() it would only be reported. The later showEvent() finds m_loaded set and does
    // nothing.
    dialog.Form_Load();
    ui::runDialog(dialog);

    Choice choice;
    choice.ok = dialog.UIsOk;
    if (choice.ok) {
        choice.code = dialog.UCodeID;
        choice.description = dialog.UCodeDes;
        // Unit key UN0101 gives plainCode 0101; in a code set plainCode equals code.
        choice.plainCode = dialog.isUnitTable() ? choice.code.mid(kUnitCodeId.size()) : choice.code;
    }
    return choice;
}

bool Frm_CodeView::isUnitTable() const
{
    return m_codeId.compare(kUnitCodeId, Qt::CaseInsensitive) == 0;
}

void Frm_CodeView::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the read, so a load that throws is not tried again on the next show.
    m_loaded = true;

    CodeTableStore store(m_session.MainConnection);
    const bool units = isUnitTable();
    const QList<CodeItemRow> rows = units ? store.units(m_departmentTable) : store.codeItems(m_codeId);
    if (rows.isEmpty())
        return;

    Tv1->clear();
    m_codes.clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    // Rows come sorted by Code, so a parent such as 01 is already in nodes when its child 0101 is
    // reached.
    for (const CodeItemRow& row : rows) {
        const QString separator = units ? QString() : QStringLiteral(":");
        // In a code set AB the code 01 gets the key AB:01; the unit 01 gets UN01, which is also
        // the form handed to the caller.
        const QString key = row.CodeID + separator + row.Code;
        const bool topLevel = units ? row.PPtr.compare(kUnitCodeId, Qt::CaseInsensitive) == 0
                                    : row.PPtr.compare(m_codeId, Qt::CaseInsensitive) == 0;
        const int normal = units ? 1 : (topLevel ? 3 : 4);
        const int selected = units ? 2 : normal;

        auto* node = new QTreeWidgetItem(QStringList{row.Description});
        node->setData(0, KeyRole, key);
        node->setData(0, ImageRole, normal);
        node->setData(0, SelectedImageRole, selected);
        node->setIcon(0, codeImage(normal, selected));

        // A row whose parent is missing stands at the top level rather than being lost.
        QTreeWidgetItem* parent =
            topLevel ? nullptr : nodes.value((row.CodeID + separator + row.PPtr).toUpper());
        if (parent)
            parent->addChild(node);
        else
            Tv1->addTopLevelItem(node);
        const QString hashKey = key.toUpper();
        // With a repeated key the first node stays the parent for later children.
        if (!nodes.contains(hashKey))
            nodes.insert(hashKey, node);
        m_codes.append(row.Code);
    }
}

QTreeWidgetItem* Frm_CodeView::findNode(const QString& key) const
{
    for (QTreeWidgetItemIterator it(Tv1); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

bool Frm_CodeView::hasCodesBelow(QTreeWidgetItem* node, const QString& code) const
{
    if (node->childCount() > 0)
        return true;
    // The same rule as the record editors' leaf test: any other code that begins with this one.
    for (const QString& other : m_codes) {
        // Comparing sizes keeps the code from matching itself. With 01 and 0102 in the set, 01 is
        // refused even if 0102 hangs elsewhere in the tree.
        if (other.size() > code.size() && other.startsWith(code, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void Frm_CodeView::Tv1_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    if (isUnitTable()) {
        UCodeID = key;
    } else {
        const QString code = key.mid(key.indexOf(QLatin1Char(':')) + 1);
        if (hasCodesBelow(node, code)) {
            ui::message(QStringLiteral("请录入到最底层！"), QStringLiteral("提示"), ui::Icon::Information);
            // UIsOk is untouched and the dialog stays open for another choice.
            return;
        }
        UCodeID = code;
    }
    UCodeDes = node->text(0);
    UIsOk = true;
    accept();
}

void Frm_CodeView::acceptSelectedNode()
{
    QTreeWidgetItem* node = Tv1->currentItem();
    // Qt tracks the current item apart from the selection, so a current node alone is not enough.
    if (node && node->isSelected())
        Tv1_NodeClick(node);
}

void Frm_CodeView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        Form_Load();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

void Frm_CodeView::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        acceptSelectedNode();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Frm_CodeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tv1 && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        try {
            acceptSelectedNode();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
        // Consumed here, so that the tree passes nothing on to keyPressEvent(), which would handle
        // the same Enter a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zcps::startup
