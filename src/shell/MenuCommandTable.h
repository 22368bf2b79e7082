#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zcps::panel {
struct EvaluationKind;
}

namespace zcps::shell {

// Which management main window a table belongs to.
enum class OfficeSide
{
    Title,
    Merit,
    Units
};

// The evaluation whose tables and windows a title or merit main window manages.
[[nodiscard]] const panel::EvaluationKind& evaluationKind(OfficeSide side);

// How a menu item shows its window.
enum class ShowMode
{
    Modal,        // a fresh instance each use, released when it closes
    ModalKept,    // one instance, made on first use and shown again afterwards
    Modeless,     // a further window on each use, living on beside the main window
    ModelessKept, // one window, shown again while it is open
};

// The jobs the main windows run themselves.
enum class Job
{
    None, // the item only shows its target window
    OpenPersonList,
    OpenMeetingConsole,
    Exit,
    CreateNumbers,
    BuildTemplateLibrary,
    ExportUpdateData,
    ExportPaperData,
};

struct MenuCommand
{
    Job job = Job::None;
    // The window shown (by the job, or directly); empty for jobs without a window. A job that
    // another library carries out is registered like a window whose factory runs it and makes none.
    QString target;
    ShowMode mode = ShowMode::Modal;
    QVariantMap members;     // set on the window before it shows
    bool ownSession = false; // the window works in a session of its own (the judges' login)
};

struct MenuItem
{
    QString name;
    QString caption;     // empty for a separator
    QString key;         // "Ctrl+U"
    bool hidden = false; // never visible; its key does nothing
    MenuCommand command;

    [[nodiscard]] bool isSeparator() const { return caption.isEmpty(); }
};

struct Menu
{
    QString name;
    QString caption;
    bool hidden = false; // hidden with all its items
    QList<MenuItem> items;
};

// Everything a management main window shows: caption, menus and the buttons of its tool bar.
struct MainWindowTable
{
    OfficeSide side = OfficeSide::Title;
    QString windowName;
    QString caption;
    QList<Menu> menus;
    QList<MenuItem> buttons;

    // The item of a menu or a button by name; nullptr when there is none.
    [[nodiscard]] const MenuItem* item(const QString& name) const;
};

// The menu trees of the three main windows, each item with the command it runs.
class MenuCommandTable
{
public:
    [[nodiscard]] static const MainWindowTable& title();
    [[nodiscard]] static const MainWindowTable& merit();
    [[nodiscard]] static const MainWindowTable& units();
    [[nodiscard]] static const MainWindowTable& of(OfficeSide side);
};

} // namespace zcps::shell
