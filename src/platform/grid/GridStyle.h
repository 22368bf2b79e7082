#pragma once

#include <QColor>
#include <QProxyStyle>

namespace zcps::grid {

// The application's style with the grid's own line colour, and keyboard moves of the active
// cell although the grid keeps no item selection.
class GridStyle : public QProxyStyle
{
    Q_OBJECT

public:
    GridStyle();

    void setGridColor(const QColor& color) { m_gridColor = color; }
    [[nodiscard]] QColor gridColor() const { return m_gridColor; }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QColor m_gridColor;
};

} // namespace zcps::grid
