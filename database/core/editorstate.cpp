/*
 * Defines the editor's shared globals, each null or empty at start.
 */
#include "editorstate.h"

TConfiguration *Config = nullptr;
TAliasManager *AliasManager = nullptr;
QString DataDir;
