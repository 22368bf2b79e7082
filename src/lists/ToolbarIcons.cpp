/*
 * Paints the toolbar pictures with QPainter at run time. toolbarIcon() looks the key up in a table
 * of drawing functions, and draw() runs the function found once per icon size, each time on a
 * fresh transparent pixmap. The figures share one coordinate grid and set pen and brush
 * themselves, so they can be combined freely; what is drawn later covers what was drawn before.
 */
#include "lists/ToolbarIcons.h"

#include <functional>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace zcps::lists {

namespace {

// Every picture is drawn on a 32 by 32 grid and scaled to the size asked for.
constexpr qreal kGrid = 32.0;

const QColor kOutline(64, 64, 64);
const QColor kPaper(255, 255, 255);
const QColor kPerson(59, 115, 185);
const QColor kGreen(46, 157, 70);
const QColor kRed(211, 59, 59);
const QColor kFolder(232, 184, 74);
const QColor kMetal(150, 156, 166);
const QColor kBrass(217, 168, 43);
const QColor kWood(160, 106, 60);
const QColor kBrick(120, 140, 170);

// The width is in grid units and grows with the picture: 1.2 becomes 1.8 pixels at size 48.
QPen outline(qreal width = 1.2, const QColor& color = kOutline)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Arrow heads and the pencil's tip.
void triangle(QPainter& p, const QPen& pen, const QColor& fill, const QPointF& a, const QPointF& b,
              const QPointF& c)
{
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF{a, b, c});
}

void person(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(kPerson);
    p.drawEllipse(QPointF(13, 9.5), 5, 5);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. 0 to 180 *
    // 16 is therefore the upper half of the ellipse: shoulders from y 16 down to a flat edge at y
    // 26.
    p.drawChord(QRectF(3.5, 16, 19, 20), 0, 180 * 16);
}

void building(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(kBrick);
    p.drawRect(QRectF(4, 6, 17, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    for (const qreal y : {9.0, 14.5, 20.0}) {
        for (const qreal x : {7.0, 14.0})
            p.drawRect(QRectF(x, y, 4, 3.5));
    }
}

// A round mark in the lower right corner: a plus on green, a cross on red.
void badge(QPainter& p, bool plus)
{
    // Radius 7 around 24 reaches 31 and half the pen adds 0.6, so the badge just fits the 32 unit
    // grid. A larger one would be cut off at the edge.
    const QPointF centre(24, 24);
    p.setPen(outline(1.2, plus ? kGreen.darker(140) : kRed.darker(140)));
    p.setBrush(plus ? kGreen : kRed);
    p.drawEllipse(centre, 7, 7);
    p.setPen(outline(2.4, kPaper));
    if (plus) {
        p.drawLine(centre + QPointF(-3.5, 0), centre + QPointF(3.5, 0));
        p.drawLine(centre + QPointF(0, -3.5), centre + QPointF(0, 3.5));
    } else {
        p.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, 3));
        p.drawLine(centre + QPointF(-3, 3), centre + QPointF(3, -3));
    }
}

void sheet(QPainter& p, const QRectF& rect)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRect(rect);
    p.setPen(outline(1.0, kMetal));
    for (qreal y = rect.top() + 4; y < rect.bottom() - 2; y += 4)
        p.drawLine(QPointF(rect.left() + 3, y), QPointF(rect.right() - 3, y));
}

void edit(QPainter& p)
{
    sheet(p, QRectF(4, 3, 17, 24));
    // The pencil is described lying flat around the origin, then moved to (19, 19) and turned 45
    // degrees counter-clockwise, which brings its tip to the lower left. save() and restore() keep
    // this transform from whatever is drawn afterwards.
    p.save();
    p.translate(19, 19);
    p.rotate(-45);
    p.setPen(outline());
    p.setBrush(QColor(240, 170, 50));
    p.drawRect(QRectF(-9, -3, 16, 6));
    p.setBrush(QColor(230, 130, 140));
    p.drawRect(QRectF(7, -3, 4, 6));
    triangle(p, outline(), QColor(245, 225, 185), {-9, -3}, {-15, 0}, {-9, 3});
    p.restore();
}

void refresh(QPainter& p)
{
    const QRectF circle(6, 6, 20, 20);
    p.setPen(outline(3.2, kGreen));
    p.setBrush(Qt::NoBrush);
    // Starts at 60 degrees, upper right, and runs 270 degrees counter-clockwise to 330, leaving a
    // quarter of the circle open on the right.
    p.drawArc(circle, 60 * 16, 270 * 16);
    // The arrow head at the arc's start, pointing along the turn.
    triangle(p, outline(1.0, kGreen), kGreen, {21, 1.5}, {27, 9.5}, {17.5, 11});
}

