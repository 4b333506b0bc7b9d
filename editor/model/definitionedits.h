#pragma once

#include "configuration.h"
#include "materiallist.h"

#include <memory>
#include <vector>

// Adding property and size definitions to a configuration and deleting them from the
// whole database (the configuration, its groups and every material).
namespace DefinitionEdits {

// The texts of a new property; Intermediate is empty for a two-valued one.
struct NewProperty
{
    QString Name;
    QString High;
    QString Low;
    QString Intermediate;
};

// Appends the property under config's next property ID, then appends that ID to each
// group of groupIDs in order (it comes last in their display order). Returns the ID.
qint32 createProperty(TConfiguration &config, const NewProperty &property,
                      const TIntegerArray &groupIDs);

// Hands every size to config in order and appends each size's ID to each group of
// groupIDs. The sizes keep the IDs they were given.
void createSizes(TConfiguration &config, std::vector<std::unique_ptr<TMatSize>> sizes,
                 const TIntegerArray &groupIDs);

// Deletes the first property with the ID from config, the ID from every group and every
// value of that property from every material.
void deleteProperty(TConfiguration &config, TMaterialList &materials, qint32 id);

// Deletes the first size with the ID from config, the ID from every group and the size
// with its cost from every material.
void deleteSize(TConfiguration &config, TMaterialList &materials, qint32 id);

} // namespace DefinitionEdits
