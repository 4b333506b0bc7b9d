/*
 * Holds a configuration's three owned lists, keyed by name (properties, sizes and groups of
 * materials), and reads, writes, copies and edits them. A stream holds three blocks in the order
 * properties, sizes, groups; each block is an int32 count and then that many records. Loading
 * builds all three lists in locals and replaces the members only after every read has succeeded,
 * so a read error leaves the configuration as it was. Accessors by index go through recordAt, and
 * accessors by ID search each list in turn. Deleting a property or size also strips its ID from
 * every group.
 */
#include "configuration.h"

#include "bytestream.h"
#include "material.h"
#include "sharedsettings.h"

#include <algorithm>

namespace {

// A negative index is a programming error of the caller; at or beyond the count the
// accessors give their defaults.
template <typename T>
T *recordAt(const TOwnedStringList<T> &list, int index)
{
    // A negative index raises EListError. An index at or beyond the count gives nullptr, so
    // callers return -1, an empty string, an empty array or 0, or change nothing.
    if (index < 0)
        throw EListError(index);
    return index < list.Count() ? list.Objects(index) : nullptr;
}

template <typename T>
int indexOfID(const TOwnedStringList<T> &list, qint32 id)
{
    // This is a linear scan, and the first record with the ID wins when IDs repeat. It returns -1
    // when no record has the ID.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Objects(i)->ID == id)
            return i;
    return -1;
}

template <typename T>
qint32 largestID(const TOwnedStringList<T> &list, qint32 floor)
{
    // An empty list gives floor. With sizes of IDs 3 and 7 and floor -1 the result is 7, so
    // NextSizeID gives 8.
    qint32 largest = floor;
    for (const auto &entry : list)
        largest = std::max(largest, entry.Object->ID);
    return largest;
}

// Reads a count of the configuration block; a count of 0 or less reads no record.
qint32 readBlockCount(ByteReader &stream, qint64 minRecordSize, const char *what)
{
    // Unlike ByteReader::readCount, a negative count here means an empty block rather than an
    // error.
    const qint32 count = stream.readInt32();
    if (count <= 0)
        return 0;
    // This rejects a count that the bytes left cannot hold at MinRecordSize each, before Reserve
    // allocates for it. For example, 100 bytes left at 12 bytes each allow at most 8 records.
    stream.checkCount(count, minRecordSize, what);
    return count;
}

template <typename T>
void readRecords(ByteReader &stream, TOwnedStringList<T> &list, const char *what)
{
    const qint32 count = readBlockCount(stream, T::MinRecordSize, what);
    list.Reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        auto record = std::make_unique<T>();
        record->LoadFromStream(stream);
        // The name is copied before the record is moved into the list, so reading Name does not
        // depend on the order in which Add's arguments are evaluated.
        const QString name = record->Name;
        list.Add(name, std::move(record));
    }
}

template <typename T>
void writeRecords(ByteWriter &stream, const TOwnedStringList<T> &list)
{
    // The records are written in list order, and readRecords reads them back in that order, keyed
    // by their names.
    stream.writeInt32(list.Count());
    for (const auto &entry : list)
        entry.Object->SaveToStream(stream);
}

template <typename T>
void copyRecords(TOwnedStringList<T> &target, const TOwnedStringList<T> &source)
{
    // This appends deep copies made by Assign and does not clear target first;
    // TConfiguration::Assign clears the lists itself.
    for (const auto &entry : source) {
        auto record = std::make_unique<T>();
        record->Assign(*entry.Object);
        const QString name = record->Name;
        target.Add(name, std::move(record));
    }
}

} // namespace

void TConfiguration::SaveToStream(ByteWriter &Stream) const
{
    // The block order must stay properties, sizes, groups to match LoadFromStream.
    writeRecords(Stream, Properties);
    writeRecords(Stream, Sizes);
    writeRecords(Stream, Groups);
}

