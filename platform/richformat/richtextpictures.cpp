#include "richtextpictures.h"

#include "savefile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextObject>
#include <QUrl>
#include <QVariantMap>

namespace RichTextPictures {

namespace {

const QString Prefix = QStringLiteral("rtfpic:");

// QTextDocument keeps one resource per name whatever its type, so the bytes live
// under a name of their own.
QUrl dataUrl(const QString &name)
{
    return QUrl(QStringLiteral("rtfpicdata:") + name.mid(Prefix.size()));
}

QString encodedKind(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    return QString();
}

// One name for each picture as it is stored: the same bytes read with other sizes (a
// metafile's \picw, \pich and goal size) are a picture of their own, so that each keeps
// the sizes it was read with.
QString nameFor(const Stored &picture)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(picture.kind.toLatin1());
    hash.addData(QByteArray::number(picture.kindParam));
    for (const int size : {picture.pictureSize.width(), picture.pictureSize.height(), picture.goalSize.width(),
                           picture.goalSize.height()})
        hash.addData(QByteArray::number(size) + ' ');
    hash.addData(picture.data);
    return Prefix + QString::fromLatin1(hash.result().toHex().left(24));
}

void store(QTextDocument &doc, const QString &name, const Stored &picture)
{
    QVariantMap map;
    map.insert(QStringLiteral("kind"), picture.kind);
    map.insert(QStringLiteral("param"), picture.kindParam);
    map.insert(QStringLiteral("data"), picture.data);
    map.insert(QStringLiteral("picture"), picture.pictureSize);
    map.insert(QStringLiteral("goal"), picture.goalSize);
    doc.addResource(QTextDocument::UserResource, dataUrl(name), map);
}

// True when doc holds the bytes of the picture name (asked by type: a view answers a name
// it does not know with an empty value of another type).
bool isStored(const QTextDocument &doc, const QString &name)
{
    return doc.resource(QTextDocument::UserResource, dataUrl(name)).typeId() == QMetaType::QVariantMap;
}

// The bytes of a "data:" URL ("data:image/png;base64,..."), or nothing.
QByteArray dataUrlBytes(const QUrl &url)
{
    const QByteArray text = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = text.indexOf(',');
    if (comma < 0 || text.size() > MaxPictureBytes * 2)
        return QByteArray();
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    return text.left(comma).toLower().endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

} // namespace

QVariant resource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QImage image = QImage::fromData(dataUrlBytes(name));
        if (!image.isNull())
            return image;
    }
    return refusedResource(type);
}

QString addEncoded(QTextDocument &doc, const QByteArray &bytes, QSize *naturalSize)
{
    Stored picture;
    picture.kind = encodedKind(bytes);
    if (picture.kind.isEmpty() || bytes.size() > MaxPictureBytes)
        return QString();
    picture.data = bytes;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        picture.pictureSize = reader.size();
    }
    const QString name = nameFor(picture);
    if (naturalSize)
        *naturalSize = picture.pictureSize;
    if (!isStored(doc, name)) {
        // The layout decodes the bytes the first time it draws the picture.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        store(doc, name, picture);
    }
    return name;
}

QString addRaw(QTextDocument &doc, const Stored &picture, QSize displaySize)
{
    const QString name = nameFor(picture);
    if (!isStored(doc, name)) {
        const QSize size(qBound(1, displaySize.width(), 4000), qBound(1, displaySize.height(), 4000));
        QImage box(size, QImage::Format_RGB32);
        box.fill(QColor(0xe0, 0xe0, 0xe0));
        const QRgb edge = qRgb(0x80, 0x80, 0x80);
        for (int x = 0; x < size.width(); ++x) {
            box.setPixel(x, 0, edge);
            box.setPixel(x, size.height() - 1, edge);
        }
        for (int y = 0; y < size.height(); ++y) {
            box.setPixel(0, y, edge);
            box.setPixel(size.width() - 1, y, edge);
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), box);
        store(doc, name, picture);
    }
    return name;
}

