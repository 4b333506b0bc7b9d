/*
 * Draws each entry-page illustration as a single box on a 96 by 64 pixmap with a transparent
 * background. drawBox paints a front face, a top and a right side in three wood shades, and
 * picture chooses the face size and depth for each kind.
 */
#include "cutpictures.h"

#include <QPainter>
#include <QPolygonF>

namespace CutPictures {

namespace {

constexpr int Width = 96;
constexpr int Height = 64;

const QColor Face(0xE8, 0xC8, 0x90);
const QColor Top(0xF4, 0xDC, 0xAC);
const QColor Side(0xC8, 0xA0, 0x68);
const QColor Edge(0x60, 0x40, 0x20);

// A box seen from above and to the right: front face w x h, depth d.
void drawBox(QPainter &p, QRectF front, qreal depth)
{
    // The receding edges run right by the depth and up by 0.6 of it: a depth of 8 moves them 8
    // right and 4.8 up.
    const QPointF shift(depth, -depth * 0.6);
    const QPolygonF top({front.topLeft(), front.topRight(), front.topRight() + shift,
                         front.topLeft() + shift});
    const QPolygonF side({front.topRight(), front.bottomRight(), front.bottomRight() + shift,
                          front.topRight() + shift});
    // The top and side are painted first and the front face last, so the face's outline lies over
    // the edges they share.
    p.setPen(QPen(Edge, 1));
    p.setBrush(Top);
    p.drawPolygon(top);
    p.setBrush(Side);
    p.drawPolygon(side);
    p.setBrush(Face);
    p.drawRect(front);
}

} // namespace

QPixmap picture(Kind kind)
{
    QPixmap pixmap(Width, Height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Length:
        drawBox(p, QRectF(4, 34, 78, 8), 8);
        break;
    case Kind::Sheet:
        drawBox(p, QRectF(6, 44, 60, 4), 26);
        break;
    case Kind::Block:
        drawBox(p, QRectF(16, 26, 44, 30), 20);
        break;
    case Kind::Item:
        drawBox(p, QRectF(30, 30, 28, 24), 12);
        p.setPen(Edge);
        // The item's box carries a 1, centred on its front face.
        p.drawText(QRectF(30, 30, 28, 24), Qt::AlignCenter, QStringLiteral("1"));
        break;
    }
    return pixmap;
}

} // namespace CutPictures
