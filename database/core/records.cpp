/*
 * Turns property pictures, stock sizes and material groups into stream records and back, and
 * copies each of them. Pictures are kept as encoded BMP bytes, not as decoded images. A picture is
 * decoded only when toImage asks for it. Each LoadFromStream reads the whole record into locals
 * before it assigns anything, so a read that throws leaves the object as it was. A group's ID
 * lists are stored as a count followed by that many 32-bit IDs.
 */
#include "records.h"

#include "bytestream.h"
#include "dberrors.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

// Encodes the image as BMP bytes into m_bmp through an in-memory buffer. If the encoding fails,
// EWriteError is raised with the writer's reason.
TBitmap::TBitmap(const QImage &image)
{
    QBuffer buffer(&m_bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(image))
        throw EWriteError(QStringLiteral("The picture cannot be stored as a bitmap: %1").arg(writer.errorString()));
}

// Only the length and the two signature bytes are checked. A file that passes is kept byte for
// byte; it is first decoded in toImage.
TBitmap TBitmap::fromBmpData(const QByteArray &bmp)
{
    // A BMP file image starts with "BM" and a 14-byte file header.
    if (bmp.size() < 14 || bmp[0] != 'B' || bmp[1] != 'M')
        throw EReadError(QStringLiteral("The file is damaged: a property picture is not a valid bitmap."));
    TBitmap result;
    result.m_bmp = bmp;
    return result;
}

QImage TBitmap::toImage() const
{
    // If the bytes do not decode, loadFromData leaves the image null, so callers get a null QImage
    // rather than an error.
    QImage image;
    image.loadFromData(m_bmp, "BMP");
    return image;
}

// TMatProp

void TMatProp::SetPicture(const TBitmap *Graphic)
{
    // A null pointer clears both the picture and the flag.
    if (!Graphic) {
        Picture.reset();
        HasPicture = false;
        return;
    }
    // Given its own bitmap, the picture is kept as it is, and only the flag is set.
    if (Graphic == Picture.get()) {
        HasPicture = true;
        return;
    }
    Picture = std::make_unique<TBitmap>(*Graphic);
    HasPicture = true;
}

void TMatProp::SetPicture(const QImage &Graphic)
{
    if (Graphic.isNull()) {
        SetPicture(static_cast<const TBitmap *>(nullptr));
        return;
    }
    // A temporary whose address never equals Picture's, so the pointer overload copies it.
    const TBitmap bitmap(Graphic);
    SetPicture(&bitmap);
}

void TMatProp::SaveToStream(ByteWriter &Stream) const
{
    Stream.writeInt32(ID);
    // With HasPicture set but no picture, or only an empty one, the flag is written as false and
    // no picture block follows, so the record still reads back.
    const bool withPicture = HasPicture && Picture && !Picture->isEmpty();
    Stream.writeBool(withPicture);
    Stream.writeString(Name);
    Stream.writeString(HighValue);
    Stream.writeString(LowValue);
    Stream.writeString(IntermediateValue);
    Stream.writeString(SpareText);
    // The picture block comes after the five strings: a 32-bit byte count, then the BMP bytes.
    // LoadFromStream reads them in this order.
    if (withPicture) {
        const QByteArray &bmp = Picture->bmpData();
        Stream.writeInt32(qint32(bmp.size()));
        Stream.writeBytes(bmp);
    }
}

void TMatProp::LoadFromStream(ByteReader &Stream)
{
    const qint32 id = Stream.readInt32();
    const bool hasPicture = Stream.readBool();
    QString name = Stream.readString();
    QString high = Stream.readString();
    QString low = Stream.readString();
    QString intermediate = Stream.readString();
    QString spare = Stream.readString();
    std::unique_ptr<TBitmap> picture;
    if (hasPicture) {
        const qint32 size = Stream.readInt32();
        // The claimed size is checked against the bytes left before reading. A damaged count then
        // raises EReadError instead of reading past the data.
        if (size <= 0 || size > Stream.remaining())
            throw EReadError(QStringLiteral("The file is damaged or incomplete: the picture of property \"%1\" "
                                            "claims %2 bytes, but only %3 remain.")
                                 .arg(name, QString::number(size), QString::number(Stream.remaining())));
        picture = std::make_unique<TBitmap>(TBitmap::fromBmpData(Stream.readBytes(size)));
    }
    // Fields are assigned only after every read, and after the bitmap check, has succeeded.
    ID = id;
    HasPicture = hasPicture;
    Name = std::move(name);
    HighValue = std::move(high);
    LowValue = std::move(low);
    IntermediateValue = std::move(intermediate);
    SpareText = std::move(spare);
    // A record without a picture block leaves the picture as it was.
    if (picture)
        Picture = std::move(picture);
}

