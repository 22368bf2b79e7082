#pragma once

#include "lists/Frm_PersList.h"

namespace zcps::lists {

// The merit side's person list: merit applicants ("A002") of a unit and its sub-units, in the
// merit sort order, and judges of the unit alone.
class Frm_ZCPY_PersList : public Frm_PersList
{
public:
    explicit Frm_ZCPY_PersList(Session& session, QWidget* parent = nullptr)
        : Frm_PersList(session, PersonListSide::merit(), parent)
    {}
};

} // namespace zcps::lists
