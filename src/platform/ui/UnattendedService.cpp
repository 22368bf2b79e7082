/*
 * Stands in for the widgets by giving fixed answers, and restores whichever service it found on
 * construction, so nested instances must end in reverse order of creation.
 */
#include "ui/UnattendedService.h"

#include <QDialog>

namespace zcps::ui {

UnattendedService::UnattendedService() : m_previous(&service())
{
    setService(this);
}

UnattendedService::~UnattendedService()
{
    setService(m_previous);
}

Button UnattendedService::message(const Message& message)
{
    m_messages << message.text;
    if (message.defaultButton)
        return *message.defaultButton;
    // Without a stated default the set's first button answers: YesNo gives Yes.
    switch (message.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Button::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Button::Yes;
    case Buttons::RetryCancel:
        return Button::Retry;
    }
    return Button::Ok;
}

int UnattendedService::runDialog(QDialog&)
{
    return QDialog::Rejected;
}

} // namespace zcps::ui
