#pragma once

#include <QIcon>

namespace zcps::startup {

// The node pictures of the code picker and the code-table manager, by their image-list number:
// 1 closed folder, 2 open folder, 3 folder of a first-level code, 4 a code.
[[nodiscard]] QIcon codeImage(int normal, int selected);

} // namespace zcps::startup
