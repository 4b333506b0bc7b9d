#include "rtfreaderstate.h"

#include "richtextpictures.h"

#include <QImage>
#include <QTextDocument>

// Pictures (\pict) and the drawing shapes (\shpinst) whose picture property holds one.

namespace Rtf::Reading {

namespace {

// A device-dependent bitmap is unpacked by hand: at one bit per pixel its data is 32
// times smaller than the image, so its size is bounded on its own (4096 x 4096).
constexpr qint64 MaxBitmapPixels = 4096 * 4096;

// A picture put into the document: its resource name and its size in pixels.
struct Decoded {
    QString name;
    QSize natural;
};

// PNG or JPEG: kept as it was read when Qt can draw it.
Decoded decodeEncoded(QTextDocument &doc, const PictState &pict)
{
    Decoded out;
    out.name = RichTextPictures::addEncoded(doc, pict.data, &out.natural);
    if (out.name.isEmpty()) {
        QImage image;
        if (image.loadFromData(pict.data)) {
            out.natural = image.size();
            out.name = RichTextPictures::addImage(doc, image);
        }
    }
    return out;
}

// Whether an uncompressed device-independent bitmap holds every pixel row its header
// promises. Qt's reader leaves the rows it does not find as they were allocated, so a
// cut-off bitmap would show (and save) whatever memory held before. A header whose sizes
// overflow promises more than any data holds.
bool pixelRowsComplete(const QByteArray &dib, quint32 headerSize, quint32 compression, qint64 pixelsAt)
{
    if (compression != 0 && compression != 3)
        return true; // run-length encoded rows start from a cleared picture
    auto le = [&dib](int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes && at + i < dib.size(); ++i)
            v |= quint32(quint8(dib[at + i])) << (8 * i);
        return v;
    };
    qint64 width, height, bits;
    if (headerSize == 12) { // the older core header: 16-bit sizes
        width = le(4, 2);
        height = qint16(le(6, 2));
        bits = le(10, 2);
    } else {
        width = qint32(le(4, 4));
        height = qint32(le(8, 4));
        bits = le(14, 2);
    }
    if (width <= 0 || bits == 0)
        return true; // not a picture Qt reads at all
    qint64 rowBits, rows, end;
    if (__builtin_mul_overflow(width, bits, &rowBits) || __builtin_add_overflow(rowBits, 31, &rowBits))
        return false;
    const qint64 stride = rowBits / 32 * 4;
    if (__builtin_mul_overflow(stride, std::abs(height), &rows) || __builtin_add_overflow(pixelsAt, rows, &end))
        return false;
    return end <= dib.size();
}

// pixels scaled by percent, rounded to whole pixels; false when that does not fit an int.
bool scaledPixels(int pixels, int percent, int *out)
{
    qint64 scaled;
    if (__builtin_mul_overflow(qint64(pixels), qint64(percent), &scaled)
        || __builtin_add_overflow(scaled, 50, &scaled))
        return false;
    scaled /= 100;
    if (scaled > INT_MAX)
        return false;
    *out = int(scaled);
    return true;
}

// A device-independent bitmap without its file header.
Decoded decodeDeviceIndependent(QTextDocument &doc, const PictState &pict)
{
    Decoded out;
    const QByteArray &dib = pict.data;
    if (dib.size() < 40)
        return out;
    auto le32 = [&dib](int at) {
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8
               | quint32(quint8(dib[at + 2])) << 16 | quint32(quint8(dib[at + 3])) << 24;
    };
    auto le16 = [&dib](int at) { return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8; };
    const quint32 headerSize = le32(0);
    if (headerSize < 12 || headerSize > 124)
        return out; // no header Qt reads
    const quint32 bits = le16(14);
    const quint32 compression = headerSize >= 20 ? le32(16) : 0;
    quint32 colours = headerSize >= 36 ? le32(32) : 0;
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    quint32 offset = 14 + headerSize + std::min<quint32>(colours, 256) * 4;
    if (compression == 3 && headerSize == 40)
        offset += 12;
    if (!pixelRowsComplete(dib, headerSize, compression, offset - 14))
        return out;
    QByteArray bmp("BM");
    for (const quint32 v : {quint32(dib.size()) + 14, 0u, offset})
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    bmp.append(dib);
    QImage image;
    if (image.loadFromData(bmp, "BMP")) {
        out.natural = image.size();
        out.name = RichTextPictures::addImage(doc, image);
    }
    return out;
}

// A device-dependent bitmap: monochrome, or 24/32 bits per pixel in BGR order.
Decoded decodeDeviceDependent(QTextDocument &doc, const PictState &pict)
{
    Decoded out;
    const int w = pict.picw, h = pict.pich, stride = pict.widthBytes;
    const int bpp = pict.bitsPixel;
    if (!(w > 0 && h > 0 && qint64(w) * h <= MaxBitmapPixels && stride > 0
          && qint64(stride) * h <= pict.data.size() && (bpp == 1 || bpp == 24 || bpp == 32)
          && qint64(stride) * 8 >= qint64(w) * bpp))
        return out;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return out;
    const auto *src = reinterpret_cast<const uchar *>(pict.data.constData());
    for (int y = 0; y < h; ++y) {
        const uchar *line = src + qint64(y) * stride;
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (bpp == 1)
                row[x] = (line[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            else {
                const uchar *p = line + x * (bpp / 8);
                row[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    out.natural = image.size();
    out.name = RichTextPictures::addImage(doc, image);
    return out;
}

// Metafiles and other kinds Qt cannot draw: kept as they are.
Decoded keepRaw(QTextDocument &doc, const PictState &pict)
{
    Decoded out;
    RichTextPictures::Stored stored;
    stored.kind = pict.kind;
    stored.kindParam = pict.param;
    stored.data = pict.data;
    stored.pictureSize = QSize(pict.picw, pict.pich);
    stored.goalSize = QSize(std::max(0, pict.goalw), std::max(0, pict.goalh));
    // \picw and \pich of a metafile are hundredths of a millimetre (at most 81 million
    // pixels); shown at a goal size (twips) or at the natural size, scaled. A picture whose
    // shown size does not fit an int is dropped.
    out.natural = QSize(qRound(std::max(0, pict.picw) * 96.0 / 2540.0), qRound(std::max(0, pict.pich) * 96.0 / 2540.0));
    const bool goal = pict.goalw > 0 && pict.goalh > 0;
    const QSize base = goal ? QSize(qRound(px(pict.goalw)), qRound(px(pict.goalh))) : out.natural;
    int w = 0, h = 0;
    if (!scaledPixels(base.width(), std::clamp(pict.scalex, MinPictureScale, MaxPictureScale), &w)
        || !scaledPixels(base.height(), std::clamp(pict.scaley, MinPictureScale, MaxPictureScale), &h))
        return Decoded();
    out.name = RichTextPictures::addRaw(doc, stored, QSize(w, h));
    return out;
}

} // namespace

// Shape keywords, and any keyword inside a shape's instructions; true when handled.
bool Reader::shapeKeyword(Kw kw, int param, bool starred)
{
    if (kw == K_ShpInst) {
        if (top().dest == Dest::Text) {
            setDest(Dest::ShapeInst);
            m_shape.rect = QRect();
            m_shape.picture = false;
            m_shape.wrap = 0;
            m_shape.depth = int(m_stack.size());
        } else {
            setDest(Dest::Skip);
        }
        return true;
    }
    if (kw == K_ShpRslt) {
        // The result of a shape repeats its picture for readers without shapes.
        setDest(top().dest == Dest::Text && !m_shape.picture ? Dest::Text : Dest::Skip);
        return true;
    }
    if (top().dest != Dest::ShapeInst)
        return false;
    switch (kw) {
    case K_ShpLeft: m_shape.rect.setLeft(clampTwips(param)); break;
    case K_ShpTop: m_shape.rect.setTop(clampTwips(param)); break;
    case K_ShpRight: m_shape.rect.setRight(clampTwips(param)); break;
    case K_ShpBottom: m_shape.rect.setBottom(clampTwips(param)); break;
    case K_ShpWr: m_shape.wrap = param; break;
    case K_Sp: m_shape.property.clear(); break;
    case K_Sn: setDest(Dest::ShapeName); m_shape.property.clear(); break;
    case K_Sv:
        if (m_shape.property == QLatin1String("pib") && !m_shape.picture) {
            setDest(Dest::Text);
            m_shape.picture = true;
        } else {
            setDest(Dest::Skip);
        }
        break;
    default:
        if (starred || kw == K_SkipDest || kw == K_Pict)
            setDest(Dest::Skip);
        break;
    }
    return true;
}

void Reader::pictureKeyword(Kw kw, std::string_view word, int param)
{
    switch (kw) {
    case K_PngBlip: m_pict.kind = QStringLiteral("png"); m_pict.param = 0; break;
    case K_JpegBlip: m_pict.kind = QStringLiteral("jpeg"); m_pict.param = 0; break;
    case K_EmfBlip: m_pict.kind = QStringLiteral("emfblip"); m_pict.param = 0; break;
    case K_WMetafile: m_pict.kind = QStringLiteral("wmetafile"); m_pict.param = param; break;
    case K_DiBitmap: m_pict.kind = QStringLiteral("dibitmap"); m_pict.param = param; break;
    case K_WBitmap: m_pict.kind = QStringLiteral("wbitmap"); m_pict.param = param; break;
    case K_OtherPict:
        m_pict.kind = QString::fromLatin1(word.data(), qsizetype(word.size()));
        m_pict.param = 0;
        break;
    case K_PicW: m_pict.picw = param; break;
    case K_PicH: m_pict.pich = param; break;
    case K_PicWGoal: m_pict.goalw = std::clamp(param, 0, MaxPictureTwips); break;
    case K_PicHGoal: m_pict.goalh = std::clamp(param, 0, MaxPictureTwips); break;
    case K_PicScaleX: m_pict.scalex = param; break;
    case K_PicScaleY: m_pict.scaley = param; break;
    case K_WbmBitsPixel: m_pict.bitsPixel = param; break;
    case K_WbmWidthBytes: m_pict.widthBytes = param; break;
    default: break;
    }
}

void Reader::finishPicture()
{
    PictState pict = std::move(m_pict);
    m_pict = PictState();
    if (pict.tooBig || pict.data.isEmpty() || pict.kind.isEmpty() || m_stack.size() < 2)
        return;
    Decoded decoded;
    if (pict.kind == QLatin1String("png") || pict.kind == QLatin1String("jpeg"))
        decoded = decodeEncoded(m_doc, pict);
    else if (pict.kind == QLatin1String("dibitmap"))
        decoded = decodeDeviceIndependent(m_doc, pict);
    else if (pict.kind == QLatin1String("wbitmap"))
        decoded = decodeDeviceDependent(m_doc, pict);
    else
        decoded = keepRaw(m_doc, pict);
    if (decoded.name.isEmpty())
        return;
    if (m_shape.depth > 0 && m_stack.size() > size_t(m_shape.depth) && pict.goalw <= 0 && pict.goalh <= 0
        && m_shape.rect.width() > 1 && m_shape.rect.height() > 1) {
        // a picture of a drawing shape takes the shape's size
        pict.goalw = std::min(m_shape.rect.right() - m_shape.rect.left(), MaxPictureTwips);
        pict.goalh = std::min(m_shape.rect.bottom() - m_shape.rect.top(), MaxPictureTwips);
    }
    const double sx = std::clamp(pict.scalex, MinPictureScale, MaxPictureScale) / 100.0;
    const double sy = std::clamp(pict.scaley, MinPictureScale, MaxPictureScale) / 100.0;
    double w = pict.goalw > 0 ? px(pict.goalw) : decoded.natural.width();
    double h = pict.goalh > 0 ? px(pict.goalh) : decoded.natural.height();
    w = std::clamp(w * sx, 1.0, double(MaxDisplayPixels));
    h = std::clamp(h * sy, 1.0, double(MaxDisplayPixels));
    QTextImageFormat format;
    format.setName(decoded.name);
    format.setWidth(w);
    format.setHeight(h);
    m_images.append(format);
    const bool inShape = m_shape.depth > 0 && m_stack.size() > size_t(m_shape.depth);
    m_imageFloats.append(inShape && (m_shape.wrap == 2 || m_shape.wrap == 4 || m_shape.wrap == 5));
    // The picture belongs to the text of the enclosing group.
    const Group &outer = m_stack[m_stack.size() - 2];
    if (outer.dest == Dest::Text)
        m_para.runs.append(Run{outer.chr, QString(), int(m_images.size()) - 1});
}

} // namespace Rtf::Reading
