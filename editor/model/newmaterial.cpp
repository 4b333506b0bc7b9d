/*
 * Builds a new material record from the dialog's fields, with a default information page that
 * shows its name.
 */
#include "newmaterial.h"

#include "material.h"

QString DefaultInfoPage(const QString &Name)
{
    // Escaping keeps characters such as "<" and "&" in a name from being read as markup.
    return QStringLiteral("<html><body><big><font color=\"#800000\"><b>") + Name.toHtmlEscaped()
           + QStringLiteral("</big></b></font><p></p></body></html>");
}

std::unique_ptr<TXMaterial> makeNewMaterial(const NewMaterialFields &fields, qint32 groupID,
                                            qint32 listIndex)
{
    auto m = std::make_unique<TXMaterial>();
    m->Name = fields.Name;
    m->Field1Name = fields.Field1Name;
    m->Field1Value = fields.Field1Value;
    m->Field2Name = fields.Field2Name;
    m->Field2Value = fields.Field2Value;
    m->GroupID = groupID;
    m->OriginGroupID = groupID;
    m->InfoPage = DefaultInfoPage(fields.Name);
    m->Available = true;
    m->ListIndex = listIndex;
    m->Selected = false;
    return m;
}
