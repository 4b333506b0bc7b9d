#include "editorcontext.h"

// Starts with an empty alias manager; Config stays null until a load.
EditorContext::EditorContext() : AliasManager(std::make_unique<TAliasManager>()) {}
