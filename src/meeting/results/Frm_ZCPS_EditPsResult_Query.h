#pragma once

#include "panel/EvaluationKind.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zcps {
class Session;
}
namespace zcps::startup {
class CodePickerBox;
}

namespace zcps::meeting {

// The candidate search dialog: subjects, one qualification (title) or honour title (merit), and a
// part of a name, handed back through the public members. Title and merit alike
// (Frm_ZCPS_EditPsResult_Query / Frm_ZCPY_EditPsResult_Query).
class Frm_ZCPS_EditPsResult_Query : public QDialog
{
    Q_OBJECT
public:
    Frm_ZCPS_EditPsResult_Query(Session& session, const panel::EvaluationKind& kind,
                                QWidget* parent = nullptr);

    QString strZG; // title: one qualification code; merit: strCH, one honour-title code
    QString strZY; // subject codes joined by ":"
    QString strName;
    bool IsOk = false;

    [[nodiscard]] const QString& strCH() const { return strZG; }

    void SuperBtn1_Click();
    void SuperBtn2_Click();

    startup::CodePickerBox* txtZY;
    startup::CodePickerBox* Text2; // merit: TxtCH
    QLineEdit* txtName;
    QPushButton* SuperBtn1;
    QPushButton* SuperBtn2;
};

} // namespace zcps::meeting
