#include "ui/DisabledWhileBusy.h"

namespace zcps::ui {

DisabledWhileBusy::DisabledWhileBusy(QWidget* widget) : m_widget(widget)
{
    if (!m_widget)
        return;
    // Its own state, not the one it inherits from a disabled parent.
    m_wasEnabled = !m_widget->testAttribute(Qt::WA_ForceDisabled);
    m_widget->setEnabled(false);
}

DisabledWhileBusy::~DisabledWhileBusy()
{
    if (m_widget)
        m_widget->setEnabled(m_wasEnabled);
}

} // namespace zcps::ui
