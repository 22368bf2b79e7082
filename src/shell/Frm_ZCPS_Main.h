#pragma once

#include "shell/OfficeMainWindow.h"

namespace zcps::shell {

// The office's console of the title evaluation: units and applicants, judge panels, the voting
// meeting, ballots, results, statistics, code tables, backup and data exchange.
class Frm_ZCPS_Main : public OfficeMainWindow
{
    Q_OBJECT
public:
    explicit Frm_ZCPS_Main(Session& session, QWidget* parent = nullptr);
};

} // namespace zcps::shell
