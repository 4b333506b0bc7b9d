#pragma once

#include "recordarray.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

class ByteReader;
class ByteWriter;
class TMatGroup;

// A material's value for one property.
struct TPropValue
{
    qint32 PropID = 0;
    qint32 Level = 0; // 1 High, 2 Low, 3 Intermediate
    qint32 Order = 0; // display position
    bool operator==(const TPropValue &) const = default;
};

// A material's stock size with its cost in hundredths of the major currency unit.
struct TSizeCost
{
    qint32 SizeID = 0;
    qint32 Cost = 0;
    qint32 Order = 0;
    bool operator==(const TSizeCost &) const = default;
};

// Array order is display order and stored order.
using TPropValues = RecordArray<TPropValue>;
using TSizes = RecordArray<TSizeCost>;
Q_DECLARE_METATYPE(TPropValues)
Q_DECLARE_METATYPE(TSizes)

// A material's information page, an HTML text. A page read from a file stays the code
// page 1252 bytes it was read as until it is replaced: opening a file does not decode
// every page, a page is decoded when it is asked for, and an unchanged page is written
// back byte for byte. A page moved from is empty.
class TInfoPage
{
public:
    TInfoPage() = default;
    explicit TInfoPage(const QString &text) : m_text(text) {}
    TInfoPage &operator=(const QString &text) { return *this = TInfoPage(text); }
    TInfoPage(const TInfoPage &) = default;
    TInfoPage &operator=(const TInfoPage &) = default;
    TInfoPage(TInfoPage &&other) noexcept
        : m_text(std::move(other.m_text)), m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0))
    {
    }
    TInfoPage &operator=(TInfoPage &&other) noexcept
    {
        m_text = std::move(other.m_text);
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    // Reads a Stream string as a page.
    static TInfoPage read(ByteReader &stream);
    // Writes the page as a Stream string (EWriteError as ByteWriter::writeString raises).
    void write(ByteWriter &stream) const;

    // The text; where a text is wanted, the page reads as its text.
    QString text() const;
    operator QString() const { return text(); }
    // The bytes of a page read (one per character); the UTF-16 code units of a page given as text.
    qsizetype size() const { return m_bytes ? m_size : m_text.size(); }
    // Copies share the bytes of a page read; a page moved from is empty.
    bool isEmpty() const { return size() == 0; }
    friend bool operator==(const TInfoPage &a, const TInfoPage &b) { return a.equals(b); }

private:
    bool equals(const TInfoPage &other) const;

    QString m_text; // a page given as text
    // or the first of the bytes of a page read, owning (with the other pages read with
    // it) the storage that holds them: pointer and owner are one, so they move together
    std::shared_ptr<const char> m_bytes;
    qsizetype m_size = 0;
};

// One material. Index operations take a non-negative index (a negative one raises
// EListError); at or beyond the count getters give their defaults and setters do nothing.
class TXMaterial
{
public:
    TPropValues Props;
    TSizes Sizes;
    QString Name;
    QString Field1Value;
    QString Field2Value;
    QString Field1Name;
    QString Field2Name;
    TInfoPage InfoPage;
    qint32 GroupID = 0;
    qint32 OriginGroupID = 0;
    bool Available = false;
    qint32 ListIndex = 0;  // not stored
    bool Selected = false; // not stored

    int PropCount() const { return int(Props.size()); }
    void SetPropCount(int N);
    // At or beyond the count: PropID -1 and Level 0 (Order left as passed in).
    void GetProp(int Index, TPropValue &Value) const;
    void SetProp(int Index, const TPropValue &Value);
    qint32 PropLevel(int Index) const;
    void SetPropLevel(int Index, qint32 Level);
    bool HasProp(qint32 PropID) const;
    int IndexOfProp(qint32 PropID) const;
    // Appends, then sorts by Order.
    void AddProp(qint32 PropID, qint32 Order, qint32 Level);
    void RemoveProp(qint32 PropID);
    void SortProps();

    int SizeCount() const { return int(Sizes.size()); }
    void SetSizeCount(int N);
    // At or beyond the count: SizeID -1, Cost 0, Order 0.
    void GetSize(int Index, TSizeCost &Value) const;
    void SetSize(int Index, const TSizeCost &Value);
    qint32 SizeCost(int Index) const;
    void SetSizeCost(int Index, qint32 Cost);
    qint32 SizeID(int Index) const;
    bool HasSize(qint32 SizeID) const;
    int IndexOfSize(qint32 SizeID) const;
    void AddSize(qint32 SizeID, qint32 Order, qint32 Cost);
    void RemoveSize(qint32 SizeID);
    void SortSizes();

    // True when for every entry of Wanted some property value has its PropID and Level
    // (Order does not count); an empty Wanted gives true.
    bool HasAllProps(const TPropValues &Wanted) const;

    // Copies every field but Selected.
    void Assign(const TXMaterial &Source);
    int InfoRowCount() const;
    void SaveToStream(ByteWriter &Stream) const;
    // Bytes that SaveToStream writes (every text held in code page 1252).
    qint64 RecordSize() const;
    // Replaces every stored field; ListIndex and Selected stay. On an error the
    // material is left as it was.
    void LoadFromStream(ByteReader &Stream);
    void MoveToGroupDropExtras(const TMatGroup &Group);
    void MoveToGroupAddMissing(TMatGroup &Group);

    // Smallest record: six empty strings, two IDs, the flag and two zero counts.
    static constexpr qint64 MinRecordSize = 6 * 4 + 4 + 4 + 1 + 4 + 4;
};
