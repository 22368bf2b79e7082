/*
 * Opens the candidate sheets in two ways: as a modal call that returns the vote, and through
 * factories registered under the window names. Both pick the class in makeWindow() and set the
 * public members before the window is shown, since its first show event reads them.
 */
#include "sheets/CandidateSheets.h"

#include "sheets/CandidateSheetWindow.h"
#include "ui/Ui.h"
#include "ui/WindowFactories.h"

#include <QVariantMap>

namespace zcps::sheets {

namespace {

CandidateSheetWindow* makeWindow(Session& session, const CandidateSide& side, QWidget* parent)
{
    // The side serves just to choose the class, as each class passes its own side on. Whatever is
    // not merit gets the title sheet.
    if (side.personType == CandidateSide::merit().personType)
        return new Frm_Py_ZCPY_Personinfo(session, parent);
    return new Frm_Ps_ZCPS_PersonInfo(session, parent);
}

} // namespace

int showCandidateSheet(Session& session, const CandidateSide& side, const QString& personId, int vote,
                       int model, QWidget* parent)
{
    std::unique_ptr<CandidateSheetWindow> window(makeWindow(session, side, parent));
    window->UPersNo = personId;
    window->UResult = qint16(vote);
    window->model = qint16(model);
    ui::runDialog(*window);
    return window->UResult;
}

void registerSheetWindows(ui::WindowFactories& factories)
{
    for (const CandidateSide* side : {&CandidateSide::title(), &CandidateSide::merit()}) {
        // The lambda outlives the loop, so it copies the pointer, whose target is a static object.
        // A member the opener left out reads as an empty string or 0.
        factories.add(side->windowName,
                      [side](Session& session, const QVariantMap& members, QWidget* parent) {
                          CandidateSheetWindow* window = makeWindow(session, *side, parent);
                          window->UPersNo = members.value(QStringLiteral("UPersNo")).toString();
                          window->UResult = qint16(members.value(QStringLiteral("UResult")).toInt());
                          window->model = qint16(members.value(QStringLiteral("model")).toInt());
                          return static_cast<QWidget*>(window);
                      });
    }
}

} // namespace zcps::sheets
