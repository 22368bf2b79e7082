#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace zcps {
class Session;
}

namespace zcps::startup {

// The code picker: a tree of one code set's codes, or of a unit table's units. In a code set only a
// code without codes below it may be chosen; in a unit table any unit.
class Frm_CodeView : public QDialog
{
    Q_OBJECT
public:
    // What pick() hands back.
    struct Choice
    {
        bool ok = false;     // a node was accepted
        QString code;        // UCodeID: the code; for a unit "UN" followed by the unit code
        QString description; // UCodeDes
        QString plainCode;   // the code without the "UN" of a unit
    };

    // Node data: the node key and the image numbers.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int SelectedImageRole = Qt::UserRole + 2;

    explicit Frm_CodeView(Session& session, QWidget* parent = nullptr);

    // The whole use in one call: a fresh picker for codeId ("UN": the unit table departmentTable),
    // with caption in place of "代码显示" when given, run modally through the dialog runner.
    [[nodiscard]] static Choice pick(Session& session, const QString& codeId,
                                     const QString& departmentTable = {}, const QString& caption = {},
                                     QWidget* parent = nullptr);

    // Results; a caller may preset them, they change only when a node is accepted.
    QString UCodeID;
    QString UCodeDes;
    bool UIsOk = false;

    // Inputs, set before the dialog is shown.
    void setCodeID(const QString& codeId) { m_codeId = codeId; }
    void setDepartmentTableName(const QString& table) { m_departmentTable = table; }

    QTreeWidget* Tv1 = nullptr;

    // Fills the tree; runs once, when the dialog is first shown or when called before that.
    void Form_Load();
    // A click on a node: accepts it, or refuses a code that has codes below it.
    void Tv1_NodeClick(QTreeWidgetItem* node);
    // Enter: accepts the selected node; nothing when none is selected.
    void acceptSelectedNode();

    [[nodiscard]] QTreeWidgetItem* findNode(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isUnitTable() const;
    [[nodiscard]] bool hasCodesBelow(QTreeWidgetItem* node, const QString& code) const;

    Session& m_session;
    QString m_codeId;
    QString m_departmentTable;
    QStringList m_codes; // the codes of the set shown, for the leaf test
    bool m_loaded = false;
};

} // namespace zcps::startup
