#pragma once

#include "records/EditorPart.h"

namespace zcps::records {

class ApplicantEditor;

// The title editor's paper button (Command5): a senior applicant chooses a Word file, which is
// stored whole in the person's paper row; its name goes into the file-name box (Text1 element 14)
// and is saved from there.
class PaperDocumentPart : public EditorPart
{
public:
    explicit PaperDocumentPart(ApplicantEditor& editor);

    void Command5_Click();

private:
    void attach();

    ApplicantEditor& m_editor;
};

// Adds the paper button's part to an editor that has the button (the title editor).
void installPaperDocument(ApplicantEditor& editor);

} // namespace zcps::records
