#pragma once

#include <QList>
#include <QString>

class TConfiguration;
class TCuttingList;
class TMaterialList;
class TXMaterial;

// The viewer's global objects. CreateViewerGlobals runs before the application object
// and the main window exist; FreeViewerGlobals after the main window is gone.

// Every material of the loaded database, keyed by name in file order. A database load
// replaces the whole list (the main window swaps in freshly read materials).
extern TMaterialList *MaterialList;

// The loaded configuration; replaced by every database load. The same symbol as the
// editor's configuration global: each program holds one loaded configuration.
extern TConfiguration *Config;

// The current cutting list.
extern TCuttingList *CuttingList;

// One material found by the last search: its name and the material, which MaterialList
// owns.
struct TSearchResult
{
    QString Name;
    TXMaterial *Material = nullptr;
};
// The materials found by the last search, in MaterialList order.
extern QList<TSearchResult> *SearchResults;

// Sets the currency units to their defaults and creates MaterialList, Config, CuttingList
// and SearchResults (empty).
void CreateViewerGlobals();
// Frees CuttingList, MaterialList and Config, in this order, and SearchResults.
void FreeViewerGlobals();
