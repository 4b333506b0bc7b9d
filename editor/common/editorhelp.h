#pragma once

#include <QList>

class HelpRouter;

// The editor's help topics and the pages of its help folder that serve them.
namespace EditorHelp {

enum Context : int {
    Tutorial = 10,
    EditorWindow = 50,
    PropertyGrid = 1000,
    NewMaterial = 1120,
    EditMaterial = 1150,
    NewProperty = 1190,
    SizeGrid = 1200, // also the property editing dialog
    NewSize = 1210,
    EditSizes = 1220,
    GroupProperties = 1240,
    GroupSizes = 1250,
    DeleteProperty = 1291,
    DeleteGroup = 1292,
    DeleteSize = 1293,
    DatabaseAliases = 3400,
    PageEditor = 3500,
    MoveMaterials = 5800,
    ContactPage = 5900,
    InformationPage = 5940,
};

// Every context above with its page, relative to the editor's help folder.
struct Page
{
    Context context;
    const char *file;
};
const QList<Page> &pages();

// Maps every context above to its page.
void mapContexts(HelpRouter &router);

} // namespace EditorHelp
