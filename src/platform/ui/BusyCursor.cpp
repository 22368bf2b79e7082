/*
 * Pushes a wait cursor onto Qt's override stack and pops it once, whichever of restore() or the
 * destructor comes first.
 */
#include "ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace zcps::ui {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    restore();
}

void BusyCursor::restore()
{
    if (!m_active)
        return;
    m_active = false;
    QApplication::restoreOverrideCursor();
}

} // namespace zcps::ui
