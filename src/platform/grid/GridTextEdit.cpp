/*
 * Sets up the memo editor without frame or scroll bars.
 */
#include "grid/GridTextEdit.h"

namespace zcps::grid {

GridTextEdit::GridTextEdit(int maxLength, QWidget* parent) : ui::LimitedTextEdit(maxLength, parent)
{
    setFrameShape(QFrame::NoFrame);
    // Tab moves the focus instead of entering a tab character.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace zcps::grid
