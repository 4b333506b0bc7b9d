/*
 * Adds property and size definitions to a configuration and links each to the given groups, and
 * removes a definition from the configuration before stripping its entries from each material of
 * the list.
 */
#include "definitionedits.h"

namespace DefinitionEdits {

qint32 createProperty(TConfiguration &config, const NewProperty &property,
                      const TIntegerArray &groupIDs)
{
    // The ID is taken before the add, so the same value goes to AddProperty and to every group
    // link.
    const qint32 id = config.NextPropertyID();
    config.AddProperty(id, property.Name, property.High, property.Low, property.Intermediate);
    for (qint32 group : groupIDs)
        config.AddPropertyToGroup(group, id);
    return id;
}

void createSizes(TConfiguration &config, std::vector<std::unique_ptr<TMatSize>> sizes,
                 const TIntegerArray &groupIDs)
{
    for (std::unique_ptr<TMatSize> &size : sizes) {
        // Empty pointers in the vector are skipped and get no group links.
        if (!size)
            continue;
        // The ID is read before the move, since after std::move the pointer is empty and can no
        // longer be dereferenced.
        const qint32 id = size->ID;
        config.AddSize(std::move(size));
        for (qint32 group : groupIDs)
            config.AddSizeToGroup(group, id);
    }
}

void deleteProperty(TConfiguration &config, TMaterialList &materials, qint32 id)
{
    config.DeleteProperty(id);
    for (int i = 0; i < materials.Count(); ++i) {
        // Null entries are skipped, and only materials that carry the ID are changed.
        TXMaterial *material = materials.Objects(i);
        if (material && material->HasProp(id))
            material->RemoveProp(id);
    }
}

void deleteSize(TConfiguration &config, TMaterialList &materials, qint32 id)
{
    config.DeleteSize(id);
    for (int i = 0; i < materials.Count(); ++i) {
        TXMaterial *material = materials.Objects(i);
        if (material && material->HasSize(id))
            material->RemoveSize(id);
    }
}

} // namespace DefinitionEdits
