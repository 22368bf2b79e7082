/*
 * Opens the code picker on one code set and turns its result into an optional, so callers need not
 * test an ok flag.
 */
#include "records/CodePicker.h"

#include "startup/Frm_CodeView.h"

namespace zcps::records {

std::optional<PickedCode> pickCode(Session& session, const QString& codeSet, QWidget* parent)
{
    const startup::Frm_CodeView::Choice choice =
        startup::Frm_CodeView::pick(session, codeSet, {}, {}, parent);
    if (!choice.ok)
        return std::nullopt;
    return PickedCode{choice.code, choice.description};
}

} // namespace zcps::records