void TConfiguration::LoadFromStream(ByteReader &Stream)
{
    TOwnedStringList<TMatProp> properties;
    TOwnedStringList<TMatSize> sizes;
    TOwnedStringList<TMatGroup> groups;
    readRecords(Stream, properties, "properties");
    readRecords(Stream, sizes, "sizes");
    readRecords(Stream, groups, "groups");
    // The lists are moved in only once all three blocks have been read.
    Properties = std::move(properties);
    Sizes = std::move(sizes);
    Groups = std::move(groups);
}

void TConfiguration::Assign(const TConfiguration &Source)
{
    // Without this check, assigning to itself would clear the source before copying from it.
    if (&Source == this)
        return;
    ClearGroups();
    ClearProperties();
    ClearSizes();
    copyRecords(Groups, Source.Groups);
    copyRecords(Properties, Source.Properties);
    copyRecords(Sizes, Source.Sizes);
}

// Groups

void TConfiguration::AddGroup(qint32 ID, const QString &Name, const TIntegerArray &PropIDs)
{
    // The ID is not checked for uniqueness, and callers take one from NextGroupID. SizeIDs keep
    // TMatGroup's default.
    auto group = std::make_unique<TMatGroup>();
    group->ID = ID;
    group->Name = Name;
    group->PropIDs = PropIDs;
    Groups.Add(Name, std::move(group));
}

void TConfiguration::DeleteGroup(int Index)
{
    // A group is deleted only when recordAt finds one. An index past the end does nothing, and a
    // negative index raises.
    if (recordAt(Groups, Index))
        Groups.Delete(Index);
}

int TConfiguration::IndexOfGroup(qint32 ID) const
{
    return indexOfID(Groups, ID);
}

TMatGroup *TConfiguration::FindGroup(qint32 ID) const
{
    const int index = IndexOfGroup(ID);
    // This gives nullptr when no group has the ID.
    return index < 0 ? nullptr : Groups.Objects(index);
}

qint32 TConfiguration::GroupID(int Index) const
{
    const TMatGroup *group = recordAt(Groups, Index);
    return group ? group->ID : -1;
}

QString TConfiguration::GroupName(int Index) const
{
    const TMatGroup *group = recordAt(Groups, Index);
    return group ? group->Name : QString();
}

void TConfiguration::SetGroupName(int Index, const QString &Name)
{
    if (TMatGroup *group = recordAt(Groups, Index))
        group->Name = Name;
}

QString TConfiguration::GroupNameByID(qint32 ID) const
{
    const TMatGroup *group = FindGroup(ID);
    return group ? group->Name : QString();
}

TIntegerArray TConfiguration::GetGroupPropIDs(int Index) const
{
    const TMatGroup *group = recordAt(Groups, Index);
    return group ? group->PropIDs : TIntegerArray();
}

TIntegerArray TConfiguration::GetGroupSizeIDs(int Index) const
{
    const TMatGroup *group = recordAt(Groups, Index);
    return group ? group->SizeIDs : TIntegerArray();
}

int TConfiguration::GroupPropCount(int Index) const
{
    const TMatGroup *group = recordAt(Groups, Index);
    return group ? group->PropCount() : 0;
}

void TConfiguration::SetGroupPropIDs(int Index, const TIntegerArray &IDs)
{
    if (TMatGroup *group = recordAt(Groups, Index))
        group->SetPropIDs(IDs);
}

void TConfiguration::SetGroupSizeIDs(int Index, const TIntegerArray &IDs)
{
    if (TMatGroup *group = recordAt(Groups, Index))
        group->SetSizeIDs(IDs);
}

bool TConfiguration::GroupHasProperty(qint32 GroupID, qint32 PropID) const
{
    // A missing group counts as not having the property.
    const TMatGroup *group = FindGroup(GroupID);
    return group && group->HasPropID(PropID);
}

bool TConfiguration::GroupHasSize(qint32 GroupID, qint32 SizeID) const
{
    const TMatGroup *group = FindGroup(GroupID);
    return group && group->HasSizeID(SizeID);
}

