/*
 * Wraps the nodes that wordxml::tableCells picks as Cell objects, walking the table on each call.
 */
#include "docx/Table.h"

#include "docx/WordXml.h"

namespace zcps::docx {

std::vector<Cell> Table::cells() const
{
    std::vector<Cell> cells;
    for (pugi::xml_node node : wordxml::tableCells(pugi::xml_node(m_node)))
        cells.emplace_back(node.internal_object());
    return cells;
}

} // namespace zcps::docx
