#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zcps {
class Session;
}

namespace zcps::startup {

// The code set dialog: changes a set's name and length (which may only grow, up to 20) and
// the width of the dictionary fields coded with it; tells the manager through EditSucceedEvent.
class Frm_ZCPS_CodeManage_Edit2 : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_ZCPS_CodeManage_Edit2(Session& session, QWidget* parent = nullptr);

    QString UCodeID;  // the set's CodeID
    QString UCodeDes; // the set's description
    QString ULen;     // the set's Length when the dialog opened

    QLabel* lblTitle = nullptr;
    QLineEdit* txtCodeID = nullptr;
    QLineEdit* txtCodeDes = nullptr;
    QLineEdit* txtLen = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Return = nullptr;

    // Fills the boxes from the members; runs once, when first shown or when called before that.
    void Form_Load();
    void Save_Click();

    static constexpr int kMaxLength = 20;

Q_SIGNALS:
    void EditSucceedEvent(const QString& CodeID, const QString& CodeDes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    bool m_loaded = false;
};

} // namespace zcps::startup
