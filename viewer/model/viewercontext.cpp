#include "viewercontext.h"

#include "alias.h"
#include "databasefile.h"

ViewerContext::ViewerContext()
    : Config(std::make_unique<TConfiguration>()),
      CuttingList(std::make_unique<TCuttingList>()),
      Aliases(std::make_unique<TAliasManager>())
{
}

// The search results point into MaterialList; they are declared after it, so they go
// first.
ViewerContext::~ViewerContext() = default;

void ViewerContext::LoadDatabase(const QString &path)
{
    TLoadedDatabase loaded = DatabaseFile::load(path, WithinDataFolder(DataDir, path));
    SearchResults.clear();
    DatabaseFile::install(std::move(loaded), Config, MaterialList);
}
