#pragma once

#include <QIcon>
#include <QString>

namespace zcps::lists {

// The toolbar pictures of the person lists and the unit tree editor, by image key: the person
// lists' "add", "del", "edit", "re", "dir", "lock", "print", "exit", and the unit editor's
// "newunit" and "delunit". They are drawn here, so no image file can go missing; an unknown key
// gives a null icon.
[[nodiscard]] QIcon toolbarIcon(const QString& key);

} // namespace zcps::lists
