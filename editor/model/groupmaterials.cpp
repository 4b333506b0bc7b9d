/*
 * Brings a group's materials in line with the group's definition, and removes a group's materials
 * from the list. Both rebuild functions share one template that walks the group's ID list and
 * looks each ID up in a material's entries, so the ID list alone sets which entries survive and
 * their order. Removal extracts every entry and adds back only the kept ones.
 */
#include "groupmaterials.h"

#include "materiallist.h"

#include <vector>

namespace GroupMaterials {

namespace {

// The entries of list whose IDs ids names, in the order of ids, each once.
template <typename Entry, typename IdOf>
RecordArray<Entry> rebuilt(const RecordArray<Entry> &list, const TIntegerArray &ids, IdOf idOf)
{
    RecordArray<Entry> result;
    result.reserve(ids.size());
    for (qsizetype p = 0; p < ids.size(); ++p) {
        for (const Entry &entry : list) {
            // The first entry with the ID wins and the break stops the search, so duplicates are
            // dropped. E.g. entries 7, 3, 7 with ids {3, 9, 7} give 3 with Order 0 and the first 7
            // with Order 2; 9 has no entry and is skipped.
            if (idOf(entry) == ids[p]) {
                Entry kept = entry;
                kept.Order = qint32(p);
                result.append(kept);
                break;
            }
        }
    }
    return result;
}

} // namespace

void rebuildProps(TMaterialList &materials, qint32 groupID, const TIntegerArray &ids)
{
    for (const auto &entry : materials) {
        TXMaterial *m = entry.Object.get();
        if (m && m->GroupID == groupID)
            m->Props = rebuilt(m->Props, ids, [](const TPropValue &v) { return v.PropID; });
    }
}

void rebuildSizes(TMaterialList &materials, qint32 groupID, const TIntegerArray &ids)
{
    for (const auto &entry : materials) {
        TXMaterial *m = entry.Object.get();
        if (m && m->GroupID == groupID)
            m->Sizes = rebuilt(m->Sizes, ids, [](const TSizeCost &v) { return v.SizeID; });
    }
}

void removeGroupMaterials(TMaterialList &materials, qint32 groupID)
{
    // Take every entry out from the back (no shifting) and put back the others in order.
    struct Kept
    {
        QString text;
        std::unique_ptr<TXMaterial> material;
    };
    std::vector<Kept> kept;
    kept.reserve(size_t(materials.Count()));
    // Extracting from the back leaves kept in reverse order, which the second loop undoes by
    // walking it backwards.
    for (int i = materials.Count() - 1; i >= 0; --i) {
        QString text = materials.Strings(i);
        std::unique_ptr<TXMaterial> m = materials.Extract(i);
        // Entries with a null object are dropped together with the group's materials, since only
        // non-null materials of other groups are kept.
        if (m && m->GroupID != groupID)
            kept.push_back(Kept{std::move(text), std::move(m)});
    }
    materials.Reserve(qsizetype(kept.size()));
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        it->material->Selected = false;
        // Count() before the Add is the position the entry takes, because entries are added back
        // one after another.
        it->material->ListIndex = materials.Count();
        materials.Add(it->text, std::move(it->material));
    }
}

} // namespace GroupMaterials
