#pragma once

#include "lists/UnitEditResults.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zcps::lists {

// The unit edit dialog: one unit's code, name and contacts for a new unit, or the name and
// contacts of an existing one. It writes its results into its owner; for a new unit it then raises
// ValidateDepartmentCode, on which the owner refuses a used code or closes it and sets blnOk.
class Frm_EditUnit : public QDialog
{
    Q_OBJECT
public:
    // The most characters the code box takes from the keyboard.
    static constexpr int TypedCodeLength = 3;

    explicit Frm_EditUnit(UnitEditResults& owner, QWidget* parent = nullptr);

    // Inputs, set before the dialog is shown (setCodeVal after CodeBc, whose width it fills to).
    QString ParentKey;    // the new unit's parent code; empty at the top level
    int CodeLen = 0;      // full code length of the level; 10 on a level without units
    int CodeBc = 0;       // segment width; 0 on a level without units; "EDIT": the code's length
    QString CurrentState; // "ADDTJ" beside the selected unit, "ADDXJ" below it, "EDIT"
    QString Description;
    QString LinkMan;
    QString LinkTel;
    QString LinkCombinedSet;
    // The proposed code, or the edited unit's code, filled with leading zeros to CodeBc.
    void setCodeVal(const QString& value);
    [[nodiscard]] const QString& codeVal() const { return m_codeVal; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;       // code
    QLineEdit* Text2 = nullptr;       // name
    QLineEdit* Text3 = nullptr;       // contact
    QLineEdit* Text4 = nullptr;       // phone
    QLineEdit* Text5 = nullptr;       // mobile
    QPushButton* SuperBtn1 = nullptr; // 确定
    QPushButton* SuperBtn2 = nullptr; // 取消

    // Fills the boxes from the inputs; runs once, when first shown or when called before that.
    void Form_Load();
    void SuperBtn1_Click();
    void SuperBtn2_Click();

Q_SIGNALS:
    void ValidateDepartmentCode();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeOwner(bool withCode);

    UnitEditResults& m_owner;
    QString m_codeVal;
    bool m_loaded = false;
};

} // namespace zcps::lists
