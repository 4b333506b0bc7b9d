// The editor window's group commands: group properties and sizes, new group, delete
// group, and the Up and Down buttons of the "Groups" panel.

#include "groupcommands.h"

#include "commandaction.h"
#include "configuration.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "errorguard.h"
#include "groupeditfrm.h"
#include "groupmaterials.h"
#include "grpdeletefrm.h"
#include "newgrpfrm.h"
#include "recordbrowser.h"
#include "showntext.h"

#include <QAction>
#include <QPushButton>

// Builds the Edit and New actions as children of this object and the two panel buttons on owner.
// The window places them through editItems, newItems and panelButtons.
GroupCommands::GroupCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner)
    : EditorFeature(QStringLiteral("GroupCommands"), context, shell, browser, owner)
{
    EditGrpProps = makeCommand(this, QStringLiteral("Group properties.."), QStringLiteral("EditGrpProps"),
                               QStringLiteral("Add or remove properties within a group"));
    EditGrpSizes = makeCommand(this, QStringLiteral("Group sizes.."), QStringLiteral("EditGrpSizes"),
                               QStringLiteral("Add or remove sizes within a group."));
    Groups1 = makeCommand(this, QStringLiteral("Delete group"), QStringLiteral("Groups1"),
                          QStringLiteral("Delete a materials group."));
    NewGroup = makeCommand(this, QStringLiteral("Group"), QStringLiteral("NewGroup"),
                           QStringLiteral("Create a new materials group."));
    connect(EditGrpProps, &QAction::triggered, this, &GroupCommands::EditGrpPropsClick);
    connect(EditGrpSizes, &QAction::triggered, this, &GroupCommands::EditGrpSizesClick);
    connect(Groups1, &QAction::triggered, this, &GroupCommands::Groups1Click);
    connect(NewGroup, &QAction::triggered, this, &GroupCommands::NewGroupClick);

    GpUpBtn = makePanelButton(QStringLiteral("Up"), QStringLiteral("GpUpBtn"),
                              QStringLiteral("Move selected item up"), owner);
    GpDnBtn = makePanelButton(QStringLiteral("Down"), QStringLiteral("GpDnBtn"),
                              QStringLiteral("Move seleted item down"), owner);
    // Up and Down share GpUpBtnClick, which reads the direction from the sender.
    connect(GpUpBtn, &QPushButton::clicked, this, &GroupCommands::GpUpBtnClick);
    connect(GpDnBtn, &QPushButton::clicked, this, &GroupCommands::GpUpBtnClick);
}

QList<QAction *> GroupCommands::editItems() const
{
    // The order in which the Edit menu shows them: properties, sizes, delete group.
    return {EditGrpProps, EditGrpSizes, Groups1};
}

QList<QAction *> GroupCommands::newItems() const
{
    return {NewGroup};
}

QList<QPushButton *> GroupCommands::panelButtons() const
{
    return {GpUpBtn, GpDnBtn};
}

void GroupCommands::enableEditItems()
{
    // All three Edit items are enabled or disabled together by m_browser.GroupCommandsAllowed.
    const bool group = m_browser.GroupCommandsAllowed();
    for (QAction *item : editItems())
        item->setEnabled(group);
}

void GroupCommands::enableNewItems()
{
    // New group needs only a loaded configuration and no edit in progress, not an existing group.
    NewGroup->setEnabled(Ctx.Config != nullptr && !m_shell.isEditing());
}

void GroupCommands::updateButtons()
{
    const bool e = m_shell.isEditing();
    const int ng = m_browser.groupRowCount();
    const int g = m_browser.currentGroupRow();
    // These are the same bounds MoveGroupRow checks, with row 0 fixed. With four rows, row 0
    // disables both buttons, row 1 enables only Down, row 2 enables both and row 3 enables only
    // Up; -1 disables both.
    GpUpBtn->setEnabled(!e && g > 1);
    GpDnBtn->setEnabled(!e && g > 0 && g < ng - 1);
}

void GroupCommands::EditGrpPropsClick()
{
    editGroup(1);
}

void GroupCommands::EditGrpSizesClick()
{
    editGroup(2);
}

