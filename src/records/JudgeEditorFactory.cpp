/*
 * Creates the judge editor and runs it as a dialog, with the unique_ptr destroying it when
 * openJudgeEditor returns or throws.
 */
#include "records/JudgeEditorFactory.h"

#include "records/Frm_Hzb_Syndic.h"
#include "ui/Ui.h"

namespace zcps::records {

std::unique_ptr<Frm_Hzb_Syndic> createJudgeEditor(Session& session, QWidget* parent)
{
    return std::make_unique<Frm_Hzb_Syndic>(session, parent);
}

void openJudgeEditor(Session& session, const QString& a0100, const QString& dwNo, QWidget* parent)
{
    std::unique_ptr<Frm_Hzb_Syndic> editor = createJudgeEditor(session, parent);
    // Both are set before runDialog, which works on the finished editor.
    editor->A0100 = a0100;
    editor->DwNo = dwNo;
    ui::runDialog(*editor);
}

} // namespace zcps::records
