#pragma once

#include "exchange/PackageHeader.h"

#include <memory>
#include <optional>
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::exchange {

// The receive dialog "数据接收": opens a data package, shows its header, takes the unit to receive
// under, and hands the package to the reader. The package is unpacked into a folder of the
// dialog's own, kept while the dialog holds that package.
class Frm_DataIncept : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_DataIncept(Session& session, QWidget* parent = nullptr);
    ~Frm_DataIncept() override;

    QGroupBox* Frame1 = nullptr; // "设置"
    QGroupBox* Frame2 = nullptr; // "文件信息"
    QLineEdit* Text1 = nullptr;  // the package file
    QLineEdit* Text2 = nullptr;  // the unit's name
    QToolBar* SelFile = nullptr;
    QToolBar* SelDepartment = nullptr;
    QLabel* Label2 = nullptr; // the header
    QLabel* Label4 = nullptr; // status
    QProgressBar* PBar = nullptr;
    QPushButton* SuperBtn1 = nullptr; // "接收"
    QPushButton* SuperBtn2 = nullptr; // "取消"

    // The toolbar buttons by key ("Open", "Department"); other keys do nothing.
    void SelFile_ButtonClick(const QString& key);
    void SelDepartment_ButtonClick(const QString& key);
    void OpenPackage();
    void ReceivePackage();

    // What the dialog holds now.
    [[nodiscard]] const std::optional<PackageHeader>& header() const { return m_header; }
    [[nodiscard]] QString typeList() const { return m_header ? m_header->personType : QString(); }
    [[nodiscard]] const QString& unitCode() const { return m_unitCode; }
    // The extracted "~Temp.mdb"; empty before a package is opened.
    [[nodiscard]] QString packageDatabase() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void startEmpty();
    void showHeader();
    void setWorking(bool working, const QString& text = {});

    Session& m_session;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::optional<PackageHeader> m_header;
    QString m_unitCode;
    QString m_unitTable;
    bool m_busy = false;
};

} // namespace zcps::exchange
