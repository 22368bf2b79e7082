/*
 * Answers two style hints itself and leaves the others to the base style.
 */
#include "grid/GridStyle.h"

namespace zcps::grid {

GridStyle::GridStyle() = default;

int GridStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // Without a valid colour set, the base style decides the line colour.
    if (hint == SH_Table_GridLineColor && m_gridColor.isValid())
        return int(m_gridColor.rgba());
    if (hint == SH_ItemView_MovementWithoutUpdatingSelection)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zcps::grid
