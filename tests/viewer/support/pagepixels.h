#pragma once

#include <QImage>

// What a previewed page looks like: the colour of its top-left corner (blank paper in
// every preview) and the darkest grey level anywhere on it (its text).
struct PagePixels
{
    QRgb corner = 0;
    int darkest = 255;
};

PagePixels pagePixels(const QImage &page);
