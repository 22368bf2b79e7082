#pragma once

class QWidget;

namespace zcps::records {

class ApplicantEditor;
struct ControlDef;

// Creates the controls of an applicant editor from its configuration: the menus, the four tab
// pages with their boxes, frames, memos, grid places and buttons, the page buttons, the clock and
// the progress panel. Controls are created (and tab-ordered) in the configuration's order.
class ApplicantEditorLayout
{
public:
    static void build(ApplicantEditor& editor);
    // Adds a bound control to the editor's load order.
    static void registerControl(ApplicantEditor& editor, QWidget* control, const ControlDef& def);
};

} // namespace zcps::records
