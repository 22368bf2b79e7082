#include "ui/Application.h"

#include "app/Session.h"
#include "db/Connection.h"
#include "ui/Ui.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zcps::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installQtTranslations();
}

Application::~Application()
{
    db::Connection::closeAll();
}

bool Application::installQtTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder :
         {programPath(QStringLiteral("translations")), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            installed = translator;
            return true;
        }
    }
    delete translator;
    return false;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return deliver(receiver, event);
}

bool Application::deliver(QObject* receiver, QEvent* event)
{
    try {
        return static_cast<QApplication*>(QCoreApplication::instance())
            ->QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace zcps::ui
