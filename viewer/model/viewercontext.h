#pragma once

#include "alias.h"
#include "configuration.h"
#include "cuttinglist.h"
#include "materiallist.h"
#include "money.h"

#include <QList>
#include <QString>

#include <memory>

class TXMaterial;

// One material found by the last search: its name and the material, which MaterialList
// owns.
struct TSearchResult
{
    QString Name;
    TXMaterial *Material = nullptr;
};

// Everything the viewer's windows share: the loaded database, the named databases of the
// data folder, the cutting list, the search results and the currency units. The main
// window owns one and hands it to every window and dialog that needs it.
class ViewerContext
{
public:
    ViewerContext();
    ~ViewerContext();
    ViewerContext(const ViewerContext &) = delete;
    ViewerContext &operator=(const ViewerContext &) = delete;

    // The loaded configuration (empty until a database is loaded; never null).
    std::unique_ptr<TConfiguration> Config;
    // Every material of the loaded database, keyed by name in file order.
    TMaterialList MaterialList;
    // The current cutting list (never null).
    std::unique_ptr<TCuttingList> CuttingList;
    // The materials found by the last search, in MaterialList order; they point into
    // MaterialList, so every load empties them.
    QList<TSearchResult> SearchResults;
    // The named databases of the data folder.
    std::unique_ptr<TAliasManager> Aliases;
    // Data folder and images folder, each with a trailing "/".
    QString DataDir;
    QString ImagesDir;
    // The folder that the file dialogs of projects and pictures start in.
    QString UserDir;
    // The database alias chosen for the project (the Database menu ticks it).
    qint32 CurrentDatabase = 0;
    // The alias whose database is actually loaded; -1 when none of them is.
    qint32 LoadedDatabase = -1;
    // The units of every money text.
    CurrencyUnits Currency;

    // Reads the database file at path and, only when all of it was read, puts it in place
    // of the loaded one and empties the search results. On any error Exception is raised
    // and the context is exactly as it was; a name in the data folder that a link leads out
    // of it is refused.
    void LoadDatabase(const QString &path);
};