void GroupCommands::editGroup(int Mode)
{
    guarded(m_owner, [&] {
        if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
            return;
        const int selected = m_browser.SelectedGroupID();
        // Mode 2 edits sizes and any other value edits properties, while SetMode receives Mode as
        // given.
        const bool sizes = Mode == 2;
        TGroupEditFrm dialog(*Ctx.Config, m_owner);
        // A group ID of 0 gets a generic title; any other ID's title carries the selected group's
        // name.
        if (selected != 0)
            dialog.setWindowTitle(ShownText::caption(
                (sizes ? QStringLiteral("Edit sizes for ") : QStringLiteral("Edit properties for "))
                + m_browser.selectedGroupName()));
        else
            dialog.setWindowTitle(sizes ? QStringLiteral("Edit group sizes") : QStringLiteral("Edit group properties"));
        dialog.SetListCaptions(sizes ? QStringLiteral("available sizes") : QStringLiteral("available properties"),
                               sizes ? QStringLiteral("group sizes") : QStringLiteral("group properties"));
        dialog.SetMode(Mode);
        dialog.SelectGroup(selected);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();

        // The result belongs to the group whose page was shown last, whichever row the
        // chooser holds now.
        const int groupID = dialog.ShownGroupID();
        // A group that no longer has an index gets nothing written, and the database is not marked
        // modified.
        const int index = Ctx.Config->IndexOfGroup(groupID);
        if (index < 0)
            return;
        const TIntegerArray ids = dialog.GetPropIDs();
        const QString name = dialog.GroupName();
        // Only a changed name is written to the configuration and shown in the group row.
        const auto rename = [&] {
            if (Ctx.Config->GroupName(index) != name) {
                Ctx.Config->SetGroupName(index, name);
                m_browser.RenameGroupItem(groupID, name);
            }
        };
        // Sizes rename first and then store the IDs; properties store the IDs first and then
        // rename. Either way the IDs are stored before the materials are rebuilt.
        if (sizes) {
            rename();
            Ctx.Config->SetGroupSizeIDs(index, ids);
            ApplyGroupSizes(groupID, dialog.Changes(), ids);
            // The visible list is refilled only when the edited group is on show.
            if (m_browser.shownGroup() == groupID)
                m_browser.FillSizeList(groupID);
        } else {
            Ctx.Config->SetGroupPropIDs(index, ids);
            rename();
            ApplyGroupProps(groupID, dialog.Changes(), ids);
            if (m_browser.shownGroup() == groupID)
                m_browser.FillPropsList(groupID);
        }
        // Any accepted dialog marks the database modified, even one that changed nothing.
        m_shell.setModified(true);
        // The material on show follows its rebuilt lists.
        if (m_browser.currentMaterialRow() >= 0)
            m_browser.MatListboxClick();
    });
}

// IDs is the new list that editGroup has already stored in the configuration. The materials are
// rebuilt from it only for the change bits tested below.
void GroupCommands::ApplyGroupProps(int GroupID, int Changes, const TIntegerArray &IDs)
{
    // Only a removal or a new order changes the materials.
    if ((Changes & (TGroupEditFrm::MovedOut | TGroupEditFrm::Reordered)) == 0)
        return;
    GroupMaterials::rebuildProps(Ctx.Materials, GroupID, IDs);
}

void GroupCommands::ApplyGroupSizes(int GroupID, int Changes, const TIntegerArray &IDs)
{
    // As for properties: a rename alone, or sizes added to the end, leave the materials
    // as they are.
    if ((Changes & (TGroupEditFrm::MovedOut | TGroupEditFrm::Reordered)) == 0)
        return;
    GroupMaterials::rebuildSizes(Ctx.Materials, GroupID, IDs);
}

void GroupCommands::NewGroupClick()
{
    guarded(m_owner, [&] {
        if (!Ctx.Config || m_shell.isEditing())
            return;
        // The next ID is fetched before the dialog and used only if the dialog is accepted.
        const qint32 newID = Ctx.Config->NextGroupID();
        TNewGrpFrm dialog(m_owner);
        dialog.SetGroupID(newID);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const QString name = dialog.GroupName();
        Ctx.Config->AddGroup(newID, name);
        // The row is appended and made current, then shown with a single MatGroupListboxClick.
        m_browser.appendGroupRow(newID, name);
        m_browser.selectGroupRow(m_browser.groupRowCount() - 1);
        m_shell.setModified(true);
        m_browser.MatGroupListboxClick();
    });
}

void GroupCommands::Groups1Click()
{
    guarded(m_owner, [&] {
        if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
            return;
        TGrpDeleteFrm dialog(*Ctx.Config, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        DeleteGroup(dialog);
        m_shell.setModified(true);
    });
}

void GroupCommands::DeleteGroup(const TGrpDeleteFrm &Dialog)
{
    // A value of -1 from the dialog means no group was chosen. Nothing is removed, yet
    // Groups1Click still marks the database modified.
    const qint32 groupID = Dialog.SelectedGroupID();
    if (!Ctx.Config || groupID == -1)
        return;
    // The material rows point at the materials: they go first.
    m_browser.clearMaterialRows();
    // The group's materials are removed first, then its configuration entry if it still has an
    // index.
    GroupMaterials::removeGroupMaterials(Ctx.Materials, groupID);
    const int index = Ctx.Config->IndexOfGroup(groupID);
    if (index >= 0)
        Ctx.Config->DeleteGroup(index);
    // The group list is rebuilt and row 0 is shown in place of the deleted group's row.
    m_browser.refillGroupList();
    m_browser.showGroup(0);
}

void GroupCommands::GpUpBtnClick()
{
    // Only GpDnBtn as the sender moves a row down; any other sender moves it up.
    MoveGroupRow(sender() == GpDnBtn);
}

void GroupCommands::MoveGroupRow(bool Down)
{
    guarded(m_owner, [&] {
        if (m_shell.isEditing() || !Ctx.Config)
            return;
        const int r = m_browser.currentGroupRow();
        const int n = m_browser.groupRowCount();
        const int target = Down ? r + 1 : r - 1;
        // Row 0 stays first: Up needs r > 1 and Down needs 0 < r < n - 1; r = -1 fails both.
        if (Down ? !(r > 0 && r < n - 1) : !(r > 1))
            return;
        m_browser.moveGroupRow(r, target);
        // The configuration index is the row minus one, so moving row 3 down to row 4 calls
        // MoveGroup(2, 3).
        Ctx.Config->MoveGroup(r - 1, target - 1);
        m_shell.setModified(true);
        m_browser.MatGroupListboxClick();
    });
}
