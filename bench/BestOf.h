#pragma once

#include <algorithm>
#include <functional>
#include <QElapsedTimer>

namespace zcps::bench {

// Best of `runs` runs, in milliseconds; prepare runs before each timed part, untimed.
inline double bestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& timed)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        timed();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace zcps::bench
