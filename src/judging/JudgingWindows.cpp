#include "judging/JudgingWindows.h"

#include "judging/Frm_PS_Login.h"
#include "ui/WindowFactories.h"

namespace zcps::judging {

void registerJudgingWindows(ui::WindowFactories& factories)
{
    factories.add(
        QStringLiteral("Frm_PS_Login"),
        [](Session&, const QVariantMap&, QWidget* parent) -> QWidget* { return new Frm_PS_Login(parent); });
}

} // namespace zcps::judging
