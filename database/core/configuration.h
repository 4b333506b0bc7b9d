#pragma once

#include "ownedlist.h"
#include "records.h"

class ByteReader;
class ByteWriter;
struct TPropValue;

// Cost type and maximum dimensions of a size.
struct TSizeInfo
{
    qint32 CostType = 0;
    qint32 MaxWidth = 0;
    qint32 MaxLength = 0;
    bool operator==(const TSizeInfo &) const = default;
};

// The schema of one materials database: the ordered, owning lists of its property,
// size and group definitions. Entry texts are the record names when added; the names
// shown always come from the records. Lookups by ID take the first match. An index at
// or beyond a list's count gives the stated default (setters do nothing); a negative
// index raises EListError "List index out of bounds (%d)".
class TConfiguration
{
public:
    TConfiguration() = default;
    TConfiguration(const TConfiguration &) = delete;
    TConfiguration &operator=(const TConfiguration &) = delete;
    TConfiguration(TConfiguration &&) noexcept = default;
    TConfiguration &operator=(TConfiguration &&) noexcept = default;
    virtual ~TConfiguration() = default;

    TOwnedStringList<TMatProp> Properties;
    TOwnedStringList<TMatSize> Sizes;
    TOwnedStringList<TMatGroup> Groups;

    void ClearProperties() { Properties.Clear(); }
    void ClearSizes() { Sizes.Clear(); }
    void ClearGroups() { Groups.Clear(); }
    void SaveToStream(ByteWriter &Stream) const;
    // Replaces the whole content; on an error the content is left as it was.
    void LoadFromStream(ByteReader &Stream);
    // Replaces the whole content by a deep copy of Source.
    void Assign(const TConfiguration &Source);

    // Groups
    int GroupCount() const { return Groups.Count(); }
    void AddGroup(qint32 ID, const QString &Name, const TIntegerArray &PropIDs = {});
    void DeleteGroup(int Index);
    int IndexOfGroup(qint32 ID) const;
    TMatGroup *FindGroup(qint32 ID) const;
    qint32 GroupID(int Index) const;
    QString GroupName(int Index) const;
    void SetGroupName(int Index, const QString &Name);
    QString GroupNameByID(qint32 ID) const;
    TIntegerArray GetGroupPropIDs(int Index) const;
    TIntegerArray GetGroupSizeIDs(int Index) const;
    // Number of property IDs the group lists; 0 at or beyond the count.
    int GroupPropCount(int Index) const;
    void SetGroupPropIDs(int Index, const TIntegerArray &IDs);
    void SetGroupSizeIDs(int Index, const TIntegerArray &IDs);
    // False when no group has GroupID.
    bool GroupHasProperty(qint32 GroupID, qint32 PropID) const;
    bool GroupHasSize(qint32 GroupID, qint32 SizeID) const;
    void AddPropertyToGroup(qint32 GroupID, qint32 PropID);
    void AddSizeToGroup(qint32 GroupID, qint32 SizeID);
    // True when a size listed by the group is priced per cubic metre; size IDs that no
    // size has are skipped.
    bool GroupHasVolumeSize(qint32 GroupID) const;
    qint32 NextGroupID() const;
    void MoveGroup(int FromIndex, int ToIndex);

    // Properties
    int PropertyCount() const { return Properties.Count(); }
    void AddProperty(qint32 ID, const QString &Name, const QString &HighValue,
                     const QString &LowValue, const QString &IntermediateValue);
    void UpdateProperty(int Index, const QString &Name, const QString &HighValue,
                        const QString &LowValue, const QString &IntermediateValue,
                        const QString &SpareText, const TBitmap *Picture);
    void DeleteProperty(qint32 ID);
    int IndexOfProperty(qint32 ID) const;
    void GetProperty(int Index, qint32 &ID, QString &Name) const;
    // The property's ID and its four texts; at or beyond the count -1 and empty texts.
    qint32 GetPropertyByIndex(int Index, QString &Name, QString &High, QString &Low,
                              QString &Intermediate) const;
    bool GetPropertyByID(qint32 ID, QString &Name, QString &HighValue, QString &LowValue,
                         QString &IntermediateValue) const;
    QString PropertyNameByID(qint32 ID) const;
    bool GetPropLevelText(const TPropValue &PropValue, QString &Name, QString &Text) const;
    qint32 NextPropertyID() const;

    // Sizes
    int SizeCount() const { return Sizes.Count(); }
    // Takes ownership of Size.
    void AddSize(std::unique_ptr<TMatSize> Size);
    void DeleteSize(qint32 ID);
    int IndexOfSize(qint32 ID) const;
    qint32 SizeID(int Index) const;
    QString SizeName(int Index) const;
    void SetSizeName(int Index, const QString &Name);
    QString SizeNameByID(qint32 ID) const;
    qint32 SizeCostType(int Index) const;
    void GetSizeInfo(int Index, TSizeInfo &Info) const;
    TSizeInfo GetSizeInfo(int Index) const;
    void SetSizeInfo(int Index, const TSizeInfo &Info);
    qint32 NextSizeID() const;
};
