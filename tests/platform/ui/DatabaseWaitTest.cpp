#include "ui/DatabaseWait.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

using namespace zcps;

// A window's clock keeps ticking, under the busy cursor, while a write waits for a database file
// another program holds locked; the write then fails by itself, the lock still held.
TEST(DatabaseWait, a_locked_file_keeps_the_windows_ticking_under_the_busy_cursor)
{
    auto t = test::TestDatabase::empty(db::Engine::Sqlite);
    auto& c = t->connection();
    c.execute(QStringLiteral("CREATE TABLE t1 (RID integer primary key, a integer)"));
    auto holder = t->openAnother();
    holder->beginWithWriteLock(QStringLiteral("t1"));
    ui::keepPaintingWhileDatabaseWaits();
    const auto unhook = qScopeGuard([] { db::Connection::setWaitHook({}); });

    int ticks = 0;
    int busyTicks = 0;
    QTimer clock;
    clock.setInterval(100);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            ++busyTicks;
    });
    clock.start();
    EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (1, 1)")), db::DbError);
    clock.stop();
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(busyTicks, ticks);
    // The cursor comes back once the waiting is over.
    for (int i = 0; i < 200 && QApplication::overrideCursor(); ++i) {
        QThread::msleep(20);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    holder->rollback();
}
