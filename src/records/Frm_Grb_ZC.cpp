/*
 * Builds an ApplicantEditor from the title configuration, adding no behaviour of its own.
 */
#include "records/Frm_Grb_ZC.h"

namespace zcps::records {

Frm_Grb_ZC::Frm_Grb_ZC(Session& session, QWidget* parent)
    : ApplicantEditor(session, RecordEditorConfig::title(), parent)
{}

} // namespace zcps::records
