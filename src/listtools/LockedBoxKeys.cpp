/*
 * Names the keys a locked box lets through: Tab, Shift+Tab and Esc.
 */
#include "listtools/LockedBoxKeys.h"

#include <QKeyEvent>

namespace zcps::listtools {

bool passesLockedBox(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape;
}

} // namespace zcps::listtools
