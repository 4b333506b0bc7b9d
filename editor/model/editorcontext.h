#pragma once

#include "alias.h"
#include "configuration.h"
#include "materiallist.h"
#include "money.h"

#include <QString>

#include <memory>

// Everything the editor's windows share: the loaded database, the named databases of the
// data folder and the currency units. The main window owns one and hands it to every
// window and dialog that needs it.
class EditorContext
{
public:
    EditorContext();
    EditorContext(const EditorContext &) = delete;
    EditorContext &operator=(const EditorContext &) = delete;

    // The loaded configuration; none until the first database is loaded.
    std::unique_ptr<TConfiguration> Config;
    // Every material of the loaded database, in file order.
    TMaterialList Materials;
    // The named databases of the data folder.
    std::unique_ptr<TAliasManager> AliasManager;
    // The data folder with a trailing "/" (empty until start-up reads the settings), and
    // its images folder.
    QString DataDir;
    QString ImagesDir;
    // The units of every money text.
    CurrencyUnits Currency;
};
