#pragma once

#include <functional>
#include <QString>
#include <QStyle>

class QToolBar;
class QWidget;

namespace zcps::exchange {

// The one-button toolbar the exchange dialogs put beside a read-only box. The bar is named `name`,
// its button `name` + "_" + key, carrying the key as its data; a click runs `click` with the key,
// and what escapes it is reported without leaving the dialog.
[[nodiscard]] QToolBar* makeButtonBar(QWidget* parent, const char* name, const QString& key,
                                      QStyle::StandardPixmap icon, const QString& tip,
                                      const std::function<void(const QString&)>& click);

} // namespace zcps::exchange
