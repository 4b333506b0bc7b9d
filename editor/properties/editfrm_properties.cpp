// The editor window's commands on property and size definitions: New > "Property" and
// "Size" (the two wizards), Edit > "All properties.." and "All sizes.." (the editing
// dialogs on a working copy) and Edit > "Delete property" and "Delete size".

#include "editfrm.h"

#include "configuration.h"
#include "definitionedits.h"
#include "delpropsizefrm.h"
#include "editpropfrm.h"
#include "editsizefrm.h"
#include "errorguard.h"
#include "newpropfrm.h"
#include "newsizefrm.h"

#include <QAction>
#include <QListWidget>

// Each action is connected once; connecting again would run its slot once per connection.
void TEditFrm::createPropertyCommands()
{
    connect(NewProp1, &QAction::triggered, this, &TEditFrm::NewProp1Click);
    connect(NewSize1, &QAction::triggered, this, &TEditFrm::NewSize1Click);
    connect(Properties1, &QAction::triggered, this, &TEditFrm::Properties1Click);
    connect(Sizes1, &QAction::triggered, this, &TEditFrm::Sizes1Click);
    connect(Deleteproperty1, &QAction::triggered, this, &TEditFrm::Deleteproperty1Click);
    connect(Deletesize1, &QAction::triggered, this, &TEditFrm::Deletesize1Click);
}

// A new definition needs a configuration holding at least one group, since the wizards hand back
// ticked group IDs, and is refused while Editing is set.
bool TEditFrm::NewDefinitionAllowed() const
{
    return Ctx.Config && Ctx.Config->GroupCount() > 0 && !Editing;
}

void TEditFrm::NewProp1Click()
{
    if (!NewDefinitionAllowed())
        return;
    guarded(this, [this] {
        TNewPropFrm dialog(*Ctx.Config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The dialog is hidden before the definition is created and the lists are refilled.
        dialog.hide();
        CreateProperty(dialog);
        // Only the property list of the selected material's group is refilled; with no material
        // selected, nothing is refilled.
        RefreshPropsList();
        Modified = true;
    });
}

void TEditFrm::CreateProperty(const TNewPropFrm &Dialog)
{
    DefinitionEdits::createProperty(*Ctx.Config, Dialog.Property(), Dialog.TickedGroupIDs());
}

void TEditFrm::RefreshPropsList()
{
    if (const TXMaterial *material = SelectedMaterial())
        FillPropsList(material->GroupID);
}

void TEditFrm::NewSize1Click()
{
    if (!NewDefinitionAllowed())
        return;
    guarded(this, [this] {
        TNewSizeFrm dialog(*Ctx.Config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        CreateSizes(dialog);
        RefreshSizeList();
        Modified = true;
    });
}

void TEditFrm::CreateSizes(TNewSizeFrm &Dialog)
{
    // A wizard accepted with no new sizes changes nothing, and createSizes is not called.
    if (Dialog.NewSizeCount() == 0)
        return;
    // The ticked groups are read into a local before TakeNewSizes is called, because the order in
    // which function arguments are evaluated is unspecified in C++.
    const TIntegerArray groups = Dialog.TickedGroupIDs();
    DefinitionEdits::createSizes(*Ctx.Config, Dialog.TakeNewSizes(), groups);
}

void TEditFrm::RefreshSizeList()
{
    if (const TXMaterial *material = SelectedMaterial())
        FillSizeList(material->GroupID);
}

void TEditFrm::Properties1Click()
{
    if (!GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(this, [this] {
        TEditPropFrm dialog(*Ctx.Config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        ShownGroup = -1; // both side lists are refilled
        // ShowRecord redisplays the current material row from the configuration the dialog has
        // just changed.
        ShowRecord(MatListbox->currentRow());
        Modified = true;
    });
}

void TEditFrm::Sizes1Click()
{
    if (!GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(this, [this] {
        TEditSizeFrm dialog(*Ctx.Config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // The current material's sizes are shown again, then the side size list of its group is
        // refilled.
        ShowSizes(MatListbox->currentRow());
        RefreshSizeList();
        Modified = true;
    });
}

void TEditFrm::DeleteProperty(qint32 ID)
{
    DefinitionEdits::deleteProperty(*Ctx.Config, Ctx.Materials, ID);
}

void TEditFrm::DeleteSize(qint32 ID)
{
    DefinitionEdits::deleteSize(*Ctx.Config, Ctx.Materials, ID);
}

// Mode 1 deletes a property and any other mode a size; SetMode fills the dialog's list only for 1
// or 2.
void TEditFrm::deleteDefinition(int Mode)
{
    if (!GroupCommandsAllowed() || !Ctx.Config)
        return;
    guarded(this, [this, Mode] {
        TDelPropSizeFrm dialog(*Ctx.Config, this);
        dialog.SetMode(Mode);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const qint32 id = dialog.SelectedID();
        // -1 means no row was selected when the dialog was accepted, so nothing is deleted.
        if (id == -1)
            return;
        if (Mode == 1)
            DeleteProperty(id);
        else
            DeleteSize(id);
        // ShownGroup is saved before the reset because with no material selected MatListboxClick
        // shows none; the saved group is then refilled below and restored.
        const int shownGroup = ShownGroup;
        ShownGroup = -1; // the side lists are refilled when a material is next shown
        MatListboxClick();
        // With no material shown, the side lists of the group shown drop the definition now.
        if (!SelectedMaterial() && shownGroup >= 0) {
            FillPropsList(shownGroup);
            FillSizeList(shownGroup);
            ShownGroup = shownGroup;
        }
        Modified = true;
    });
}

void TEditFrm::Deleteproperty1Click()
{
    // Mode 1 selects properties in the dialog and the property deletion.
    deleteDefinition(1);
}

void TEditFrm::Deletesize1Click()
{
    // Mode 2 selects sizes in the dialog and the size deletion.
    deleteDefinition(2);
}
