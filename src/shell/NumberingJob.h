#pragma once

#include "shell/EvaluationNumbering.h"

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::shell {

// "生成评号" / "生成编号": numbers every applicant of the side with a progress box and the closing
// message. A failure leaves every number as it was and is thrown on to the caller.
void createEvaluationNumbers(Session& session, EvaluationNumbering::Kind kind, QWidget* owner);

} // namespace zcps::shell
