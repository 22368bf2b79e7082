#pragma once

#include <exception>
#include <optional>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every message box, question, input box, file dialog and modal window of ours goes through
// this service, so tests can script the answers and assert the exact texts.
namespace zcps::ui {

enum class Icon
{
    None,
    Information,
    Warning,
    Critical,
    Question
};
enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel
};
enum class Button
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry
};

struct Message
{
    QString title; // empty: the application's title
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Button> defaultButton; // unset: the first button
};

struct FileDialog
{
    enum class Mode
    {
        Open,
        Save,
        Folder
    };
    Mode mode = Mode::Open;
    QString title;
    QString filter;        // as the windows give it: "数据文件(*.JYK)|*.JYK" (pairs joined by "|")
    QString defaultSuffix; // "doc", "JYK"
    QString proposedName;  // file name or path proposed in the box
    QString folder;        // starting folder; empty: the program folder
    bool overwritePrompt = true;
};

// Result of a file dialog: nullopt when cancelled, possibly an empty text when confirmed empty.
using FileChoice = std::optional<QString>;

// The windows' filter ("Word文件(*.doc)|*.doc|所有文件(*.*)|*.*") in Qt's form
// ("Word文件 (*.doc);;所有文件 (*.*)"); several patterns of a pair ("*.jpg;*.bmp") stay together.
[[nodiscard]] QString qtFileFilter(const QString& filter);

class Service
{
public:
    virtual ~Service() = default;
    virtual Button message(const Message& message) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    virtual FileChoice fileDialog(const FileDialog& dialog) = 0;
    // Shows one of our own windows modally; returns its result code.
    virtual int runDialog(QDialog& dialog) = 0;
};

// The service in force: the real widgets one unless a test installed another.
[[nodiscard]] Service& service();
// Installs a service (a test double); nullptr puts the real one back.
void setService(Service* service);

// Shorthands over service().
Button message(const QString& text, const QString& title = {}, Icon icon = Icon::None,
               Buttons buttons = Buttons::Ok, std::optional<Button> defaultButton = std::nullopt);
void information(const QString& text, const QString& title = {});
void warning(const QString& text, const QString& title = {});
void critical(const QString& text, const QString& title = {});
[[nodiscard]] bool askYesNo(const QString& text, const QString& title = {}, Icon icon = Icon::Question,
                            Button defaultButton = Button::Yes);
[[nodiscard]] bool askOkCancel(const QString& text, const QString& title = {}, Icon icon = Icon::Question,
                               Button defaultButton = Button::Ok);
[[nodiscard]] std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                              const QString& defaultText = {});
[[nodiscard]] FileChoice fileDialog(const FileDialog& dialog);
int runDialog(QDialog& dialog);

// The two error layouts: a headline, then "错误号：" and "错误描述：" lines;
// and the number and text on two lines (shown under "错误提示" or a local title).
[[nodiscard]] QString errorWithLabels(const QString& headline, const QString& code, const QString& text);
[[nodiscard]] QString errorNumberAndText(const QString& code, const QString& text);

// The number and text of an error caught in a handler: a database error's own code and text, another
// exception's text under the code 0.
struct ErrorParts
{
    QString code;
    QString text;
};
[[nodiscard]] ErrorParts describeError(const std::exception_ptr& error);

// The caption of a message box that names none, as the system's own title. Not Qt's application
// display name: the window system would append that to every window's caption.
void setDefaultTitle(const QString& title);
[[nodiscard]] QString defaultTitle();

// Ends the program at once, as the logins' "exit" buttons do.
void quitProgram();

// Shows an exception that escaped an event handler ("错误提示", number and text) and returns;
// the program keeps running.
void reportException(const std::exception_ptr& error);

// Runs an event handler: what escapes it is shown by reportException, and the window goes on.
template <typename Handler> void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        reportException(std::current_exception());
    }
}

} // namespace zcps::ui
