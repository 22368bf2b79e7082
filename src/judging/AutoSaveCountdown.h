#pragma once

#include <QDateTime>
#include <QString>

namespace zcps::judging {

// The merit judging form's timed save of every vote: a count of minutes runs down once a minute,
// and the tick that finds it at 0 writes a new vote file and starts the count again. So with an
// interval of N minutes the files come N + 1 minutes apart.
class AutoSaveCountdown
{
public:
    static constexpr int kTickMs = 60000;
    static constexpr int kDefaultMinutes = 5;
    static constexpr int kMaxMinutes = 32767;

    // One tick: lowers delay when it is above 0 and returns false; true when it is 0 (this tick
    // saves, and a successful save sets delay to the interval again).
    [[nodiscard]] static bool tick(int& delay);

    // "yyyy-M-d-H-m.txt" in the program folder: no leading zeros, hour 0-23.
    [[nodiscard]] static QString filePath(const QDateTime& now);
};

} // namespace zcps::judging
