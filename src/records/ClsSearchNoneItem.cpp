/*
 * Walks the bound controls of a closing editor and turns the first problem into a question for the
 * user. SearchNotFillInField sends grids to checkGrid and text boxes to checkTextBox, which tests
 * the number first and then blankness. Each step hands back an optional: nullopt lets the walk go
 * on, a value is the user's answer and stops it. CheckRequiredBoxes reuses the blank test for a
 * given list of boxes, without the number test.
 */
#include "records/ClsSearchNoneItem.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "records/ApplicantEditor.h"
#include "records/BindingTag.h"
#include "records/RequiredFieldRules.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zcps::records {

namespace {

const QString kIdentityCard = QStringLiteral("A0177");
const QString kCertificate = QStringLiteral("C0121");
constexpr int kCertificateLength = 17;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text of a text box (line or memo); nullopt for every other control.
std::optional<QString> textBoxText(const QWidget* control)
{
    // None of these three box classes derives from another, so each needs its own cast.
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    return std::nullopt;
}

} // namespace

ClsSearchNoneItem::ClsSearchNoneItem(Session& session) : m_session(session) {}

bool ClsSearchNoneItem::SearchNotFillInField(const QString& personType)
{
    const RequiredFieldRules rules = RequiredFieldRules::load(m_session.MainConnection, personType);
    for (QWidget* control : controls()) {
        // Controls without a tag are not bound to any data; this also passes over labels, frames
        // and inner widgets that findChildren returns.
        if (BindingTag::textOf(control).isEmpty())
            continue;
        const BindingTag tag = BindingTag::of(control);
        std::optional<bool> answer;
        if (qobject_cast<grid::SpreadGrid*>(control)) {
            answer = checkGrid(rules, tag);
        } else if (const std::optional<QString> text = textBoxText(control)) {
            answer = checkTextBox(rules, tag, *text);
        }
        // A Yes ends the walk as well, so later findings are never put to the user.
        if (answer)
            return *answer;
    }
    return true;
}

QList<QWidget*> ClsSearchNoneItem::controls() const
{
    // Without a window there is nothing to walk, and the check then lets the close go ahead.
    if (!UForm)
        return {};
    // The applicant editors keep the order they created their controls in; elsewhere a window's
    // children come in creation order, each control inside the frame it was made in.
    if (const auto* editor = qobject_cast<const ApplicantEditor*>(UForm))
        return editor->boundControls();
    return UForm->findChildren<QWidget*>();
}

std::optional<bool> ClsSearchNoneItem::checkTextBox(const RequiredFieldRules& rules, const BindingTag& tag,
                                                    const QString& text)
{
    // An empty text raises no number question and so reaches the blank test. A text of two blanks
    // in A0177 does not: its length of 2 is asked about first.
    if (const std::optional<bool> answer = checkNumber(tag, text))
        return answer;
    return checkBlank(rules, tag, text);
}

std::optional<bool> ClsSearchNoneItem::checkGrid(const RequiredFieldRules& rules, const BindingTag& tag)
{
    // Judges the rows stored in the database, not the cells on screen, so an edit that has not
    // been saved does not count.
    if (!rules.hasIncompleteRows(m_session.MainConnection, tag.setId, UA0100))
        return std::nullopt;
    // The dereference relies on hasIncompleteRows being true only for a set that the rules hold.
    return askRequiredSet(rules.set(tag.setId)->description);
}

std::optional<bool> ClsSearchNoneItem::checkNumber(const BindingTag& tag, const QString& text)
{
    const QString question = numberQuestion(tag.fieldName, text);
    if (question.isEmpty())
        return std::nullopt;
    return askNumberQuestion(question);
}

std::optional<bool> ClsSearchNoneItem::checkBlank(const RequiredFieldRules& rules, const BindingTag& tag,
                                                  const QString& text)
{
    if (!text.trimmed().isEmpty())
        return std::nullopt;
    // Holds a description only for a required field, so a blank optional field passes without a
    // question.
    const std::optional<QString> description = rules.requiredField(tag.setId, tag.fieldName);
    if (!description)
        return std::nullopt;
    return askRequiredField(*description);
}

QString ClsSearchNoneItem::numberQuestion(const QString& fieldName, const QString& text)
{
    if (text.isEmpty())
        return {};
    if (sameName(fieldName, kIdentityCard)) {
        // The text is not trimmed here, so 18 digits followed by a blank count as 19 and raise the
        // length question.
        if (text.size() != 15 && text.size() != 18)
            return QStringLiteral("身份证号码长度不正确，是否继续退出系统（Y/N）？");
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // An X passes only in the last place, for both lengths: 17 digits and an X are
            // accepted, while an X at index 5 is reported as illegal.
            const bool lastX = i == text.size() - 1 && (c == QLatin1Char('X') || c == QLatin1Char('x'));
            if (!isDigit(c) && !lastX)
                return QStringLiteral("【身份证号码】输入信息不规范，存在非法字符【") + c +
                       QStringLiteral("】，是否继续退出系统（Y/N）？");
        }
    } else if (sameName(fieldName, kCertificate)) {
        // Unlike the identity card, this number has a single valid length and takes no final X.
        if (text.size() != kCertificateLength)
            return QStringLiteral("教师资格证书号码长度不正确，是否继续退出系统（Y/N）？");
        for (const QChar c : text) {
            if (!isDigit(c))
                return QStringLiteral("【教师资格证书号码】输入信息不正确，存在非法字符【") + c +
                       QStringLiteral("】，是否继续退出系统（Y/N）？");
        }
    }
    return {};
}

bool ClsSearchNoneItem::askNumberQuestion(const QString& question)
{
    return ui::askYesNo(question, QStringLiteral("提示"), ui::Icon::None, ui::Button::No);
}

bool ClsSearchNoneItem::askRequiredField(const QString& description)
{
    return ui::askYesNo(QStringLiteral("必填指标【") + description +
                            QStringLiteral("】信息没有填写完整，是否退出系统（Y/N）？"),
                        {}, ui::Icon::Question, ui::Button::No);
}

bool ClsSearchNoneItem::askRequiredSet(const QString& description)
{
    return ui::askYesNo(QStringLiteral("必填子集【") + description +
                            QStringLiteral("】信息没有填写完整，是否退出系统（Y/N）？"),
                        {}, ui::Icon::Question, ui::Button::No);
}

std::optional<QString> ClsSearchNoneItem::boxText(const QWidget* control)
{
    // Combo boxes are added here and not in textBoxText, so the walk in SearchNotFillInField
    // passes over them; only CheckRequiredBoxes judges them.
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return textBoxText(control);
}

std::optional<bool> ClsSearchNoneItem::CheckRequiredBoxes(const RequiredFieldRules& rules,
                                                          const QList<QWidget*>& boxes)
{
    for (const QWidget* box : boxes) {
        if (BindingTag::textOf(box).isEmpty())
            continue;
        const std::optional<QString> text = boxText(box);
        if (!text)
            continue;
        // The first blank required box ends the loop with its answer, so the caller's list order
        // decides which field is named.
        if (const std::optional<bool> answer = checkBlank(rules, BindingTag::of(box), *text))
            return answer;
    }
    return std::nullopt;
}

} // namespace zcps::records
