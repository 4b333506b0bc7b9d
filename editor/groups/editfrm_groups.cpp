// The editor window's group commands: group properties and sizes, new group, delete
// group, and the Up and Down buttons of the "Groups" panel.

#include "editfrm.h"

#include "configuration.h"
#include "errorguard.h"
#include "groupeditfrm.h"
#include "groupmaterials.h"
#include "grpdeletefrm.h"
#include "newgrpfrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

// The group ID is kept in each row's Qt::UserRole data, not given by the row order; -1 means there
// is no current row.
int TEditFrm::SelectedGroupID() const
{
    const QListWidgetItem *row = MatGroupListbox->currentItem();
    return row ? row->data(Qt::UserRole).toInt() : -1;
}

void TEditFrm::selectGroupRow(int Row)
{
    // The blocker stops the row change from running the list's signal handlers, so callers that
    // need the group shown call MatGroupListboxClick themselves.
    const QSignalBlocker blocker(MatGroupListbox);
    MatGroupListbox->setCurrentRow(Row);
}

void TEditFrm::EditGrpPropsClick()
{
    editGroup(1);
}

void TEditFrm::EditGrpSizesClick()
{
    editGroup(2);
}

// Mode 2 edits sizes and any other value is handled as properties here, while SetMode receives
// Mode unchanged. GroupCommandsAllowed guarantees a current row, so currentItem below is non-null.
void TEditFrm::editGroup(int Mode)
{
    guarded(this, [&] {
        if (!GroupCommandsAllowed() || !Ctx.Config)
            return;
        const int selected = SelectedGroupID();
        const bool sizes = Mode == 2;
        TGroupEditFrm dialog(*Ctx.Config, this);
        // A group with ID 0 gets a generic title instead of its row text.
        if (selected != 0)
            dialog.setWindowTitle((sizes ? QStringLiteral("Edit sizes for ") : QStringLiteral("Edit properties for "))
                                  + MatGroupListbox->currentItem()->text());
        else
            dialog.setWindowTitle(sizes ? QStringLiteral("Edit group sizes") : QStringLiteral("Edit group properties"));
        dialog.AvailableLabel->setText(sizes ? QStringLiteral("available sizes") : QStringLiteral("available properties"));
        dialog.ActualLabel->setText(sizes ? QStringLiteral("group sizes") : QStringLiteral("group properties"));
        dialog.SetMode(Mode);
        dialog.SelectGroup(selected);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();

        // The result belongs to the group whose page was shown last, whichever row the
        // chooser holds now.
        const int groupID = dialog.ShownGroupID();
        // If the shown group no longer has an index, nothing is written and Modified keeps its
        // value.
        const int index = Ctx.Config->IndexOfGroup(groupID);
        if (index < 0)
            return;
        const TIntegerArray ids = dialog.GetPropIDs();
        const QString name = dialog.NameEdit->text();
        // Writes the name to the configuration and the row text only when the name actually
        // differs.
        const auto rename = [&] {
            if (Ctx.Config->GroupName(index) != name) {
                Ctx.Config->SetGroupName(index, name);
                RenameGroupItem(groupID, name);
            }
        };
        if (sizes) {
            rename();
            Ctx.Config->SetGroupSizeIDs(index, ids);
            ApplyGroupSizes(groupID, dialog.Changes(), ids);
            // The property or size list is refilled only when the edited group is the one on show.
            if (ShownGroup == groupID)
                FillSizeList(groupID);
        } else {
            Ctx.Config->SetGroupPropIDs(index, ids);
            rename();
            ApplyGroupProps(groupID, dialog.Changes(), ids);
            if (ShownGroup == groupID)
                FillPropsList(groupID);
        }
        // Set after every accepted dialog, even one that changed nothing.
        Modified = true;
        // The material on show follows its rebuilt lists.
        if (MatListbox->currentRow() >= 0)
            MatListboxClick();
    });
}

// Changes is the bit set from TGroupEditFrm::Changes. IDs is the group's new list in its final
// order, which editGroup has already stored in the configuration.
void TEditFrm::ApplyGroupProps(int GroupID, int Changes, const TIntegerArray &IDs)
{
    // Only a removal or a new order changes the materials.
    if ((Changes & (TGroupEditFrm::MovedOut | TGroupEditFrm::Reordered)) == 0)
        return;
    GroupMaterials::rebuildProps(Ctx.Materials, GroupID, IDs);
}

