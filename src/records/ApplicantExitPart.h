#pragma once

#include "records/EditorPart.h"

namespace zcps::records {

class ApplicantEditor;

// The checks an applicant editor makes before it closes: the title editor's paper rule (every
// mode), then in personal mode the question "真得要退出系统吗？" and the required-field check.
// An error inside them is reported and lets the window close, so no one is shut in by a broken
// database.
class ApplicantExitPart : public EditorPart
{
public:
    explicit ApplicantExitPart(ApplicantEditor& editor);

    bool queryUnload() override;

    // Blank required code boxes (and combo boxes) first, then ClsSearchNoneItem over the window.
    // True: the window may close.
    [[nodiscard]] bool CheckRequiredFields();

private:
    [[nodiscard]] bool exitChecks();

    ApplicantEditor& m_editor;
};

void installApplicantExitChecks(ApplicantEditor& editor);

} // namespace zcps::records
