/*
 * Registers a factory for the receive dialog under its name, so an opener needs no include of its
 * class.
 */
#include "exchange/ExchangeWindows.h"

#include "exchange/Frm_DataIncept.h"
#include "ui/WindowFactories.h"

namespace zcps::exchange {

void registerExchangeWindows(ui::WindowFactories& factories)
{
    // A non-null parent owns the new dialog.
    factories.add(QStringLiteral("Frm_DataIncept"),
                  [](Session& session, const QVariantMap&, QWidget* parent) {
                      return new Frm_DataIncept(session, parent);
                  });
}

} // namespace zcps::exchange
