#pragma once

class QKeyEvent;

namespace zcps::listtools {

// A box locked against typing still lets Tab and Shift+Tab move the focus on and Esc close the
// dialog: only the keys that would type or edit are held back.
[[nodiscard]] bool passesLockedBox(const QKeyEvent* key);

} // namespace zcps::listtools
