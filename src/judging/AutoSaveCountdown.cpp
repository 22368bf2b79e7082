/*
 * Runs the caller's delay down and names the save file; at 0 every tick returns true until the
 * caller resets it.
 */
#include "judging/AutoSaveCountdown.h"

#include "app/Session.h"

namespace zcps::judging {

bool AutoSaveCountdown::tick(int& delay)
{
    if (delay > 0) {
        --delay;
        return false;
    }
    return true;
}

QString AutoSaveCountdown::filePath(const QDateTime& now)
{
    return programPath(now.toString(QStringLiteral("yyyy-M-d-H-m")) + QStringLiteral(".txt"));
}

} // namespace zcps::judging