QString addImage(QTextDocument &doc, const QImage &image)
{
    if (image.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QString();
    return addEncoded(doc, png);
}

bool insertFile(QTextCursor &cursor, const QString &path)
{
    if (!cursor.document())
        return false;
    const QByteArray bytes = FileIO::readAll(path, MaxPictureBytes);
    QTextDocument &doc = *cursor.document();
    QSize size;
    QString name = addEncoded(doc, bytes, &size);
    if (name.isEmpty() || !size.isValid()) {
        QImage image;
        if (!image.loadFromData(bytes))
            return false;
        size = image.size();
        name = addImage(doc, image);
    }
    if (name.isEmpty())
        return false;
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor.insertImage(format);
    return true;
}

void decodeAll(QTextDocument &doc)
{
    QSet<QString> done;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (done.contains(name))
                continue;
            done.insert(name);
            const QVariant value = doc.resource(QTextDocument::ImageResource, QUrl(name));
            if (value.typeId() != QMetaType::QByteArray)
                continue;
            // A pixmap: the layout draws it as it is, where an image is converted first.
            QPixmap pixmap;
            if (pixmap.loadFromData(value.toByteArray()))
                doc.addResource(QTextDocument::ImageResource, QUrl(name), pixmap);
        }
    }
}

QTextCharFormat formatAt(const QTextDocument &doc, int pos)
{
    const QTextBlock block = doc.findBlock(pos);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() <= pos && pos < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return QTextCharFormat();
}

bool isFloating(const QTextDocument &doc, const QTextFormat &format)
{
    const int index = format.objectIndex();
    if (index < 0)
        return false;
    const QTextObject *object = doc.object(index);
    if (!object)
        return false;
    const QTextFrameFormat::Position position = object->format().toFrameFormat().position();
    return position == QTextFrameFormat::FloatLeft || position == QTextFrameFormat::FloatRight;
}

bool setFloating(QTextCursor cursor, bool floating)
{
    if (!cursor.document())
        return false;
    const int at = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    cursor.setPosition(at);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != QString(QChar::ObjectReplacementCharacter))
        return false;
    // The format of the character itself is that of the position after it.
    QTextCursor probe(cursor.document());
    probe.setPosition(at + 1);
    QTextCharFormat format = probe.charFormat();
    if (!format.isImageFormat())
        return false;
    QTextImageFormat image = format.toImageFormat();
    image.setObjectIndex(-1);
    cursor.beginEditBlock();
    if (floating)
        cursor.insertImage(image, QTextFrameFormat::FloatLeft);
    else
        cursor.insertImage(image);
    cursor.endEditBlock();
    return true;
}

Stored stored(const QTextDocument &doc, const QString &name)
{
    Stored picture;
    if (!name.startsWith(Prefix))
        return picture;
    const QVariant value = doc.resource(QTextDocument::UserResource, dataUrl(name));
    if (value.typeId() != QMetaType::QVariantMap)
        return picture;
    const QVariantMap map = value.toMap();
    picture.kind = map.value(QStringLiteral("kind")).toString();
    picture.kindParam = map.value(QStringLiteral("param")).toInt();
    picture.data = map.value(QStringLiteral("data")).toByteArray();
    picture.pictureSize = map.value(QStringLiteral("picture")).toSize();
    picture.goalSize = map.value(QStringLiteral("goal")).toSize();
    return picture;
}

} // namespace RichTextPictures

bool isNoPicture(const QImage &image)
{
    return !image.text(QStringLiteral("NoPicture")).isEmpty();
}

QVariant refusedResource(int type)
{
    Q_UNUSED(type);
    // A document keeps one answer per name, whatever type was asked for: a style sheet
    // answered with empty text would come back as the picture of an <img> of the same
    // name, which the layout then loads from the file itself. noPictureImage() serves as both.
    return noPictureImage();
}

const QImage &noPictureImage()
{
    static const QImage none = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setText(QStringLiteral("NoPicture"), QStringLiteral("1"));
        return image;
    }();
    return none;
}
