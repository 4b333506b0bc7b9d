#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class TXMaterial;

// The information page of a new material: its name in bold dark red, as a heading. The
// name is escaped, so that the page shows it as written, and the closing tags come in the
// order that pages of older databases carry.
QString DefaultInfoPage(const QString &Name);

// A new material of group groupID: the given name and fields, OriginGroupID = groupID,
// the default information page, Available, no property values and no sizes, not ticked.
struct NewMaterialFields
{
    QString Name;
    QString Field1Name;
    QString Field1Value;
    QString Field2Name;
    QString Field2Value;
};
std::unique_ptr<TXMaterial> makeNewMaterial(const NewMaterialFields &fields, qint32 groupID,
                                            qint32 listIndex);
