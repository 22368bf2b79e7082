#pragma once

#include "meeting/ballots/Frm_PrintTicket.h"
#include "panel/EvaluationKind.h"

class QWidget;

namespace zcps {
class Session;
}
namespace zcps::ui {
class WindowFactories;
}

namespace zcps::meeting {

// A further ballot printer, modeless, without parent; it deletes itself when closed.
QWidget* createBallotPrinter(Session& session, BallotPrinterVariant variant);

// A further result notice, modeless, without parent; it deletes itself when closed.
QWidget* createResultNotice(Session& session, panel::Evaluation evaluation);

// The ballot printers and result notices under their window names.
void registerBallotWindows(ui::WindowFactories& factories);

} // namespace zcps::meeting
