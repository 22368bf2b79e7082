#pragma once

#include <memory>
#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zcps::exchange {

class ExchangeDatabase;

// "Olvenar数据更新": takes an update-data file and appends its persons' basic-data rows to the
// outside personnel database typed in the window. Modal.
class Frm_UpdateTools : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_UpdateTools(QWidget* parent = nullptr);
    ~Frm_UpdateTools() override;

    QLineEdit* txtMdb = nullptr;
    QPushButton* cmdOpen = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtDBName = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPwd = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdExit = nullptr;

    void cmdOpen_Click();
    void ImportUpdateData();
    void cmdExit_Click();

    // The update-data file is open (an accepted choice).
    [[nodiscard]] bool hasFile() const { return bool(m_file); }

private:
    void closeFile();

    std::unique_ptr<ExchangeDatabase> m_file;
};

} // namespace zcps::exchange
