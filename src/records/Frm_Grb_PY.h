#pragma once

#include "records/ApplicantEditor.h"

namespace zcps::records {

// The merit applicant's record editor (person type "A002").
class Frm_Grb_PY : public ApplicantEditor
{
    Q_OBJECT
public:
    explicit Frm_Grb_PY(Session& session, QWidget* parent = nullptr);
};

} // namespace zcps::records
