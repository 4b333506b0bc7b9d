/*
 * Sums up preview images: pagePixels gives the corner colour and the darkest grey, and inkIn finds
 * the darkest colour inside a box given in points.
 */
#include "pagepixels.h"

#include <algorithm>

PagePixels pagePixels(const QImage &page)
{
    PagePixels pixels;
    if (page.isNull())
        return pixels;
    // The pixel at (2, 2) is used with its alpha bits masked off, so the image must be at least 3
    // by 3.
    pixels.corner = page.pixel(2, 2) & 0xFFFFFF;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            pixels.darkest = std::min(pixels.darkest, qGray(page.pixel(x, y)));
    return pixels;
}

QColor inkIn(const QImage &page, const QRectF &box, int dpi)
{
    // Points become pixels at dpi / 72. For example, a box from 72 to 144 pt at 150 dpi covers
    // pixels 150 to 300. The result is clipped to the image.
    const QRect pixels = QRectF(box.topLeft() * dpi / 72.0, box.bottomRight() * dpi / 72.0).toRect()
                             .intersected(page.rect());
    QColor ink(Qt::white);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor colour = page.pixelColor(x, y);
            // Lightness is compared, not exact colour, so the darkest pixel wins even among
            // coloured ink.
            if (colour.lightness() < ink.lightness())
                ink = colour;
        }
    }
    return ink;
}
