/*
 * Gives the program one set of calls for messages, questions, input and file dialogs, and passes
 * each to the current Service. That is the one set through setService, or else a WidgetService.
 * The message helpers all end in message(), and reportException uses the same route to show a
 * caught exception. The installed service and the default title are program-wide state without
 * locking.
 */
#include "ui/Ui.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "ui/WidgetService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace zcps::ui {

namespace {

// Not owned: whoever installs a service keeps it alive until another one, or null for the built-in
// one, is set.
Service* g_installed = nullptr;

Service& realService()
{
    // Created on first use, so it never comes into being while an installed service answers every
    // call.
    static WidgetService real;
    return real;
}

} // namespace

Service& service()
{
    return g_installed ? *g_installed : realService();
}

void setService(Service* service)
{
    g_installed = service;
}

Button message(const QString& text, const QString& title, Icon icon, Buttons buttons,
               std::optional<Button> defaultButton)
{
    return service().message(Message{title, text, icon, buttons, defaultButton});
}

void information(const QString& text, const QString& title)
{
    message(text, title, Icon::Information);
}

void warning(const QString& text, const QString& title)
{
    message(text, title, Icon::Warning);
}

void critical(const QString& text, const QString& title)
{
    message(text, title, Icon::Critical);
}

bool askYesNo(const QString& text, const QString& title, Icon icon, Button defaultButton)
{
    // Any answer other than Yes counts as no.
    return message(text, title, icon, Buttons::YesNo, defaultButton) == Button::Yes;
}

bool askOkCancel(const QString& text, const QString& title, Icon icon, Button defaultButton)
{
    return message(text, title, icon, Buttons::OkCancel, defaultButton) == Button::Ok;
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return service().inputBox(prompt, title, defaultText);
}

FileChoice fileDialog(const FileDialog& dialog)
{
    // The windows' dialogs start in the program folder unless they name another.
    if (dialog.folder.isEmpty() && !QFileInfo(dialog.proposedName).isAbsolute()) {
        // An absolute proposed name already carries its folder, so only the other case gets the
        // program folder, set on a copy because the request is const.
        FileDialog inProgramFolder = dialog;
        inProgramFolder.folder = programFolder();
        return service().fileDialog(inProgramFolder);
    }
    return service().fileDialog(dialog);
}

int runDialog(QDialog& dialog)
{
    return service().runDialog(dialog);
}

QString qtFileFilter(const QString& filter)
{
    // The description often repeats the patterns in brackets; Qt wants them exactly once, after a blank.
    static const QRegularExpression trailingPatterns(
        QStringLiteral("\\s*[(（][^()（）]*[*?][^()（）]*[)）]\\s*$"));
    // Descriptions and patterns alternate: "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt
    // *.log)", and further pairs are joined with ";;".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i);
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // Skips the empty pair that a trailing "|" leaves behind.
        if (description.trimmed().isEmpty() && patterns.isEmpty())
            continue;
        // Removes closing brackets only if they hold * or ?, so "Report (old)" keeps its words.
        description.remove(trailingPatterns);
        description = description.trimmed();
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        patterns = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        result.append(description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                            : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return result.join(QStringLiteral(";;"));
}

QString errorWithLabels(const QString& headline, const QString& code, const QString& text)
{
    return headline + QStringLiteral("\n错误号：") + code + QStringLiteral("\n错误描述：") + text;
}

QString errorNumberAndText(const QString& code, const QString& text)
{
    return code + QStringLiteral("\n") + text;
}

ErrorParts describeError(const std::exception_ptr& error)
{
    // Code "0" stays for everything but a DbError, which brings its own code. The pointer must not
    // be null, since rethrowing a null one is undefined; reportException checks this first.
    ErrorParts parts{QStringLiteral("0"), {}};
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        parts = {e.code(), e.text()};
    } catch (const std::exception& e) {
        parts.text = QString::fromUtf8(e.what());
    } catch (...) {
        parts.text = QStringLiteral("未知错误");
    }
    return parts;
}

void reportException(const std::exception_ptr& error)
{
    if (!error)
        return;
    const ErrorParts parts = describeError(error);
    // Called at the event-loop boundary: a failure while showing the report must not escape too.
    try {
        critical(errorNumberAndText(parts.code, parts.text), QStringLiteral("错误提示"));
    } catch (...) {
    }
}

namespace {
QString& defaultTitleStore()
{
    static QString title = QStringLiteral("教师职称评审系统");
    return title;
}
} // namespace

void setDefaultTitle(const QString& title)
{
    defaultTitleStore() = title;
}

QString defaultTitle()
{
    return defaultTitleStore();
}

void quitProgram()
{
    // Only tells the event loop to end; control returns to the caller, whose remaining code still
    // runs.
    QCoreApplication::exit(0);
}

} // namespace zcps::ui
