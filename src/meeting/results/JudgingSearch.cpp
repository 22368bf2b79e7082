/*
 * Supplies the judging forms with their candidate search: the registered callback runs the dialog
 * and turns its public members into a choice, or gives nullopt when IsOk was not set.
 */
#include "meeting/results/JudgingSearch.h"

#include "judging/CandidateSearch.h"
#include "meeting/results/Frm_ZCPS_EditPsResult_Query.h"
#include "ui/Ui.h"

namespace zcps::meeting {

void installJudgingSearch()
{
    judging::setCandidateSearchDialog([](Session& session, const panel::EvaluationKind& kind,
                                         QWidget* parent) -> std::optional<judging::CandidateSearchChoice> {
        Frm_ZCPS_EditPsResult_Query dialog(session, kind, parent);
        ui::runDialog(dialog);
        if (!dialog.IsOk)
            return std::nullopt;
        return judging::CandidateSearchChoice{dialog.strName, dialog.strZG, dialog.strZY};
    });
}

} // namespace zcps::meeting
