#pragma once

#include <functional>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::startup {

// The logins lead on to windows of other subsystems; each program installs the real ones, tests
// install recorders.

// Opens the title ("A001") or merit ("A002") applicant editor with the given FormWorkState.
using ApplicantEditorOpener = std::function<void(Session&, const QString& personType, int formWorkState)>;
void setApplicantEditorOpener(ApplicantEditorOpener opener);
void openApplicantEditor(Session& session, const QString& personType, int formWorkState);

// The management side's work modes and the main window each one opens.
enum class WorkMode
{
    Title,
    Merit,
    Units
};
using MainWindowOpener = std::function<void(Session&, WorkMode)>;
void setMainWindowOpener(MainWindowOpener opener);
void openMainWindow(Session& session, WorkMode mode);

} // namespace zcps::startup
