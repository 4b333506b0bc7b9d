/*
 * Implements the material record: its property values and size costs, held as arrays of
 * three-int32 records, and its info page. Index accessors raise EListError only for a negative
 * index; past the end, getters give a default and setters do nothing. Add methods append and then
 * restore the order by Order, and Remove methods drop every entry with the given ID.
 * LoadFromStream reads every field into locals before assigning any, so when a read raises the
 * material is unchanged. TInfoPage keeps the raw code page 1252 bytes it was read with and
 * converts them only when its text is asked for.
 */
#include "material.h"

#include "bytestream.h"
#include "codepage.h"
#include "dberrors.h"
#include "records.h"

#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace {

void checkIndex(int index)
{
    // Only negative indexes raise; each caller handles indexes at or beyond the count itself.
    if (index < 0)
        throw EListError(index);
}

template <typename T>
void setCount(RecordArray<T> &list, int n)
{
    checkIndex(n);
    list.resize(n); // new entries are value-initialised: all zero
}

template <typename T>
void sortByOrder(RecordArray<T> &list)
{
    const auto byOrder = [](const T &a, const T &b) { return a.Order < b.Order; };
    // The check skips the stable sort, and the writable access through data(), when the array is
    // already in order; entries with equal Order keep their relative order.
    if (!std::is_sorted(list.begin(), list.end(), byOrder))
        std::stable_sort(list.data(), list.data() + list.size(), byOrder);
}

// The index of the entry whose id member is id, or -1.
template <typename T>
int indexOfEntry(const RecordArray<T> &list, qint32 T::*member, qint32 id)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].*member == id)
            return i;
    return -1;
}

// Writes the count, then PropID, Level and Order per entry, the same field order that readTriples
// relies on.
void writeRecords(ByteWriter &stream, const TPropValues &values)
{
    stream.writeInt32(qint32(values.size()));
    for (const TPropValue &v : values) {
        stream.writeInt32(v.PropID);
        stream.writeInt32(v.Level);
        stream.writeInt32(v.Order);
    }
}

void writeRecords(ByteWriter &stream, const TSizes &values)
{
    stream.writeInt32(qint32(values.size()));
    for (const TSizeCost &v : values) {
        stream.writeInt32(v.SizeID);
        stream.writeInt32(v.Cost);
        stream.writeInt32(v.Order);
    }
}

// Both arrays hold records of three int32 in field order, which is how the records lie in
// memory on a little-endian machine: there the array keeps the bytes read.
template <typename T>
RecordArray<T> readTriples(ByteReader &stream, const char *what)
{
    static_assert(sizeof(T) == 12 && alignof(T) == 4);
    // Each record takes 12 bytes, and the count is checked against the bytes that remain.
    const qint32 count = stream.readCount(12, what);
    if (count == 0)
        return {};
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The slice is aligned for T, and the aliasing shared_ptr keeps the slice's buffer alive
        // while pointing at its first record, so no copy is made.
        ByteReader::Slice slice = stream.readSlice(12 * qint64(count), alignof(T));
        const auto *first = reinterpret_cast<const T *>(slice.bytes.get());
        return RecordArray<T>(std::shared_ptr<const T>(std::move(slice.bytes), first), count);
    } else {
        // On a big-endian machine each int32 is decoded and the records are rebuilt one by one.
        const char *bytes = stream.readView(12 * qint64(count));
        RecordArray<T> values;
        values.reserve(count);
        for (qint32 i = 0; i < count; ++i, bytes += 12)
            values.append(T{int32At(bytes), int32At(bytes + 4), int32At(bytes + 8)});
        return values;
    }
}

} // namespace

TInfoPage TInfoPage::read(ByteReader &stream)
{
    ByteReader::Slice slice = stream.readStringSlice();
    TInfoPage page;
    // An empty page keeps no bytes and stays in text form, with an empty m_text.
    if (slice.size > 0) {
        page.m_bytes = std::move(slice.bytes);
        page.m_size = slice.size;
    }
    return page;
}

