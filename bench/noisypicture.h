#pragma once

// A picture of w x h with a noisy, hard-to-compress pattern, the same for the same seed;
// the benchmarks embed it in rich text.

#include <QImage>
#include <QRandomGenerator>

inline QImage noisyPicture(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 3 + int(random.bounded(40))) & 255, (y * 2) & 255, int(random.bounded(256)));
    }
    return image;
}
