/*
 * Builds an ApplicantEditor from the merit configuration, adding no behaviour of its own.
 */
#include "records/Frm_Grb_PY.h"

namespace zcps::records {

Frm_Grb_PY::Frm_Grb_PY(Session& session, QWidget* parent)
    : ApplicantEditor(session, RecordEditorConfig::merit(), parent)
{}

} // namespace zcps::records
