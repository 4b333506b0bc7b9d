#pragma once

#include "records.h"

#include <QtGlobal>

class TMaterialList;

// What a change of a group's definition does to the materials of the group.
namespace GroupMaterials {

// Each material of the group keeps exactly the property values (sizes) whose IDs the
// group lists, the first entry of each ID once, in the order of IDs, each with Order :=
// its ID's position in IDs. Levels and costs stay; materials of other groups are not
// touched; IDs the materials have no entry for get none.
void rebuildProps(TMaterialList &materials, qint32 groupID, const TIntegerArray &ids);
void rebuildSizes(TMaterialList &materials, qint32 groupID, const TIntegerArray &ids);

// Removes and frees every material of the group. The others keep their order, get
// ListIndex := their new position and lose their ticks (Selected).
void removeGroupMaterials(TMaterialList &materials, qint32 groupID);

} // namespace GroupMaterials
