#pragma once

#include <pugixml.hpp>
#include <QString>
#include <vector>

// The WordprocessingML the docx layer reads and writes, kept to what the summary export needs.
namespace zcps::docx::wordxml {

inline constexpr auto kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Children with this name, looking through the content-control and custom-XML wrappers Word may
// put around rows, cells and tables.
[[nodiscard]] std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name);

[[nodiscard]] std::vector<pugi::xml_node> topLevelTables(pugi::xml_node body);
// The cells Word lists for a table: row by row, left to right; a cell spanning columns once, and
// the cells that continue a vertical merge not at all.
[[nodiscard]] std::vector<pugi::xml_node> tableCells(pugi::xml_node table);

// The text of a cell as Word returns it: paragraphs ended by CR, the last by CR and code 7.
[[nodiscard]] QString cellText(pugi::xml_node cell);
// Replaces the contents of a cell by the text, one paragraph per line (CR LF, CR or LF end a line;
// a final line break opens no empty paragraph), keeping the first paragraph's and first run's format.
void setCellText(pugi::xml_node cell, const QString& text);
// Sets the font name and size of every run and paragraph mark in the cell.
void setCellFont(pugi::xml_node cell, const QString& name, double points);
// The explicit font (East Asian name) and size of the first run, or of the first paragraph mark
// when the cell has no run; empty / 0 when the template leaves them to the styles.
[[nodiscard]] QString cellFontName(pugi::xml_node cell);
[[nodiscard]] double cellFontSize(pugi::xml_node cell);

// Appends paragraphs holding the text (as setCellText) to a cell or body, before `before` when given.
void appendParagraphs(pugi::xml_node parent, const QString& text, pugi::xml_node paragraphProperties,
                      pugi::xml_node runProperties, pugi::xml_node before = {});

// The child with this name, created at its place in the schema's sequence when missing
// (Word refuses properties in the wrong order).
pugi::xml_node ensureChild(pugi::xml_node properties, const char* name);

} // namespace zcps::docx::wordxml