void TConfiguration::AddPropertyToGroup(qint32 GroupID, qint32 PropID)
{
    // A missing group makes this do nothing.
    if (TMatGroup *group = FindGroup(GroupID))
        group->AddPropID(PropID);
}

void TConfiguration::AddSizeToGroup(qint32 GroupID, qint32 SizeID)
{
    if (TMatGroup *group = FindGroup(GroupID))
        group->AddSizeID(SizeID);
}

bool TConfiguration::GroupHasVolumeSize(qint32 GroupID) const
{
    const TMatGroup *group = FindGroup(GroupID);
    if (!group)
        return false;
    // Size IDs that name no size in Sizes are skipped. The result is true as soon as one existing
    // size is costed per cubic metre.
    for (qint32 sizeID : group->SizeIDs) {
        const int index = IndexOfSize(sizeID);
        if (index >= 0 && Sizes.Objects(index)->CostType == CostPerCubicMetre)
            return true;
    }
    return false;
}

qint32 TConfiguration::NextGroupID() const
{
    return largestID(Groups, 0) + 1;
}

void TConfiguration::MoveGroup(int FromIndex, int ToIndex)
{
    // The indexes go to Move unchecked, unlike the accessors that use recordAt.
    Groups.Move(FromIndex, ToIndex);
}

// Properties

void TConfiguration::AddProperty(qint32 ID, const QString &Name, const QString &HighValue,
                                 const QString &LowValue, const QString &IntermediateValue)
{
    auto prop = std::make_unique<TMatProp>();
    prop->ID = ID;
    prop->Name = Name;
    prop->HighValue = HighValue;
    prop->LowValue = LowValue;
    prop->IntermediateValue = IntermediateValue;
    Properties.Add(Name, std::move(prop));
}

void TConfiguration::UpdateProperty(int Index, const QString &Name, const QString &HighValue,
                                    const QString &LowValue, const QString &IntermediateValue,
                                    const QString &SpareText, const TBitmap *Picture)
{
    // Unlike AddProperty, this also sets SpareText and the picture.
    TMatProp *prop = recordAt(Properties, Index);
    if (!prop)
        return;
    prop->Name = Name;
    prop->HighValue = HighValue;
    prop->LowValue = LowValue;
    prop->IntermediateValue = IntermediateValue;
    prop->SpareText = SpareText;
    prop->SetPicture(Picture);
}

void TConfiguration::DeleteProperty(qint32 ID)
{
    const int index = IndexOfProperty(ID);
    // The loop over the groups runs even when no property has the ID, so a stale ID is still
    // removed from the groups.
    if (index >= 0)
        Properties.Delete(index);
    for (const auto &entry : Groups)
        entry.Object->RemovePropID(ID);
}

int TConfiguration::IndexOfProperty(qint32 ID) const
{
    return indexOfID(Properties, ID);
}

void TConfiguration::GetProperty(int Index, qint32 &ID, QString &Name) const
{
    const TMatProp *prop = recordAt(Properties, Index);
    // At or beyond the count, this gives ID -1 and an empty name.
    ID = prop ? prop->ID : -1;
    Name = prop ? prop->Name : QString();
}

qint32 TConfiguration::GetPropertyByIndex(int Index, QString &Name, QString &High, QString &Low,
                                          QString &Intermediate) const
{
    const TMatProp *prop = recordAt(Properties, Index);
    Name = prop ? prop->Name : QString();
    High = prop ? prop->HighValue : QString();
    Low = prop ? prop->LowValue : QString();
    Intermediate = prop ? prop->IntermediateValue : QString();
    return prop ? prop->ID : -1;
}

bool TConfiguration::GetPropertyByID(qint32 ID, QString &Name, QString &HighValue,
                                     QString &LowValue, QString &IntermediateValue) const
{
    const int index = IndexOfProperty(ID);
    if (index < 0)
        return false;
    const TMatProp *prop = Properties.Objects(index);
    Name = prop->Name;
    HighValue = prop->HighValue;
    LowValue = prop->LowValue;
    IntermediateValue = prop->IntermediateValue;
    return true;
}

