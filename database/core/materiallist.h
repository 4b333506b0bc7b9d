#pragma once

#include "material.h"
#include "ownedlist.h"

// All materials of a loaded database, keyed by name in file order; owns them.
class TMaterialList : public TOwnedStringList<TXMaterial>
{
public:
    using TOwnedStringList<TXMaterial>::TOwnedStringList;
    using TOwnedStringList<TXMaterial>::Add;

    // Appends the material under its own name. (Prefer this to Add(m->Name, std::move(m)),
    // whose arguments C++ may evaluate in either order.)
    int Add(std::unique_ptr<TXMaterial> material)
    {
        const QString name = material ? material->Name : QString();
        return Add(name, std::move(material));
    }
};
