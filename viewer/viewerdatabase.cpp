#include "viewerdatabase.h"

#include "databasefile.h"

void LoadDatabaseInto(const QString &path, TConfiguration &config, TMaterialList &materials)
{
    TLoadedDatabase loaded = DatabaseFile::load(path);
    // Moves cannot fail: from here on the new database replaces the old one as a whole.
    config = std::move(*loaded.Config);
    materials = std::move(*loaded.Materials);
}
