#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class ByteReader;
class ByteWriter;

// A growable array of int32: a group's property-ID and size-ID lists.
using TIntegerArray = QList<qint32>;

// A boxed record ID that list items of the windows carry as their object.
struct TIndex
{
    explicit TIndex(qint32 value = 0) : Value(value) {}
    qint32 Value;
};

// Property levels of a material's property value.
enum TPropLevel : qint32 { plHigh = 1, plLow = 2, plIntermediate = 3 };

// A property's picture, held as the complete BMP file image it was read from or saved
// as, so that an untouched picture is written back byte for byte.
class TBitmap
{
public:
    TBitmap() = default;
    // Encodes image as a BMP file image.
    explicit TBitmap(const QImage &image);
    // Takes a BMP file image as it stands; raises EReadError when it is not a bitmap.
    static TBitmap fromBmpData(const QByteArray &bmp);

    const QByteArray &bmpData() const { return m_bmp; }
    // The decoded picture (a null image when the bytes cannot be decoded).
    QImage toImage() const;
    bool isEmpty() const { return m_bmp.isEmpty(); }

    bool operator==(const TBitmap &other) const { return m_bmp == other.m_bmp; }

private:
    QByteArray m_bmp;
};

// One property definition.
class TMatProp
{
public:
    TMatProp() = default;
    TMatProp(const TMatProp &) = delete;
    TMatProp &operator=(const TMatProp &) = delete;
    virtual ~TMatProp() = default;

    qint32 ID = 0;
    bool HasPicture = false;
    QString Name;
    QString HighValue;
    QString LowValue;
    QString IntermediateValue;
    QString SpareText;
    std::unique_ptr<TBitmap> Picture;

    // Graphic null: removes the picture. Otherwise Picture becomes a copy of it.
    void SetPicture(const TBitmap *Graphic);
    void SetPicture(const QImage &Graphic);
    void SaveToStream(ByteWriter &Stream) const;
    void LoadFromStream(ByteReader &Stream);
    void Assign(const TMatProp &Source);

    // Smallest record: ID, flag and five empty strings.
    static constexpr qint64 MinRecordSize = 4 + 1 + 5 * 4;
};

// One stock size.
class TMatSize
{
public:
    qint32 ID = 0;
    qint32 CostType = 0;
    qint32 Spare = 0; // not stored
    qint32 MaxWidth = 0;
    qint32 MaxLength = 0;
    QString Name;

    // Reading leaves Spare unchanged.
    void SaveToStream(ByteWriter &Stream) const;
    void LoadFromStream(ByteReader &Stream);
    void Assign(const TMatSize &Source);

    static constexpr qint64 MinRecordSize = 4 * 4 + 4;
};

// One material group with the properties and sizes its materials use, in display order.
class TMatGroup
{
public:
    QString Name;
    qint32 ID = 0;
    TIntegerArray PropIDs;
    TIntegerArray SizeIDs;

    void SetPropIDs(const TIntegerArray &IDs) { PropIDs = IDs; }
    TIntegerArray GetPropIDs() const { return PropIDs; }
    int PropCount() const { return int(PropIDs.size()); }
    // -1 at or beyond the count; a negative index raises EListError.
    qint32 PropIDAt(int Index) const;
    void AddPropID(qint32 ID) { PropIDs.append(ID); }
    void RemovePropID(qint32 ID) { PropIDs.removeAll(ID); }
    bool HasPropID(qint32 ID) const { return PropIDs.contains(ID); }

    void SetSizeIDs(const TIntegerArray &IDs) { SizeIDs = IDs; }
    TIntegerArray GetSizeIDs() const { return SizeIDs; }
    int SizeCount() const { return int(SizeIDs.size()); }
    qint32 SizeIDAt(int Index) const;
    void AddSizeID(qint32 ID) { SizeIDs.append(ID); }
    void RemoveSizeID(qint32 ID) { SizeIDs.removeAll(ID); }
    bool HasSizeID(qint32 ID) const { return SizeIDs.contains(ID); }

    // Reading replaces Name, ID and both lists.
    void SaveToStream(ByteWriter &Stream) const;
    void LoadFromStream(ByteReader &Stream);
    void Assign(const TMatGroup &Source);

    static constexpr qint64 MinRecordSize = 4 + 4 + 4 + 4;
};
