// The editor window's commands on property and size definitions: New > "Property" and
// "Size" (the two wizards), Edit > "All properties.." and "All sizes.." (the editing
// dialogs on a working copy) and Edit > "Delete property" and "Delete size".

#include "propertycommands.h"

#include "commandaction.h"
#include "configuration.h"
#include "definitionedits.h"
#include "delpropsizefrm.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "editpropfrm.h"
#include "editsizefrm.h"
#include "errorguard.h"
#include "newpropfrm.h"
#include "newsizefrm.h"
#include "recordbrowser.h"

#include <QAction>

// Each of the six commands gets its caption, object name and hint here, and its triggered signal
// goes to the matching click slot; the window places them through editItems and newItems.
PropertyCommands::PropertyCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser,
                                   QWidget *owner)
    : EditorFeature(QStringLiteral("PropertyCommands"), context, shell, browser, owner)
{
    NewProp1 = makeCommand(this, QStringLiteral("Property"), QStringLiteral("NewProp1"),
                           QStringLiteral("Creata new material property."));
    NewSize1 = makeCommand(this, QStringLiteral("Size"), QStringLiteral("NewSize1"),
                           QStringLiteral("Creat a new material size."));
    Properties1 = makeCommand(this, QStringLiteral("All properties.."), QStringLiteral("Properties1"),
                              QStringLiteral("Edit ant material property"));
    Sizes1 = makeCommand(this, QStringLiteral("All sizes.."), QStringLiteral("Sizes1"),
                         QStringLiteral("Edit any material size"));
    Deleteproperty1 = makeCommand(this, QStringLiteral("Delete property"), QStringLiteral("Deleteproperty1"),
                                  QStringLiteral("Delete a property"));
    Deletesize1 = makeCommand(this, QStringLiteral("Delete size"), QStringLiteral("Deletesize1"),
                              QStringLiteral("Delete a size"));
    connect(NewProp1, &QAction::triggered, this, &PropertyCommands::NewProp1Click);
    connect(NewSize1, &QAction::triggered, this, &PropertyCommands::NewSize1Click);
    connect(Properties1, &QAction::triggered, this, &PropertyCommands::Properties1Click);
    connect(Sizes1, &QAction::triggered, this, &PropertyCommands::Sizes1Click);
    connect(Deleteproperty1, &QAction::triggered, this, &PropertyCommands::Deleteproperty1Click);
    connect(Deletesize1, &QAction::triggered, this, &PropertyCommands::Deletesize1Click);
}

QList<QAction *> PropertyCommands::editItems() const
{
    // The order of this list is the order the window gets; enableEditItems walks the same list, so
    // an Edit item added here also follows the group rule.
    return {Properties1, Sizes1, Deleteproperty1, Deletesize1};
}

QList<QAction *> PropertyCommands::newItems() const
{
    return {NewProp1, NewSize1};
}

void PropertyCommands::enableEditItems()
{
    // All four Edit items share the browser's GroupCommandsAllowed, so they are enabled or
    // disabled together.
    const bool group = m_browser.GroupCommandsAllowed();
    for (QAction *item : editItems())
        item->setEnabled(group);
}

void PropertyCommands::enableNewItems()
{
    const bool allowed = NewDefinitionAllowed();
    for (QAction *item : newItems())
        item->setEnabled(allowed);
}

bool PropertyCommands::NewDefinitionAllowed() const
{
    // Config is tested before GroupCount is called on it; a loaded configuration with zero groups,
    // or a record open for editing, also refuses both New items.
    return Ctx.Config && Ctx.Config->GroupCount() > 0 && !m_shell.isEditing();
}

