/*
 * Decides whether an applicant editor may close. The window's close request enters through
 * queryUnload, and exitChecks then runs its steps in a fixed order, where the first refusal keeps
 * the window open. The judging is left to PaperDocument, RequiredFieldRules and ClsSearchNoneItem,
 * which are created anew for each attempt, so nothing from an earlier attempt is reused.
 */
#include "records/ApplicantExitPart.h"

#include "app/Session.h"
#include "records/ApplicantEditor.h"
#include "records/ClsSearchNoneItem.h"
#include "records/PaperDocument.h"
#include "records/RequiredFieldRules.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QLineEdit>

namespace zcps::records {

namespace {

constexpr int kManagementMode = 1;
// Only the title editor's applicants attach a paper.
const QString kPaperType = QStringLiteral("A001");

} // namespace

ApplicantExitPart::ApplicantExitPart(ApplicantEditor& editor) : m_editor(editor) {}

bool ApplicantExitPart::queryUnload()
{
    try {
        return exitChecks();
    } catch (...) {
        ui::reportException(std::current_exception());
        return true;
    }
}

bool ApplicantExitPart::exitChecks()
{
    if (m_editor.PersonTypeID.compare(kPaperType, Qt::CaseInsensitive) == 0) {
        PaperDocument paper(m_editor.session().MainConnection, m_editor, m_editor.store());
        if (!paper.applyExitRule()) {
            ui::message(QStringLiteral("当前上报信息缺少论文材料！请上报论文。"), QStringLiteral("提示"),
                        ui::Icon::Information);
            return false;
        }
    }
    if (m_editor.FormWorkState == kManagementMode)
        return true;
    if (!ui::askOkCancel(QStringLiteral("真得要退出系统吗？"), QStringLiteral("退出"), ui::Icon::Question))
        return false;
    return CheckRequiredFields();
}

bool ApplicantExitPart::CheckRequiredFields()
{
    const RequiredFieldRules rules =
        RequiredFieldRules::load(m_editor.session().MainConnection, m_editor.PersonTypeID);
    // Order matters: the text boxes come before the combo boxes, and only the first blank required
    // one is asked about.
    QList<QWidget*> boxes;
    for (QLineEdit* box : std::as_const(m_editor.Text2))
        boxes << box;
    for (QComboBox* combo : std::as_const(m_editor.Combo1))
        boxes << combo;
    // Either answer ends the check here. A Yes also skips the walk over the whole window below, so
    // the user gets one question at most.
    if (const std::optional<bool> answer = ClsSearchNoneItem::CheckRequiredBoxes(rules, boxes))
        return *answer;

    ClsSearchNoneItem check(m_editor.session());
    check.UForm = &m_editor;
    check.UA0100 = m_editor.A0100;
    return check.SearchNotFillInField(m_editor.PersonTypeID);
}

void installApplicantExitChecks(ApplicantEditor& editor)
{
    // The part keeps a reference to the editor, so it must not outlive it.
    editor.addPart(std::make_unique<ApplicantExitPart>(editor));
}

} // namespace zcps::records
