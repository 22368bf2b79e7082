#pragma once

#include "judging/CandidateList.h"
#include "panel/EvaluationKind.h"

#include <functional>
#include <optional>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::judging {

// What the judge asked for in the candidate search dialog; any part may be empty.
struct CandidateSearchChoice
{
    QString name;     // a part of the name, taken literally
    QString code;     // title: one qualification code; merit: one honour-title code
    QString subjects; // subject codes joined by ":"
};

// The candidate search dialog lives with the meeting windows, which build on this library; the
// programs that open judging forms install it here. nullopt when the judge cancelled.
using CandidateSearchDialog = std::function<std::optional<CandidateSearchChoice>(
    Session& session, const panel::EvaluationKind& kind, QWidget* parent)>;
void setCandidateSearchDialog(CandidateSearchDialog dialog);
// Asks through the installed dialog; nullopt (as cancelled) when none is installed.
[[nodiscard]] std::optional<CandidateSearchChoice>
askCandidateSearch(Session& session, const panel::EvaluationKind& kind, QWidget* parent);

// The candidates the choice names: the name contains the text (letter case aside), the code is the
// qualification (title) or one of the honour titles (merit), and the subject is one of the codes.
[[nodiscard]] CandidateList::Predicate searchFilter(const CandidateSearchChoice& choice,
                                                    const panel::EvaluationKind& kind);

} // namespace zcps::judging
