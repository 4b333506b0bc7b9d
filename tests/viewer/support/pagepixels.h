#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

// What a previewed page looks like: the colour of its top-left corner (blank paper in
// every preview) and the darkest grey level anywhere on it (its text).
struct PagePixels
{
    QRgb corner = 0;
    int darkest = 255;
};

PagePixels pagePixels(const QImage &page);

// The darkest pixel of page (drawn at dpi) inside box, given in points from the page's
// top-left corner: the colour of the ink of the text there; white when there is none.
QColor inkIn(const QImage &page, const QRectF &box, int dpi);
