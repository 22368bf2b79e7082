#pragma once

#include "exchange/WebReceiveRun.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::exchange {

// Page 1 of the web-side receive wizard, "数据接收": choose and check the web-side data file and
// the person type. Made by its opener, it starts a new run of the wizard.
class Frm_ReceiveBS_Welcome : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_ReceiveBS_Welcome(Session& session, QWidget* parent = nullptr);
    // A first page made again by its run, showing what the first one held.
    Frm_ReceiveBS_Welcome(WebReceiveRun& run, const WebReceiveRun::WelcomeState& state);
    ~Frm_ReceiveBS_Welcome() override;

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdOpen = nullptr;
    QComboBox* cmbType = nullptr;
    QLabel* lblInfo = nullptr;
    QToolBar* Tbar = nullptr;

    void cmdOpen_Click();
    // "Next" and "Cancel".
    void Tbar_ButtonClick(const QString& key);

    [[nodiscard]] WebReceiveRun* run() const { return m_run; }

    // The window's close button cancels like "Cancel".
    void reject() override;

private:
    void build();

    QPointer<WebReceiveRun> m_run;
};

} // namespace zcps::exchange
