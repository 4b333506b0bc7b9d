#include "editorcontext.h"

#include "databasefile.h"

EditorContext::EditorContext() : AliasManager(std::make_unique<TAliasManager>()) {}

void EditorContext::LoadDatabase(const QString &path)
{
    DatabaseFile::install(DatabaseFile::load(path), Config, Materials);
}
