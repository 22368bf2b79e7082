#pragma once

#include "records/RecordEditorConfig.h"

namespace zcps::records {

// The judge editor Frm_Hzb_Syndic described as the applicant editors are: person type "A003", units
// from sr_Py_Department, the basic-data boxes on the first page and the work-record grid (set
// A011) on the second. No menus, no combo boxes, no memo sets.
[[nodiscard]] const RecordEditorConfig& judgeEditorConfig();

} // namespace zcps::records
