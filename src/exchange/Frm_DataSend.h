#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::exchange {

// "数据发送": a unit sends the merit applicants, or the merit applicants and the judges, of a unit
// subtree as a summary package. The user picks the kind of persons, the unit and the target file;
// the dialog counts the persons and runs the summary package writer.
class Frm_DataSend : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_DataSend(Session& session, QWidget* parent = nullptr);
    ~Frm_DataSend() override;

    QGroupBox* Frame1 = nullptr; // "人员类别"
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1 = nullptr; // the unit
    QToolBar* SelDepartment = nullptr;
    QGroupBox* Frame2 = nullptr; // "存放位置"
    QLineEdit* Text2 = nullptr;  // the target file
    QToolBar* SelFile = nullptr;
    QLabel* Tranlbl = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* SuperBtn1 = nullptr; // "发送"
    QPushButton* SuperBtn2 = nullptr; // "取消"

    void Form_Load();
    // Empties the unit and the file chosen for the option left.
    void ClearSelection();
    void SelDepartment_ButtonClick(const QString& key);
    void SelFile_ButtonClick(const QString& key);
    void SendSummaryPackage();

    // The dialog's state: what the chosen option, unit and file gave.
    [[nodiscard]] const QString& typeList() const { return m_typeList; }
    [[nodiscard]] const QString& unitCode() const { return m_unitCode; }
    [[nodiscard]] const QString& packageKind() const { return m_kind; }

protected:
    void reject() override;

private:
    void setWorking(bool working);

    Session& m_session;
    QString m_typeList;
    QString m_unitCode;
    QString m_kind;
    bool m_busy = false;
};

} // namespace zcps::exchange
