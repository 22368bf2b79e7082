#pragma once

#include "lists/Frm_PersList.h"

namespace zcps::lists {

// The unit-summary side's person list: merit applicants ("A002") and judges under the merit-side
// units.
class Frm_Hzb_PersList : public Frm_PersList
{
public:
    explicit Frm_Hzb_PersList(Session& session, QWidget* parent = nullptr)
        : Frm_PersList(session, PersonListSide::unitSummary(), parent)
    {}

    // Set by the opener: 1 title-side units exist, 2 merit-side units do, 3 both.
    int UFormShowStatue = 0;
};

} // namespace zcps::lists
