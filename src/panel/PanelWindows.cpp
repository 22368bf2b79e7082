/*
 * Fills the window factories with a maker for each panel-setup window, once per evaluation kind. A
 * local table pairs a base name with a plain function that builds the dialog, and the loop
 * combines the five entries with the two kinds into ten registrations.
 */
#include "panel/PanelWindows.h"

#include "panel/Frm_ChooseSyndic.h"
#include "panel/Frm_SetSenate.h"
#include "panel/Frm_SetSyndicPassWord.h"
#include "panel/Frm_SetSysInfo.h"
#include "ui/WindowFactories.h"

#include <QVariantMap>

namespace zcps::panel {

void registerPanelWindows(ui::WindowFactories& factories)
{
    using Make = QWidget* (*)(Session&, const EvaluationKind&, QWidget*);
    // The lambdas capture nothing, which is what lets them convert to the Make pointer. The pool
    // and blacklist entries build the same class and differ only in the mode passed.
    const QList<QPair<QString, Make>> windows{
        {QStringLiteral("SetSenate"),
         [](Session& s, const EvaluationKind& k, QWidget* p) -> QWidget* {
             return new Frm_SetSenate(s, k, p);
         }},
        {QStringLiteral("ChooseSyndic"),
         [](Session& s, const EvaluationKind& k, QWidget* p) -> QWidget* {
             return new Frm_ChooseSyndic(s, k, Frm_ChooseSyndic::Mode::Pool, p);
         }},
        {QStringLiteral("AddBlackSign"),
         [](Session& s, const EvaluationKind& k, QWidget* p) -> QWidget* {
             return new Frm_ChooseSyndic(s, k, Frm_ChooseSyndic::Mode::Blacklist, p);
         }},
        {QStringLiteral("SetSyndicPassWord"),
         [](Session& s, const EvaluationKind& k, QWidget* p) -> QWidget* {
             return new Frm_SetSyndicPassWord(s, k, p);
         }},
        {QStringLiteral("SetSysInfo"),
         [](Session& s, const EvaluationKind& k, QWidget* p) -> QWidget* {
             return new Frm_SetSysInfo(s, k, p);
         }},
    };
    for (const EvaluationKind* kind : {&EvaluationKind::title(), &EvaluationKind::merit()}) {
        for (const auto& [base, make] : windows) {
            factories.add(kind->windowName(base),
                          [kind, make](Session& session, const QVariantMap&, QWidget* parent) {
                              return make(session, *kind, parent);
                          });
        }
    }
}

} // namespace zcps::panel
