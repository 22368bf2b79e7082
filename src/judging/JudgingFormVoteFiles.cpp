#include "judging/JudgingForm.h"

namespace zcps::judging {

void JudgingForm::startAutoSave() {}

void JudgingForm::menuBK_Click() {}

void JudgingForm::Menu_RES_Click() {}

void JudgingForm::menuRD_Click() {}

void JudgingForm::mnudelay_Click() {}

void JudgingForm::Timer2_Timer() {}

} // namespace zcps::judging
