#pragma once

#include "shell/OfficeMainWindow.h"

namespace zcps::shell {

// The unit-summary edition's main window, on the database file beside the program: packages,
// the unit tree and person list, the sort order, the account and the file backup. Closing it
// asks first and then ends the whole program.
class Frm_Hzb_Main : public OfficeMainWindow
{
    Q_OBJECT
public:
    explicit Frm_Hzb_Main(Session& session, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace zcps::shell
