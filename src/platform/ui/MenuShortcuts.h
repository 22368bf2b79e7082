#pragma once

namespace zcps::ui {

// Makes a window's menu shortcuts win over the editing keys of its boxes: Ctrl+U in a line edit
// would erase the line, Ctrl+E move to its end, while the window's menu promises another command
// on those keys. Keys that no enabled action of the window claims stay the box's own, and so do
// the standard text keys (select all, copy, cut, paste, undo) of a focused text box. One filter
// serves the whole program; installing it again does nothing.
void menuShortcutsFirst();

} // namespace zcps::ui
