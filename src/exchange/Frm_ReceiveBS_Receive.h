#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolBar;

namespace zcps::exchange {

class WebReceiveRun;

// Page 3 of the web-side receive wizard, "数据导入": runs the receive with a progress bar.
// Modeless; owned by its run. "Run" may be pressed again, which repeats the whole receive.
class Frm_ReceiveBS_Receive : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_ReceiveBS_Receive(WebReceiveRun& run);

    QString uPersType;

    QLabel* Label1 = nullptr;     // the step
    QLabel* lblPercent = nullptr; // value / maximum
    QProgressBar* Probar = nullptr;
    QToolBar* Toolbar1 = nullptr;

    // "Previous", "Cancel", "Run".
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void receive();

    WebReceiveRun& m_run;
};

} // namespace zcps::exchange
