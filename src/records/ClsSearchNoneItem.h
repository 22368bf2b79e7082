#pragma once

#include "records/BindingTag.h"

#include <optional>
#include <QList>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::records {

class RequiredFieldRules;

// Checks the bound controls of a record editor before it closes: the identity-card (A0177) and
// certificate (C0121) numbers, blank required fields, and stored grid rows that lack a required
// field. The first finding is put as a Yes/No question (No the default) and ends the walk with the
// answer: true lets the window close. A walk without a finding gives true. Errors are not caught.
//
// A new instance per check: set UForm (and UA0100), call SearchNotFillInField once. The judge
// editor derives from it for its own walk (checkTextBox, controls) and shares the questions and
// CheckRequiredBoxes.
class ClsSearchNoneItem
{
public:
    explicit ClsSearchNoneItem(Session& session);
    virtual ~ClsSearchNoneItem() = default;

    QWidget* UForm = nullptr;
    // The person whose stored grid rows are judged.
    QString UA0100;

    [[nodiscard]] bool SearchNotFillInField(const QString& personType);

    // The question a number raises: Q1/Q2 for A0177, Q3/Q4 for C0121; empty when the number is
    // well formed, empty, or of another field.
    [[nodiscard]] static QString numberQuestion(const QString& fieldName, const QString& text);

    // The questions; each returns true for Yes.
    [[nodiscard]] static bool askNumberQuestion(const QString& question);
    // "必填指标【...】..."; the judge editor's administrative-post question is this one too.
    [[nodiscard]] static bool askRequiredField(const QString& description);
    [[nodiscard]] static bool askRequiredSet(const QString& description);

    // The text a bound box shows: line and memo boxes, combo boxes; nullopt for other controls.
    [[nodiscard]] static std::optional<QString> boxText(const QWidget* control);
    // The editors' own check of their code boxes (and combo boxes), in the order given: the first
    // blank box (text empty after trimming) whose field is required is asked about. nullopt: none.
    [[nodiscard]] static std::optional<bool> CheckRequiredBoxes(const RequiredFieldRules& rules,
                                                                const QList<QWidget*>& boxes);

protected:
    // The controls of UForm in the window's control order.
    [[nodiscard]] virtual QList<QWidget*> controls() const;
    // A text box: its number, then the blank test. nullopt: nothing asked, the walk goes on.
    [[nodiscard]] virtual std::optional<bool> checkTextBox(const RequiredFieldRules& rules,
                                                           const BindingTag& tag, const QString& text);
    // A set grid: the person's stored rows of its set.
    [[nodiscard]] virtual std::optional<bool> checkGrid(const RequiredFieldRules& rules,
                                                        const BindingTag& tag);

    // The two steps of checkTextBox, for a walk that puts its own rule between them.
    [[nodiscard]] static std::optional<bool> checkNumber(const BindingTag& tag, const QString& text);
    [[nodiscard]] static std::optional<bool> checkBlank(const RequiredFieldRules& rules,
                                                        const BindingTag& tag, const QString& text);

    [[nodiscard]] Session& session() const { return m_session; }

private:
    Session& m_session;
};

} // namespace zcps::records
