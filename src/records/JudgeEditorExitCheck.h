#pragma once

#include "records/ClsSearchNoneItem.h"

#include <QList>

namespace zcps::records {

// The judge editor's checks before it closes: its required code boxes first, then the walk of
// ClsSearchNoneItem over the judge window's bound controls, with one more rule: the judge's stored
// administrative post (C0122) must be filled, whatever its box shows.
class JudgeEditorExitCheck : public ClsSearchNoneItem
{
public:
    // boundControls: the window's bound controls in its control order. Set UA0100 to the judge.
    JudgeEditorExitCheck(Session& session, QList<QWidget*> boundControls);

    // codeBoxes: the code boxes in index order. True: the window may close.
    [[nodiscard]] bool CheckRequiredBasicFields(const QList<QWidget*>& codeBoxes);
    [[nodiscard]] bool CheckBeforeExit(const QString& personType);

protected:
    [[nodiscard]] QList<QWidget*> controls() const override;
    [[nodiscard]] std::optional<bool> checkTextBox(const RequiredFieldRules& rules, const BindingTag& tag,
                                                   const QString& text) override;

private:
    [[nodiscard]] bool storedPostIsEmpty() const;

    QList<QWidget*> m_controls;
};

} // namespace zcps::records
