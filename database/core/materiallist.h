#pragma once

#include "material.h"
#include "ownedlist.h"

// All materials of a loaded database, keyed by name in file order; owns them.
class TMaterialList : public TOwnedStringList<TXMaterial>
{
public:
    using TOwnedStringList<TXMaterial>::TOwnedStringList;
};
