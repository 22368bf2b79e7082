/*
 * Forwards each cell operation to the wordxml helpers through a pugi::xml_node handle rebuilt from
 * the stored pointer, so edits land directly in the document's tree.
 */
#include "docx/Cell.h"

#include "docx/WordXml.h"

namespace zcps::docx {

QString Cell::text() const
{
    return wordxml::cellText(pugi::xml_node(m_node));
}

void Cell::setText(const QString& text)
{
    wordxml::setCellText(pugi::xml_node(m_node), text);
}

void Cell::setFont(const QString& name, double points)
{
    wordxml::setCellFont(pugi::xml_node(m_node), name, points);
}

QString Cell::fontName() const
{
    return wordxml::cellFontName(pugi::xml_node(m_node));
}

double Cell::fontSize() const
{
    return wordxml::cellFontSize(pugi::xml_node(m_node));
}

} // namespace zcps::docx
