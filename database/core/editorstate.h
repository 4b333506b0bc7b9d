#pragma once

#include <QString>

class TConfiguration;
class TAliasManager;

// The globals through which the editor reaches the loaded configuration, the alias list
// and the data folder. The viewer declares Config itself and shares this definition (each
// program holds one loaded configuration); it keeps its own alias list and data folder.

// The loaded configuration; none until the first database is loaded. The editor window
// frees it when it is destroyed.
extern TConfiguration *Config;
// The named databases of the data folder; created at program start, before any window.
extern TAliasManager *AliasManager;
// The data folder with a trailing "/"; empty until the editor's start-up reads the settings.
extern QString DataDir;
