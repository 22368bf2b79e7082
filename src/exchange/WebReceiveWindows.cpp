/*
 * Adds two named functions to the window factories, each building its window with the parent the
 * caller passes; the receive wizard also gets the session, and neither uses the QVariantMap
 * argument.
 */
#include "exchange/WebReceiveWindows.h"

#include "exchange/Frm_ReceiveBS_Welcome.h"
#include "exchange/Frm_UpdateTools.h"
#include "ui/WindowFactories.h"

namespace zcps::exchange {

void registerWebReceiveWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_ReceiveBS_Welcome"),
                  [](Session& session, const QVariantMap&, QWidget* parent) {
                      return new Frm_ReceiveBS_Welcome(session, parent);
                  });
    factories.add(QStringLiteral("Frm_UpdateTools"),
                  [](Session&, const QVariantMap&, QWidget* parent) { return new Frm_UpdateTools(parent); });
}

} // namespace zcps::exchange
