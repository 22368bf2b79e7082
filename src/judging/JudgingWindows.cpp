/*
 * Hooks the judge login and the judging form into the program through callbacks, so each window is
 * built only when it is asked for.
 */
#include "judging/JudgingWindows.h"

#include "judging/Frm_PS_Login.h"
#include "judging/JudgingForm.h"
#include "judging/JudgingFormOpener.h"
#include "ui/WidgetHelpers.h"
#include "ui/WindowFactories.h"

namespace zcps::judging {

void registerJudgingWindows(ui::WindowFactories& factories)
{
    factories.add(
        QStringLiteral("Frm_PS_Login"),
        [](Session&, const QVariantMap&, QWidget* parent) -> QWidget* { return new Frm_PS_Login(parent); });
}

void installJudgingForm()
{
    setJudgingFormOpener([](std::shared_ptr<Session> session, panel::Evaluation evaluation, int usenateid,
                            const QString& UWorkState) {
        auto* form = new JudgingForm(std::move(session), evaluation, usenateid, UWorkState);
        // The form is created without a parent, so its own closing has to delete it; otherwise
        // each login would leave a hidden form behind that still holds its session.
        form->setAttribute(Qt::WA_DeleteOnClose);
        ui::showMaximizedOnScreen(form);
    });
}

} // namespace zcps::judging
