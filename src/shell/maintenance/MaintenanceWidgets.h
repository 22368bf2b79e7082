#pragma once

#include <functional>
#include <QList>
#include <QStyle>

class QDialog;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QWidget;

// The parts the backup and restore dialogs are built of.
namespace zcps::shell {

class BusyPanel;

struct BarButton
{
    QStyle::StandardPixmap icon;
    QString caption;
    std::function<void()> handler; // what it throws is reported, and the dialog goes on
};

// A tool bar of picture buttons; button n is the action "<name>_<n>".
[[nodiscard]] QToolBar* makeButtonBar(QWidget* parent, const char* name, const QList<BarButton>& buttons);
// The framed input area and a path box in it that only the program fills.
[[nodiscard]] QFrame* makeInputFrame(QWidget* parent, const char* name);
[[nodiscard]] QLineEdit* makePathBox(QFrame* frame, const char* name);
// The read-only note on where the backup file lies.
[[nodiscard]] QPlainTextEdit* makeServerPathNote(QWidget* parent, const char* name);

// The command bar on top, the input with the busy panel over it, then the widgets below.
void layOutMaintenanceDialog(QDialog* dialog, QToolBar* commands, QFrame* input, BusyPanel* busy,
                             const QList<QWidget*>& below);

} // namespace zcps::shell
