// A program-like run for the tests: the application object, a login's connection in the
// process's session, an event loop, and the end. Arguments: data source [server database].
#include "app/Session.h"
#include "ui/Application.h"

#include <cstdio>
#include <QTimer>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zcps::ui::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        zcps::Session::instance().MainConnection.open(args.value(1), args.value(2));
        (void)zcps::Session::instance().MainConnection.scalar(
            QStringLiteral("SELECT count(*) FROM SysUserID"));
    } catch (const std::exception&) {
        std::fputs("could not open the database\n", stderr);
        return 3;
    }
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
