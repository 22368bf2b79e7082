/*
 * Decides whether the judge window may close. CheckRequiredBasicFields tests the code boxes and
 * then starts the inherited walk, which takes its controls from controls() and its rule for a text
 * box from checkTextBox. In both steps an empty optional means "go on" and a value is the final
 * answer.
 */
#include "records/JudgeEditorExitCheck.h"

#include "app/Session.h"
#include "records/RequiredFieldRules.h"

namespace zcps::records {

namespace {

const QString kJudge = QStringLiteral("A003");
const QString kPost = QStringLiteral("C0122");

} // namespace

JudgeEditorExitCheck::JudgeEditorExitCheck(Session& session, QList<QWidget*> boundControls)
    : ClsSearchNoneItem(session), m_controls(std::move(boundControls))
{}

bool JudgeEditorExitCheck::CheckRequiredBasicFields(const QList<QWidget*>& codeBoxes)
{
    const RequiredFieldRules rules = RequiredFieldRules::load(session().MainConnection, kJudge);
    // An answer here ends the check before the walk over the bound controls begins.
    if (const std::optional<bool> answer = CheckRequiredBoxes(rules, codeBoxes))
        return *answer;
    return CheckBeforeExit(kJudge);
}

bool JudgeEditorExitCheck::CheckBeforeExit(const QString& personType)
{
    return SearchNotFillInField(personType);
}

QList<QWidget*> JudgeEditorExitCheck::controls() const
{
    return m_controls;
}

std::optional<bool> JudgeEditorExitCheck::checkTextBox(const RequiredFieldRules& rules, const BindingTag& tag,
                                                       const QString& text)
{
    if (const std::optional<bool> answer = checkNumber(tag, text))
        return answer;
    // The text of the C0122 box is ignored from here on: a post that is shown but not yet stored
    // still counts as missing.
    if (tag.fieldName.compare(kPost, Qt::CaseInsensitive) != 0)
        return checkBlank(rules, tag, text);
    if (!storedPostIsEmpty())
        return std::nullopt;
    return askRequiredField(QStringLiteral("现任行政职务"));
}

bool JudgeEditorExitCheck::storedPostIsEmpty() const
{
    // A judge without a row, a Null post and a blank one have no post alike.
    const QVariant post = session().MainConnection.scalar(
        QStringLiteral("Select C0122 from A001A003 where A0100=? order by RID"), {UA0100});
    return post.isNull() || post.toString().trimmed().isEmpty();
}

} // namespace zcps::records