void folder(QPainter& p, const QRectF& rect)
{
    p.setPen(outline());
    p.setBrush(kFolder);
    QPainterPath shape;
    // The tab fills the left 40 percent of the top edge and slopes down to the body at half the
    // width. For the folder at x 3 with width 13 the bends lie at 8.2 and 9.5. The drop of 2 units
    // is fixed and does not follow the height.
    shape.moveTo(rect.left(), rect.bottom());
    shape.lineTo(rect.left(), rect.top());
    shape.lineTo(rect.left() + rect.width() * 0.4, rect.top());
    shape.lineTo(rect.left() + rect.width() * 0.5, rect.top() + 2);
    shape.lineTo(rect.right(), rect.top() + 2);
    shape.lineTo(rect.right(), rect.bottom());
    shape.closeSubpath();
    p.drawPath(shape);
}

void tree(QPainter& p)
{
    p.setPen(outline(1.4));
    // The connecting lines come first so that the folders cover their ends: the trunk starts at y
    // 11, inside the top folder, which reaches down to 12.
    p.drawLine(QPointF(8, 11), QPointF(8, 26));
    p.drawLine(QPointF(8, 17), QPointF(15, 17));
    p.drawLine(QPointF(8, 26), QPointF(15, 26));
    folder(p, QRectF(3, 3, 13, 9));
    folder(p, QRectF(15, 12, 13, 9));
    folder(p, QRectF(15, 21.5, 13, 8));
}

void padlock(QPainter& p)
{
    p.setPen(outline(3.0, kMetal.darker(120)));
    p.setBrush(Qt::NoBrush);
    // The upper half of the ellipse ends at y 12, where two straight legs continue to 15. The body
    // starts at 14 and is painted afterwards, so it hides the ends of the legs.
    p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(outline());
    p.setBrush(kBrass);
    p.drawRoundedRect(QRectF(5.5, 14, 21, 15), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(16, 20), 2.2, 2.2);
    p.drawRect(QRectF(15, 20, 2, 5));
}

void printer(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(kMetal);
    // Painted from back to front: the body hides the lower end of the blank paper above it, and
    // the printed sheet is laid over the body last.
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
    sheet(p, QRectF(8, 18, 16, 11));
}

void door(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(kWood);
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(kBrass);
    p.drawEllipse(QPointF(15, 17), 1.6, 1.6);
    p.setPen(outline(3.0, kRed));
    p.drawLine(QPointF(15, 10), QPointF(25, 10));
    triangle(p, outline(1.0, kRed), kRed, {30, 10}, {23.5, 4.5}, {23.5, 15.5});
}

using Drawing = std::function<void(QPainter&)>;

// A figure with the plus of a new one or the cross of a deleted one.
Drawing marked(void (*figure)(QPainter&), bool plus)
{
    // Both values are captured by copy, because the function is kept in the table long after
    // marked() has returned.
    return [figure, plus](QPainter& p) {
        figure(p);
        badge(p, plus);
    };
}

const QHash<QString, Drawing>& drawings()
{
    // Built on the first call and kept until the program ends, so the iterators taken in
    // toolbarIcon() stay valid.
    static const QHash<QString, Drawing> table{
        {QStringLiteral("add"), marked(person, true)},
        {QStringLiteral("del"), marked(person, false)},
        {QStringLiteral("newunit"), marked(building, true)},
        {QStringLiteral("delunit"), marked(building, false)},
        {QStringLiteral("edit"), edit},
        {QStringLiteral("re"), refresh},
        {QStringLiteral("dir"), tree},
        {QStringLiteral("lock"), padlock},
        {QStringLiteral("print"), printer},
        {QStringLiteral("exit"), door},
    };
    return table;
}

QPixmap draw(const Drawing& drawing, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; without the fill, stray pixels could show around the
    // figure.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // kGrid is a floating-point number, so size 24 gives the factor 0.75 and not an integer 0.
    painter.scale(size / kGrid, size / kGrid);
    drawing(painter);
    return pixmap;
}

} // namespace

QIcon toolbarIcon(const QString& key)
{
    const auto found = drawings().constFind(key);
    if (found == drawings().cend())
        return {};
    QIcon icon;
    // Each size is drawn anew instead of being scaled from one pixmap, which keeps the edges
    // smooth at 16 as well as at 48.
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(draw(*found, size));
    return icon;
}

} // namespace zcps::lists
