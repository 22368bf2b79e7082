#pragma once

#include "BenchTiming.h"
#include "db/Connection.h"

#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zcps::bench {

using EngineRun = std::function<bool(const char* engine, db::Connection&)>;

// Runs a benchmark on a fresh SQLite file and, when a server is given, on a fresh database there
// that is dropped afterwards. Returns whether every run met its goal.
inline bool onEachEngine(const QString& server, const EngineRun& run)
{
    bool ok = true;
    {
        QTemporaryDir dir;
        db::Connection c;
        c.open(QDir(dir.path()).filePath(QStringLiteral("bench.db")), {}, 20, true);
        ok = run("SQLite", c) && ok;
    }
    if (server.isEmpty()) {
        std::printf("PostgreSQL skipped: no server given (argument or ZCPS_TEST_PG)\n");
        return ok;
    }
    const QString name = QStringLiteral("zcps_bench_%1").arg(QCoreApplication::applicationPid());
    db::Connection admin;
    admin.open(server, QStringLiteral("postgres"), 10);
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    try {
        db::Connection c;
        c.open(server, name, 20);
        ok = run("PostgreSQL", c) && ok;
    } catch (...) {
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        throw;
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return ok;
}

} // namespace zcps::bench
