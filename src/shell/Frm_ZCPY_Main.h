#pragma once

#include "shell/OfficeMainWindow.h"

namespace zcps::shell {

// The office's console of the merit evaluation: the title window's menus on the merit tables, with
// the merit sort order and without the subject-group ballots.
class Frm_ZCPY_Main : public OfficeMainWindow
{
    Q_OBJECT
public:
    explicit Frm_ZCPY_Main(Session& session, QWidget* parent = nullptr);
};

} // namespace zcps::shell
