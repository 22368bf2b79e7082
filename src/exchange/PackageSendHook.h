#pragma once

namespace zcps::exchange {

// Puts the personal package send behind the applicant editors' "信息上报" menu item.
void installPackageSend();

} // namespace zcps::exchange
