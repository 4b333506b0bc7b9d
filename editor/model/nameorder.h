#pragma once

#include <QByteArray>
#include <QString>

class TConfiguration;
class TMaterialList;

// The order of the editor's Sort commands: names compared byte by byte as unsigned code
// page 1252 values, the first difference deciding, a name before any longer name that
// starts with it. So every upper-case letter comes before every lower-case one, and "€"
// (0x80) before "é" (0xE9).
namespace NameOrder {

// The bytes that are compared for name.
QByteArray sortKey(const QString &name);

// Orders the materials by name; each entry keeps its text and object together. Equal
// names keep their relative order.
void sortMaterials(TMaterialList &materials);
// Orders the configuration's group list by group name (the order of the file).
void sortGroups(TConfiguration &config);
// Each material's ListIndex := its position in the list.
void renumberMaterials(TMaterialList &materials);

} // namespace NameOrder
