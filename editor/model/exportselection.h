#pragma once

#include "configuration.h"

#include <QList>

class TMaterialList;
class TXMaterial;

// What "Export selected" writes: the ticked materials in list order, and a copy of the
// configuration that keeps only the groups holding at least one of them (every property
// and size definition stays).
struct TExportSelection
{
    QList<const TXMaterial *> Materials;
    TConfiguration Config;
};

TExportSelection selectForExport(const TConfiguration &config, const TMaterialList &materials);
