#pragma once

#include <algorithm>
#include <functional>
#include <QElapsedTimer>

namespace zcps::bench {

// Best of three runs, in milliseconds; prepare runs before each timed part, untimed.
inline double bestOf(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    constexpr int kRuns = 3;
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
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