void PropertyCommands::NewProp1Click()
{
    // The item's enabled state is only set when its menu opens, so the rule is tested again when
    // the command runs.
    if (!NewDefinitionAllowed())
        return;
    guarded(m_owner, [this] {
        TNewPropFrm dialog(*Ctx.Config, m_owner);
        // Cancel leaves the configuration, the side lists and the modified flag as they were.
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The dialog leaves the screen at once but lives until the lambda ends, because
        // CreateProperty still reads its property and its ticked groups.
        dialog.hide();
        CreateProperty(dialog);
        RefreshPropsList();
        m_shell.setModified(true);
    });
}

void PropertyCommands::CreateProperty(const TNewPropFrm &Dialog)
{
    DefinitionEdits::createProperty(*Ctx.Config, Dialog.Property(), Dialog.TickedGroupIDs());
}

void PropertyCommands::RefreshPropsList()
{
    if (const TXMaterial *material = m_browser.SelectedMaterial())
        m_browser.FillPropsList(material->GroupID);
}

void PropertyCommands::NewSize1Click()
{
    if (!NewDefinitionAllowed())
        return;
    guarded(m_owner, [this] {
        TNewSizeFrm dialog(*Ctx.Config, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        CreateSizes(dialog);
        RefreshSizeList();
        m_shell.setModified(true);
    });
}

void PropertyCommands::CreateSizes(TNewSizeFrm &Dialog)
{
    // A wizard finished without any created size changes nothing in Config; the caller still
    // refreshes the size list and marks the database modified.
    if (Dialog.NewSizeCount() == 0)
        return;
    // The groups are read into a local first; TakeNewSizes then moves the sizes out of the dialog,
    // whose list is empty when it is destroyed.
    const TIntegerArray groups = Dialog.TickedGroupIDs();
    DefinitionEdits::createSizes(*Ctx.Config, Dialog.TakeNewSizes(), groups);
}

void PropertyCommands::RefreshSizeList()
{
    if (const TXMaterial *material = m_browser.SelectedMaterial())
        m_browser.FillSizeList(material->GroupID);
}

void PropertyCommands::Properties1Click()
{
    if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(m_owner, [this] {
        TEditPropFrm dialog(*Ctx.Config, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        m_browser.forgetShownGroup(); // both side lists are refilled
        // The current material is shown again so that its grid uses the edited definitions.
        m_browser.ShowRecord(m_browser.currentMaterialRow());
        m_shell.setModified(true);
    });
}

void PropertyCommands::Sizes1Click()
{
    if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(m_owner, [this] {
        TEditSizeFrm dialog(*Ctx.Config, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // Only the size grid and the size side list are redrawn; the property side stays as shown.
        m_browser.ShowSizes(m_browser.currentMaterialRow());
        RefreshSizeList();
        m_shell.setModified(true);
    });
}

void PropertyCommands::DeleteProperty(qint32 ID)
{
    DefinitionEdits::deleteProperty(*Ctx.Config, Ctx.Materials, ID);
}

void PropertyCommands::DeleteSize(qint32 ID)
{
    DefinitionEdits::deleteSize(*Ctx.Config, Ctx.Materials, ID);
}

void PropertyCommands::deleteDefinition(int Mode)
{
    if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(m_owner, [this, Mode] {
        TDelPropSizeFrm dialog(*Ctx.Config, m_owner);
        // The dialog gets the same Mode that later picks the kind of deletion below.
        dialog.SetMode(Mode);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const qint32 id = dialog.SelectedID();
        // An ID of -1 deletes nothing and leaves the modified flag as it was.
        if (id == -1)
            return;
        // Any Mode other than 1 deletes a size.
        if (Mode == 1)
            DeleteProperty(id);
        else
            DeleteSize(id);
        // The deletion reaches Config and the materials of Materials, so the browser's display of
        // definitions is rebuilt after it.
        m_browser.showDefinitionsAnew();
        m_shell.setModified(true);
    });
}

void PropertyCommands::Deleteproperty1Click()
{
    deleteDefinition(1);
}

void PropertyCommands::Deletesize1Click()
{
    deleteDefinition(2);
}
