#pragma once

#include "lists/Frm_PersList.h"

namespace zcps::lists {

// The title side's person list: title applicants ("A001") and judges under the title-side units.
class Frm_ZCPS_PersList : public Frm_PersList
{
public:
    explicit Frm_ZCPS_PersList(Session& session, QWidget* parent = nullptr)
        : Frm_PersList(session, PersonListSide::title(), parent)
    {}
};

} // namespace zcps::lists