void TInfoPage::write(ByteWriter &stream) const
{
    // A page in text form is encoded through writeString; a page read from a stream writes its
    // original bytes back unchanged.
    if (!m_bytes) {
        stream.writeString(m_text);
        return;
    }
    stream.writeInt32(qint32(m_size));
    stream.writeBytes(m_bytes.get(), m_size);
}

QString TInfoPage::text() const
{
    return m_bytes ? Cp1252::toUnicode(m_bytes.get(), m_size) : m_text;
}

bool TInfoPage::equals(const TInfoPage &other) const
{
    // When either page is in text form, the comparison falls back to the converted texts.
    if (!m_bytes || !other.m_bytes)
        return text() == other.text();
    // Code page 1252 maps bytes to characters one to one: equal bytes are equal texts.
    return m_size == other.m_size && std::memcmp(m_bytes.get(), other.m_bytes.get(), size_t(m_size)) == 0;
}

void TXMaterial::SetPropCount(int N)
{
    setCount(Props, N);
}

void TXMaterial::GetProp(int Index, TPropValue &Value) const
{
    checkIndex(Index);
    if (Index < Props.size()) {
        Value = Props[Index];
    } else {
        // Order is left as it was in Value; only PropID and Level are set.
        Value.PropID = -1;
        Value.Level = 0;
    }
}

void TXMaterial::SetProp(int Index, const TPropValue &Value)
{
    checkIndex(Index);
    if (Index < Props.size())
        Props.data()[Index] = Value;
}

qint32 TXMaterial::PropLevel(int Index) const
{
    checkIndex(Index);
    return Index < Props.size() ? Props[Index].Level : -1;
}

void TXMaterial::SetPropLevel(int Index, qint32 Level)
{
    checkIndex(Index);
    if (Index < Props.size())
        Props.data()[Index].Level = Level;
}

bool TXMaterial::HasProp(qint32 PropID) const
{
    return IndexOfProp(PropID) >= 0;
}

int TXMaterial::IndexOfProp(qint32 PropID) const
{
    return indexOfEntry(Props, &TPropValue::PropID, PropID);
}

void TXMaterial::AddProp(qint32 PropID, qint32 Order, qint32 Level)
{
    // TPropValue's fields run PropID, Level, Order, which differs from this method's parameter
    // order. The stable sort places the new entry after existing entries with the same Order.
    Props.append(TPropValue{PropID, Level, Order});
    SortProps();
}

void TXMaterial::RemoveProp(qint32 PropID)
{
    Props.removeIf([PropID](const TPropValue &v) { return v.PropID == PropID; });
}

void TXMaterial::SortProps()
{
    sortByOrder(Props);
}

void TXMaterial::SetSizeCount(int N)
{
    setCount(Sizes, N);
}

void TXMaterial::GetSize(int Index, TSizeCost &Value) const
{
    checkIndex(Index);
    Value = Index < Sizes.size() ? Sizes[Index] : TSizeCost{-1, 0, 0};
}

void TXMaterial::SetSize(int Index, const TSizeCost &Value)
{
    checkIndex(Index);
    if (Index < Sizes.size())
        Sizes.data()[Index] = Value;
}

qint32 TXMaterial::SizeCost(int Index) const
{
    checkIndex(Index);
    return Index < Sizes.size() ? Sizes[Index].Cost : -1;
}

void TXMaterial::SetSizeCost(int Index, qint32 Cost)
{
    checkIndex(Index);
    if (Index < Sizes.size())
        Sizes.data()[Index].Cost = Cost;
}

qint32 TXMaterial::SizeID(int Index) const
{
    checkIndex(Index);
    return Index < Sizes.size() ? Sizes[Index].SizeID : -1;
}

bool TXMaterial::HasSize(qint32 SizeID) const
{
    return IndexOfSize(SizeID) >= 0;
}

int TXMaterial::IndexOfSize(qint32 SizeID) const
{
    return indexOfEntry(Sizes, &TSizeCost::SizeID, SizeID);
}

void TXMaterial::AddSize(qint32 SizeID, qint32 Order, qint32 Cost)
{
    Sizes.append(TSizeCost{SizeID, Cost, Order});
    SortSizes();
}

