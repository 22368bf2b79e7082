#include "ui/DatabaseWait.h"

#include "db/Connection.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace zcps::ui {
namespace {

// The waits come in short steps; the busy cursor goes once no step has come for this long.
constexpr int kCursorLingerMs = 400;

void waitStep()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QPointer<QTimer> idle;
    if (!idle) {
        idle = new QTimer(app);
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, app, [] { QApplication::restoreOverrideCursor(); });
    }
    if (!idle->isActive())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    idle->start(kCursorLingerMs);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void keepPaintingWhileDatabaseWaits()
{
    db::Connection::setWaitHook(&waitStep);
}

} // namespace zcps::ui
