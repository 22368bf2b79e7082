/*
 * Creates the ballot printers and result notices and registers a factory for each variant and
 * evaluation. The factories pass through the two create functions, so windows opened by name also
 * delete themselves on closing; they ignore the parameters and parent they receive.
 */
#include "meeting/ballots/BallotWindows.h"

#include "meeting/notices/Frm_Affiche.h"
#include "ui/WindowFactories.h"

namespace zcps::meeting {

QWidget* createBallotPrinter(Session& session, BallotPrinterVariant variant)
{
    // The window is returned unshown. Since closing deletes it, a caller must not use the pointer
    // after that.
    auto* window = new Frm_PrintTicket(session, variant);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

QWidget* createResultNotice(Session& session, panel::Evaluation evaluation)
{
    auto* window = new Frm_Affiche(session, evaluation);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

void registerBallotWindows(ui::WindowFactories& factories)
{
    // The variant is captured by value because the loop variable is gone when the factory runs.
    for (const BallotPrinterVariant variant :
         {BallotPrinterVariant::Title, BallotPrinterVariant::SubjectGroup, BallotPrinterVariant::Merit})
        factories.add(Frm_PrintTicket::windowName(variant),
                      [variant](Session& session, const QVariantMap&, QWidget*) {
                          return createBallotPrinter(session, variant);
                      });
    for (const panel::Evaluation evaluation : {panel::Evaluation::Title, panel::Evaluation::Merit})
        factories.add(Frm_Affiche::windowName(evaluation),
                      [evaluation](Session& session, const QVariantMap&, QWidget*) {
                          return createResultNotice(session, evaluation);
                      });
}

} // namespace zcps::meeting
