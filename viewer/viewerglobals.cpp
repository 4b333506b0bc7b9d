#include "viewerglobals.h"

#include "configuration.h"
#include "cuttinglist.h"
#include "materiallist.h"
#include "sharedsettings.h"

// Config itself is defined once in the database library, beside the editor's globals.
TMaterialList *MaterialList = nullptr;
TCuttingList *CuttingList = nullptr;
QList<TSearchResult> *SearchResults = nullptr;

void CreateViewerGlobals()
{
    CurrencySymbol = SharedSettings::DefaultCurrencySymbol;
    SubUnitSymbol = SharedSettings::DefaultSubUnitSymbol;
    MaterialList = new TMaterialList;
    Config = new TConfiguration;
    CuttingList = new TCuttingList;
    SearchResults = new QList<TSearchResult>;
}

void FreeViewerGlobals()
{
    delete CuttingList;
    CuttingList = nullptr;
    // Search results refer to materials of MaterialList: drop them first.
    delete SearchResults;
    SearchResults = nullptr;
    delete MaterialList;
    MaterialList = nullptr;
    delete Config;
    Config = nullptr;
}