void TEditFrm::ApplyGroupSizes(int GroupID, int Changes, const TIntegerArray &IDs)
{
    // As for properties: a rename alone, or sizes added to the end, leave the materials
    // as they are.
    if ((Changes & (TGroupEditFrm::MovedOut | TGroupEditFrm::Reordered)) == 0)
        return;
    GroupMaterials::rebuildSizes(Ctx.Materials, GroupID, IDs);
}

void TEditFrm::RenameGroupItem(int GroupID, const QString &Name)
{
    // A linear search by ID: only the first matching row is renamed, and an ID with no row changes
    // nothing.
    for (int i = 0; i < MatGroupListbox->count(); ++i) {
        QListWidgetItem *row = MatGroupListbox->item(i);
        if (row->data(Qt::UserRole).toInt() == GroupID) {
            row->setText(Name);
            return;
        }
    }
}

void TEditFrm::NewGroupClick()
{
    guarded(this, [&] {
        // Unlike the other group commands, this one needs no current group row, so it also works
        // on an empty list.
        if (!Ctx.Config || Editing)
            return;
        // The ID is shown in the dialog before the user names the group and is used only if the
        // dialog is accepted.
        const qint32 newID = Ctx.Config->NextGroupID();
        TNewGrpFrm dialog(this);
        dialog.GroupIDLabel->setText(QStringLiteral("Group ID: ") + QString::number(newID));
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const QString name = dialog.NameEdit->text();
        Ctx.Config->AddGroup(newID, name);
        auto *row = new QListWidgetItem(name);
        row->setData(Qt::UserRole, newID);
        {
            // Adding and selecting both happen with signals blocked, so MatGroupListboxClick runs
            // once, for the new last row.
            const QSignalBlocker blocker(MatGroupListbox);
            MatGroupListbox->addItem(row);
        }
        selectGroupRow(MatGroupListbox->count() - 1);
        Modified = true;
        MatGroupListboxClick();
    });
}

void TEditFrm::Groups1Click()
{
    guarded(this, [&] {
        if (!GroupCommandsAllowed() || !Ctx.Config)
            return;
        TGrpDeleteFrm dialog(*Ctx.Config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        DeleteGroup(dialog);
        Modified = true;
    });
}

void TEditFrm::DeleteGroup(const TGrpDeleteFrm &Dialog)
{
    // The group to delete is the dialog's current row. Without a selected one nothing is deleted,
    // though Groups1Click still sets Modified.
    if (!Ctx.Config || !Dialog.GroupListbox->currentItem() || !Dialog.GroupListbox->currentItem()->isSelected())
        return;
    const qint32 groupID = Dialog.SelectedGroupID();
    // The material rows point at the materials: they go first.
    {
        // Blocked so that clearing the rows runs no material handlers.
        const QSignalBlocker blocker(MatListbox);
        MatListbox->clear();
    }
    GroupMaterials::removeGroupMaterials(Ctx.Materials, groupID);
    const int index = Ctx.Config->IndexOfGroup(groupID);
    if (index >= 0)
        Ctx.Config->DeleteGroup(index);
    {
        // The group list is rebuilt with signals blocked. Row 0 is then chosen, the filter and
        // shown group are reset to -1, and GroupChanged runs once to show the result.
        const QSignalBlocker blocker(MatGroupListbox);
        ClearGroupList();
        FillGroupList();
    }
    selectGroupRow(0);
    FilterGroup = -1;
    ShownGroup = -1;
    GroupChanged();
    UpdateButtons();
}

void TEditFrm::GpUpBtnClick()
{
    // Both arrow buttons use this slot; only GpDnBtn as the sender moves a row down.
    MoveGroupRow(sender() == GpDnBtn);
}

void TEditFrm::MoveGroupRow(bool Down)
{
    guarded(this, [&] {
        if (Editing || !Ctx.Config)
            return;
        const int r = MatGroupListbox->currentRow();
        const int n = MatGroupListbox->count();
        const int target = Down ? r + 1 : r - 1;
        // Row 0 never moves and nothing moves into it: Up needs r > 1 and Down needs 0 < r < n -
        // 1. With n = 4, row 1 cannot go up and row 3 cannot go down; r = -1 is refused both ways.
        if (Down ? !(r > 0 && r < n - 1) : !(r > 1))
            return;
        {
            const QSignalBlocker blocker(MatGroupListbox);
            QListWidgetItem *row = MatGroupListbox->takeItem(r);
            MatGroupListbox->insertItem(target, row);
            MatGroupListbox->setCurrentRow(target);
        }
        // Configuration indices are the rows minus one, so moving row 2 up calls MoveGroup(1, 0).
        Ctx.Config->MoveGroup(r - 1, target - 1);
        Modified = true;
        MatGroupListboxClick();
    });
}
