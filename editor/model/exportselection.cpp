/*
 * Builds the export set: the ticked materials in list order, plus a copy of the configuration from
 * which every group with no ticked material is deleted.
 */
#include "exportselection.h"

#include "materiallist.h"

#include <algorithm>

TExportSelection selectForExport(const TConfiguration &config, const TMaterialList &materials)
{
    TExportSelection result;
    for (const auto &entry : materials) {
        if (entry.Object->Selected)
            result.Materials.append(entry.Object.get());
    }
    // A linear scan for each group, so pruning takes groups × ticked materials comparisons.
    const auto groupHasSelected = [&result](qint32 groupID) {
        return std::any_of(result.Materials.cbegin(), result.Materials.cend(),
                           [groupID](const TXMaterial *m) { return m->GroupID == groupID; });
    };
    result.Config.Assign(config);
    for (int i = 0; i < config.GroupCount(); ++i) {
        const qint32 id = config.GroupID(i);
        if (!groupHasSelected(id)) {
            // The index is looked up in the copy, because each deletion shifts its positions away
            // from those of config.
            const int index = result.Config.IndexOfGroup(id);
            if (index >= 0)
                result.Config.DeleteGroup(index);
        }
    }
    return result;
}
