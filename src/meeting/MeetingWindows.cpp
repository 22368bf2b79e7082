/*
 * Registers the window factories of both evaluation kinds, so that callers open a window by its
 * name. Each factory holds only a pointer to its kind and builds a window when it is called.
 */
#include "meeting/MeetingWindows.h"

#include "meeting/console/Frm_ZCPS_ZCPS.h"
#include "meeting/results/Frm_Data_RS.h"
#include "meeting/results/Frm_ZCPS_EditPsResult.h"
#include "ui/WindowFactories.h"

namespace zcps::meeting {

void registerMeetingWindows(ui::WindowFactories& factories)
{
    for (const panel::EvaluationKind* kind :
         {&panel::EvaluationKind::title(), &panel::EvaluationKind::merit()}) {
        // The pointer is captured by value because the loop variable is gone when the factory
        // runs.
        factories.add(kind->consoleName, [kind](Session& session, const QVariantMap&, QWidget*) {
            return createMeetingConsole(session, *kind);
        });
        factories.add(kind->windowName(QStringLiteral("EditPsResult")),
                      [kind](Session& session, const QVariantMap&, QWidget* parent) {
                          return createResultEditor(session, *kind, parent);
                      });
        factories.add(kind->restoreName, [kind](Session& session, const QVariantMap&, QWidget* parent) {
            return createBallotRestore(session, *kind, parent);
        });
    }
}

} // namespace zcps::meeting
