#pragma once

#include "shell/MenuCommandTable.h"
#include "shell/WindowOpener.h"

#include <functional>
#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace zcps {
class Session;
}

namespace zcps::shell {

// The base of the three management main windows: a maximized window with a background picture,
// a status bar (system name, an empty panel, today's date) and the menus of its table. Each item
// runs its command: a job of the window or a window opened by name; an item whose window or job
// is not available is disabled.
class OfficeMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    OfficeMainWindow(Session& session, const MainWindowTable& table, QWidget* parent = nullptr);
    ~OfficeMainWindow() override;

    [[nodiscard]] Session& session() const { return m_session; }
    [[nodiscard]] const MainWindowTable& table() const { return m_table; }
    [[nodiscard]] WindowOpener& opener() { return m_opener; }

    // A menu item or tool-bar button by name, a menu by name; nullptr when there is none.
    [[nodiscard]] QAction* action(const QString& name) const;
    [[nodiscard]] QMenu* menu(const QString& name) const;

    // Runs an item's command as its click does; errors are shown and the window goes on.
    void runItem(const QString& name);
    // Enables each item whose window can be made or whose job can run.
    void refreshEnabled();
    [[nodiscard]] bool isAvailable(const MenuItem& item) const;

    // The screen width that chooses the picture; the primary screen's unless a test sets one.
    void setScreenWidthSource(std::function<int()> source) { m_screenWidth = std::move(source); }
    // Chooses the background by screen width, once per window.
    void LoadBackgroundPicture();
    // The resource of the chosen picture; empty until it is loaded.
    [[nodiscard]] const QString& backgroundPicture() const { return m_picture; }

    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr; // the system's name
    QLabel* StatusPanel2 = nullptr; // empty
    QLabel* StatusPanel3 = nullptr; // today's date
    QToolBar* Toolbar1 = nullptr;   // only when the table has buttons

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The jobs of the window; a subclass may add its own.
    virtual void runJob(const MenuItem& item);

    void OpenPersonList(const MenuCommand& command);
    void OpenMeetingConsole(const MenuCommand& command);

private:
    void buildMenus();
    void buildButtons();
    QAction* makeAction(const MenuItem& item, QWidget* owner);
    void runCommand(const MenuItem& item);

    Session& m_session;
    const MainWindowTable& m_table;
    WindowOpener m_opener;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    std::function<int()> m_screenWidth;
    QString m_picture;
    bool m_pictureLoaded = false;
};

} // namespace zcps::shell