void TMatProp::Assign(const TMatProp &Source)
{
    if (&Source == this)
        return;
    ID = Source.ID;
    HasPicture = Source.HasPicture;
    Name = Source.Name;
    HighValue = Source.HighValue;
    LowValue = Source.LowValue;
    IntermediateValue = Source.IntermediateValue;
    SpareText = Source.SpareText;
    // The bitmap is copied deeply, so the two properties never share one picture object.
    if (Source.Picture)
        Picture = std::make_unique<TBitmap>(*Source.Picture);
    else
        Picture.reset();
}

// TMatSize

void TMatSize::SaveToStream(ByteWriter &Stream) const
{
    Stream.writeInt32(ID);
    Stream.writeInt32(CostType);
    Stream.writeInt32(MaxWidth);
    Stream.writeInt32(MaxLength);
    Stream.writeString(Name);
}

void TMatSize::LoadFromStream(ByteReader &Stream)
{
    const qint32 id = Stream.readInt32();
    const qint32 costType = Stream.readInt32();
    const qint32 maxWidth = Stream.readInt32();
    const qint32 maxLength = Stream.readInt32();
    QString name = Stream.readString();
    ID = id;
    CostType = costType;
    MaxWidth = maxWidth;
    MaxLength = maxLength;
    Name = std::move(name);
}

void TMatSize::Assign(const TMatSize &Source)
{
    ID = Source.ID;
    CostType = Source.CostType;
    // Spare is copied here but is not written or read by the stream methods.
    Spare = Source.Spare;
    MaxWidth = Source.MaxWidth;
    MaxLength = Source.MaxLength;
    Name = Source.Name;
}

// TMatGroup

namespace {

qint32 idAt(const TIntegerArray &ids, int index)
{
    // A negative index raises EListError. An index at or beyond the count gives -1, for example
    // index 3 of a three-ID list.
    if (index < 0)
        throw EListError(index);
    return index < ids.size() ? ids[index] : -1;
}

void writeIDs(ByteWriter &stream, const TIntegerArray &ids)
{
    stream.writeInt32(qint32(ids.size()));
    for (qint32 id : ids)
        stream.writeInt32(id);
}

TIntegerArray readIDs(ByteReader &stream, const char *what)
{
    const qint32 count = stream.readCount(4, what);
    TIntegerArray ids;
    ids.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        ids.append(stream.readInt32());
    return ids;
}

} // namespace

qint32 TMatGroup::PropIDAt(int Index) const
{
    return idAt(PropIDs, Index);
}

qint32 TMatGroup::SizeIDAt(int Index) const
{
    return idAt(SizeIDs, Index);
}

void TMatGroup::SaveToStream(ByteWriter &Stream) const
{
    Stream.writeString(Name);
    Stream.writeInt32(ID);
    writeIDs(Stream, PropIDs);
    writeIDs(Stream, SizeIDs);
}

void TMatGroup::LoadFromStream(ByteReader &Stream)
{
    QString name = Stream.readString();
    const qint32 id = Stream.readInt32();
    TIntegerArray propIDs = readIDs(Stream, "group property IDs");
    TIntegerArray sizeIDs = readIDs(Stream, "group size IDs");
    // Assigned only after both ID lists have been read, so a failed read keeps the old group.
    Name = std::move(name);
    ID = id;
    PropIDs = std::move(propIDs);
    SizeIDs = std::move(sizeIDs);
}

void TMatGroup::Assign(const TMatGroup &Source)
{
    Name = Source.Name;
    ID = Source.ID;
    PropIDs = Source.PropIDs;
    SizeIDs = Source.SizeIDs;
}
