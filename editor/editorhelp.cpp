/*
 * Registers every editor help context with a help router, pairing each with the page file that
 * serves it, from a table local to the function.
 */
#include "editorhelp.h"

#include "helprouter.h"
#include "helpwindow.h"

namespace EditorHelp {

void mapContexts(HelpRouter &router)
{
    // The table is built once, at the first call; a context that is not listed here is never
    // mapped by this function.
    static const struct
    {
        Context context;
        const char *page;
    } pages[] = {
        {Tutorial, "tutorial.html"},
        {EditorWindow, "editor.html"},
        {PropertyGrid, "propertygrid.html"},
        {NewMaterial, "newmaterial.html"},
        {EditMaterial, "editmaterial.html"},
        {NewProperty, "newproperty.html"},
        {SizeGrid, "sizegrid.html"},
        {NewSize, "newsize.html"},
        {EditSizes, "editsizes.html"},
        {GroupProperties, "groupproperties.html"},
        {GroupSizes, "groupsizes.html"},
        {DeleteProperty, "deleteproperty.html"},
        {DeleteGroup, "deletegroup.html"},
        {DeleteSize, "deletesize.html"},
        {DatabaseAliases, "aliases.html"},
        {PageEditor, "pageeditor.html"},
        {MoveMaterials, "movematerials.html"},
        {ContactPage, "contact.html"},
        {InformationPage, "infopage.html"},
    };
    // fromLatin1 suits these page names, which are plain ASCII, and keeps them unchanged.
    for (const auto &entry : pages)
        router.mapContext(entry.context, QString::fromLatin1(entry.page));
}

} // namespace EditorHelp
