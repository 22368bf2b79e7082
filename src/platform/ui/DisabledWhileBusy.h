#pragma once

#include <QPointer>
#include <QWidget>

namespace zcps::ui {

// Disables a widget (a button, a whole window) while a job runs and gives it back its former
// state at the end, also when the job throws; a widget that was disabled already stays so.
class DisabledWhileBusy
{
public:
    explicit DisabledWhileBusy(QWidget* widget);
    ~DisabledWhileBusy();
    DisabledWhileBusy(const DisabledWhileBusy&) = delete;
    DisabledWhileBusy& operator=(const DisabledWhileBusy&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = false;
};

} // namespace zcps::ui
