#pragma once

#include <QString>

namespace pugi {
struct xml_node_struct;
}

namespace zcps::docx {

// One cell of a table, valid while its document is open.
class Cell
{
public:
    explicit Cell(pugi::xml_node_struct* node) : m_node(node) {}

    // As Word gives a cell range's text: paragraphs ended by CR, the last one by CR and code 7.
    [[nodiscard]] QString text() const;
    // Replaces the contents: one paragraph per line (CR LF, CR or LF end a line), tabs and vertical
    // tabs kept; the first paragraph's and first run's format carry over to the new text.
    void setText(const QString& text);
    // Name and size for every character of the cell, paragraph marks included.
    void setFont(const QString& name, double points);

    // The first run's explicit font and size; empty / 0 when left to the document's styles.
    [[nodiscard]] QString fontName() const;
    [[nodiscard]] double fontSize() const;

private:
    pugi::xml_node_struct* m_node;
};

} // namespace zcps::docx
