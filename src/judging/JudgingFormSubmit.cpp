#include "judging/JudgingForm.h"

namespace zcps::judging {

void JudgingForm::CmdSubmit_Click() {}

void JudgingForm::cmdExit_Click() {}

void JudgingForm::mnu_Exit_Click() {}

bool JudgingForm::queryUnload()
{
    return true;
}

} // namespace zcps::judging
