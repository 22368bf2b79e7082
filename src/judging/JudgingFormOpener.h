#pragma once

#include "panel/EvaluationKind.h"

#include <functional>
#include <memory>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::judging {

// Where a successful judge login leads: the judging form of the side, given the judge's own session
// (kept alive by the form for as long as it needs it), the current panel `usenateid` and
// `UWorkState` ("1" when the judge has submitted before). The judging form installs the real one;
// tests install recorders.
using JudgingFormOpener = std::function<void(std::shared_ptr<Session> session, panel::Evaluation evaluation,
                                             int usenateid, const QString& UWorkState)>;
void setJudgingFormOpener(JudgingFormOpener opener);
void openJudgingForm(std::shared_ptr<Session> session, panel::Evaluation evaluation, int usenateid,
                     const QString& UWorkState);

} // namespace zcps::judging
