#pragma once

#include "ui/LimitedTextEdit.h"

namespace zcps::grid {

// Editor of a multi-line text cell: keeps to the cell's length limit as the memo boxes do.
class GridTextEdit : public ui::LimitedTextEdit
{
    Q_OBJECT

public:
    explicit GridTextEdit(int maxLength, QWidget* parent = nullptr);
};

} // namespace zcps::grid