void TXMaterial::RemoveSize(qint32 SizeID)
{
    Sizes.removeIf([SizeID](const TSizeCost &v) { return v.SizeID == SizeID; });
}

void TXMaterial::SortSizes()
{
    sortByOrder(Sizes);
}

bool TXMaterial::HasAllProps(const TPropValues &Wanted) const
{
    // Each wanted entry needs a present entry with both the same PropID and the same Level; an
    // empty Wanted gives true.
    return std::all_of(Wanted.begin(), Wanted.end(), [this](const TPropValue &w) {
        return std::any_of(Props.begin(), Props.end(),
                           [&w](const TPropValue &v) { return v.PropID == w.PropID && v.Level == w.Level; });
    });
}

void TXMaterial::Assign(const TXMaterial &Source)
{
    if (&Source == this)
        return;
    // The selection state belongs to this object and survives the copy.
    const bool selected = Selected;
    *this = Source;
    Selected = selected;
}

qint64 TXMaterial::RecordSize() const
{
    // An estimate used to reserve the output bytes: one byte per character, as code page 1252
    // writes them, plus 12 bytes per property or size record.
    return MinRecordSize + Name.size() + Field1Value.size() + Field2Value.size() + Field1Name.size()
           + Field2Name.size() + InfoPage.size() + 12 * (qint64(Props.size()) + Sizes.size());
}

int TXMaterial::InfoRowCount() const
{
    // One row always, plus one for each non-empty field value.
    return 1 + (Field1Value.isEmpty() ? 0 : 1) + (Field2Value.isEmpty() ? 0 : 1);
}

void TXMaterial::SaveToStream(ByteWriter &Stream) const
{
    // The field order here must match the reads in LoadFromStream.
    Stream.writeString(Name);
    Stream.writeString(Field1Value);
    Stream.writeString(Field2Value);
    Stream.writeString(Field1Name);
    Stream.writeString(Field2Name);
    InfoPage.write(Stream);
    Stream.writeInt32(GroupID);
    Stream.writeInt32(OriginGroupID);
    Stream.writeBool(Available);
    writeRecords(Stream, Props);
    writeRecords(Stream, Sizes);
}

void TXMaterial::LoadFromStream(ByteReader &Stream)
{
    QString name = Stream.readString();
    QString field1Value = Stream.readString();
    QString field2Value = Stream.readString();
    // The field names are mostly the same from material to material: one copy serves all.
    QString field1Name = Stream.readSharedString();
    QString field2Name = Stream.readSharedString();
    TInfoPage infoPage = TInfoPage::read(Stream);
    const qint32 groupID = Stream.readInt32();
    const qint32 originGroupID = Stream.readInt32();
    const bool available = Stream.readBool();
    TPropValues props = readTriples<TPropValue>(Stream, "property values");
    TSizes sizes = readTriples<TSizeCost>(Stream, "sizes");
    Props = std::move(props);
    Sizes = std::move(sizes);
    Name = std::move(name);
    Field1Value = std::move(field1Value);
    Field2Value = std::move(field2Value);
    Field1Name = std::move(field1Name);
    Field2Name = std::move(field2Name);
    InfoPage = std::move(infoPage);
    GroupID = groupID;
    OriginGroupID = originGroupID;
    Available = available;
}

void TXMaterial::MoveToGroupDropExtras(const TMatGroup &Group)
{
    GroupID = Group.ID;
    // Keeps only entries the group lists; the group itself is not changed.
    Props.removeIf([&Group](const TPropValue &v) { return !Group.HasPropID(v.PropID); });
    Sizes.removeIf([&Group](const TSizeCost &v) { return !Group.HasSizeID(v.SizeID); });
}

void TXMaterial::MoveToGroupAddMissing(TMatGroup &Group)
{
    // Here the material keeps all its entries, and the group gains any property or size IDs it
    // lacked.
    GroupID = Group.ID;
    for (const TPropValue &v : std::as_const(Props))
        if (!Group.HasPropID(v.PropID))
            Group.AddPropID(v.PropID);
    for (const TSizeCost &v : std::as_const(Sizes))
        if (!Group.HasSizeID(v.SizeID))
            Group.AddSizeID(v.SizeID);
}
