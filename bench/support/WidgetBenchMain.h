#pragma once

#include "BenchMain.h"

#include <QApplication>

namespace zcps::bench {

// The main of a benchmark of windows: an off-screen application, then the run on each engine.
inline int widgetBenchMain(int argc, char** argv, const char* name, const EngineRun& run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runOnEachEngine(argc, argv, name, run);
}

} // namespace zcps::bench
