#pragma once

#include "records/ApplicantEditor.h"

namespace zcps::records {

// The title applicant's record editor (person type "A001").
class Frm_Grb_ZC : public ApplicantEditor
{
    Q_OBJECT
public:
    explicit Frm_Grb_ZC(Session& session, QWidget* parent = nullptr);
};

} // namespace zcps::records
