#pragma once

#include "BenchEngines.h"

#include <cstdio>
#include <exception>
#include <QCoreApplication>

namespace zcps::bench {

// What a benchmark's main does once its application stands: the server from the first argument or
// $ZCPS_TEST_PG handed to the body; 0 when every goal was met, 1 when one was missed, 2 on an error,
// which is printed after the benchmark's name.
inline int guardedRun(int argc, char** argv, const char* name,
                      const std::function<bool(const QString& server)>& body)
{
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZCPS_TEST_PG");
    try {
        return body(server) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 2;
    }
}

inline int runOnEachEngine(int argc, char** argv, const char* name, const EngineRun& run)
{
    return guardedRun(argc, argv, name, [&](const QString& server) { return onEachEngine(server, run); });
}

// The main of a console benchmark: a core application, then the run on each engine.
inline int benchMain(int argc, char** argv, const char* name, const EngineRun& run)
{
    QCoreApplication app(argc, argv);
    return runOnEachEngine(argc, argv, name, run);
}

} // namespace zcps::bench
