#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zcps::startup {

// A topmost box with a text line and a progress bar that long jobs show while they run.
// Each job creates its own instance.
class Frm_Process : public QWidget
{
    Q_OBJECT
public:
    explicit Frm_Process(QWidget* parent = nullptr);

    void SetMaxValue(int maximum);
    void SetValue(int value);

    QLabel* Label1 = nullptr;
    QProgressBar* Probar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
    int m_max = 0;
    int m_value = 0;
};

} // namespace zcps::startup