QString TConfiguration::PropertyNameByID(qint32 ID) const
{
    const int index = IndexOfProperty(ID);
    return index < 0 ? QString() : Properties.Objects(index)->Name;
}

bool TConfiguration::GetPropLevelText(const TPropValue &PropValue, QString &Name, QString &Text) const
{
    const int index = IndexOfProperty(PropValue.PropID);
    if (index < 0)
        return false;
    const TMatProp *prop = Properties.Objects(index);
    Name = prop->Name;
    // A level other than the three leaves Text unchanged, yet Name is set and the result is true.
    switch (PropValue.Level) {
    case plHigh:
        Text = prop->HighValue;
        break;
    case plLow:
        Text = prop->LowValue;
        break;
    case plIntermediate:
        // An empty intermediate text falls back to the high text.
        Text = prop->IntermediateValue.isEmpty() ? prop->HighValue : prop->IntermediateValue;
        break;
    default:
        break;
    }
    return true;
}

qint32 TConfiguration::NextPropertyID() const
{
    // A floor of -1 makes the first property ID 0. Properties with IDs 0 and 2 give 3, so gaps are
    // not reused.
    return largestID(Properties, -1) + 1;
}

// Sizes

void TConfiguration::AddSize(std::unique_ptr<TMatSize> Size)
{
    // A null size is ignored, and the size's ID is not checked for uniqueness.
    if (!Size)
        return;
    const QString name = Size->Name;
    Sizes.Add(name, std::move(Size));
}

void TConfiguration::DeleteSize(qint32 ID)
{
    const int index = IndexOfSize(ID);
    if (index >= 0)
        Sizes.Delete(index);
    // The ID is removed from every group's size list whether or not a size had it.
    for (const auto &entry : Groups)
        entry.Object->RemoveSizeID(ID);
}

int TConfiguration::IndexOfSize(qint32 ID) const
{
    return indexOfID(Sizes, ID);
}

qint32 TConfiguration::SizeID(int Index) const
{
    const TMatSize *size = recordAt(Sizes, Index);
    return size ? size->ID : -1;
}

QString TConfiguration::SizeName(int Index) const
{
    const TMatSize *size = recordAt(Sizes, Index);
    return size ? size->Name : QString();
}

void TConfiguration::SetSizeName(int Index, const QString &Name)
{
    if (TMatSize *size = recordAt(Sizes, Index))
        size->Name = Name;
}

QString TConfiguration::SizeNameByID(qint32 ID) const
{
    const int index = IndexOfSize(ID);
    return index < 0 ? QString() : Sizes.Objects(index)->Name;
}

qint32 TConfiguration::SizeCostType(int Index) const
{
    const TMatSize *size = recordAt(Sizes, Index);
    return size ? size->CostType : 0;
}

void TConfiguration::GetSizeInfo(int Index, TSizeInfo &Info) const
{
    Info = GetSizeInfo(Index);
}

TSizeInfo TConfiguration::GetSizeInfo(int Index) const
{
    const TMatSize *size = recordAt(Sizes, Index);
    // Out of range, all three fields are -1.
    if (!size)
        return TSizeInfo{-1, -1, -1};
    return TSizeInfo{size->CostType, size->MaxWidth, size->MaxLength};
}

void TConfiguration::SetSizeInfo(int Index, const TSizeInfo &Info)
{
    // Only the cost type and the two maximums are set; the name and ID stay as they were.
    if (TMatSize *size = recordAt(Sizes, Index)) {
        size->CostType = Info.CostType;
        size->MaxWidth = Info.MaxWidth;
        size->MaxLength = Info.MaxLength;
    }
}

qint32 TConfiguration::NextSizeID() const
{
    // An empty list gives 0, and after that the result is one more than the largest ID.
    return largestID(Sizes, -1) + 1;
}
