#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::meeting {

// Adds the meeting windows of both evaluations: the consoles, the ballot restores and the result
// editors.
void registerMeetingWindows(ui::WindowFactories& factories);

} // namespace zcps::meeting
