/*
 * Keeps one installed callback for each of two kinds of window and calls it on request. Opening
 * before a callback is installed does nothing, and installing another replaces the earlier one.
 */
#include "startup/Openers.h"

namespace zcps::startup {
namespace {

ApplicantEditorOpener& editorOpener()
{
    // Built on first use, so it is ready even for a call during static initialization.
    static ApplicantEditorOpener opener;
    return opener;
}

MainWindowOpener& mainWindowOpener()
{
    static MainWindowOpener opener;
    return opener;
}

} // namespace

void setApplicantEditorOpener(ApplicantEditorOpener opener)
{
    editorOpener() = std::move(opener);
}

void openApplicantEditor(Session& session, const QString& personType, int formWorkState)
{
    if (editorOpener())
        editorOpener()(session, personType, formWorkState);
}

void setMainWindowOpener(MainWindowOpener opener)
{
    mainWindowOpener() = std::move(opener);
}

void openMainWindow(Session& session, WorkMode mode)
{
    if (mainWindowOpener())
        mainWindowOpener()(session, mode);
}

} // namespace zcps::startup
