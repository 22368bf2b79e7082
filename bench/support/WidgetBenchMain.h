#pragma once

#include "BenchEngines.h"

#include <QApplication>

namespace zcps::bench {

// The main of a benchmark of windows: an off-screen application, the server from the first
// argument or $ZCPS_TEST_PG, the run on each engine; 0 when every goal was met, 2 on an error.
inline int widgetBenchMain(int argc, char** argv, const char* name,
                           const std::function<bool(const char*, db::Connection&)>& run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZCPS_TEST_PG");
    try {
        return onEachEngine(server, run) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 2;
    }
}

} // namespace zcps::bench
