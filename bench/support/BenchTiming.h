#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <QElapsedTimer>
#include <vector>

namespace zcps::bench {

// Best of a few runs, in milliseconds; prepare runs before each timed part, untimed.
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

// The middle value; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace zcps::bench
