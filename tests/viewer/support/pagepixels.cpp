#include "pagepixels.h"

#include <algorithm>

PagePixels pagePixels(const QImage &page)
{
    PagePixels pixels;
    if (page.isNull())
        return pixels;
    pixels.corner = page.pixel(2, 2) & 0xFFFFFF;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            pixels.darkest = std::min(pixels.darkest, qGray(page.pixel(x, y)));
    return pixels;
}
