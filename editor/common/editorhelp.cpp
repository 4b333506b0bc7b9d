/*
 * Keeps the editor's help contexts paired with their page files in one table and hands each pair
 * to a help router, so that a context number can later be resolved to its page.
 */
#include "editorhelp.h"

#include "helprouter.h"
#include "helpwindow.h"

namespace EditorHelp {

const QList<Page> &pages()
{
    // Built once, on the first call, and shared by reference afterwards; mapContexts walks this
    // table, so a context missing here is never mapped.
    static const QList<Page> list = {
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
    return list;
}

void mapContexts(HelpRouter &router)
{
    // The page names are plain ASCII, so the Latin-1 conversion keeps them unchanged.
    for (const Page &page : pages())
        router.mapContext(page.context, QString::fromLatin1(page.file));
}

} // namespace EditorHelp
