#pragma once

#include <QString>

class QWidget;

namespace zcps {
class Session;
}
namespace zcps::ui {
class WindowFactories;
}

namespace zcps::sheets {

struct CandidateSide;

// Shows the side's candidate sheet of one person modally and returns its UResult: the vote chosen
// with the button, or `vote` unchanged when the window was closed otherwise. model 2 hides the vote box.
int showCandidateSheet(Session& session, const CandidateSide& side, const QString& personId, int vote,
                       int model, QWidget* parent);

// The candidate sheets under their window names; the members UPersNo, UResult and model are taken
// from the opener's members.
void registerSheetWindows(ui::WindowFactories& factories);

} // namespace zcps::sheets
