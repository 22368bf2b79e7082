#pragma once

#include "docx/Cell.h"

#include <vector>

namespace zcps::docx {

// A top-level table of a document, valid while the document is open.
class Table
{
public:
    explicit Table(pugi::xml_node_struct* node) : m_node(node) {}

    // Word's cell order: row by row, left to right; a cell spanning several columns comes once,
    // and the cells that continue a vertical merge are not listed.
    [[nodiscard]] std::vector<Cell> cells() const;
    [[nodiscard]] int cellCount() const { return int(cells().size()); }

private:
    pugi::xml_node_struct* m_node;
};

} // namespace zcps::docx
