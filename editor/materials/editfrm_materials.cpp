// The editor window's material commands: new and edit material, delete material (menu
// and Delete key), move the ticked materials to another group, sort groups and
// materials, and the Up and Down buttons of the "Materials" panel.

#include "editfrm.h"

#include "configuration.h"
#include "errorguard.h"
#include "material.h"
#include "movefrm.h"
#include "nameorder.h"
#include "newmatfrm.h"
#include "prompter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The position of material in materials: its ListIndex when that holds, else a search.
int positionOf(const TMaterialList &materials, const TXMaterial *material)
{
    // Example: a material whose ListIndex is 4, in a list of 3, fails the range check and is found
    // by IndexOfObject instead; a null material gives -1 without a search.
    if (!material)
        return -1;
    const int hint = material->ListIndex;
    if (hint >= 0 && hint < materials.Count() && materials.Objects(hint) == material)
        return hint;
    return materials.IndexOfObject(material);
}

} // namespace

void TEditFrm::NewMat1Click()
{
    guarded(this, [&] {
        // A new material needs a loaded configuration, no edit in progress, and at least one group
        // to go into.
        if (!Ctx.Config || Editing || Ctx.Config->GroupCount() == 0)
            return;
        TNewMatFrm dialog(*Ctx.Config, true, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Hidden before CreateMaterial runs, so the closed dialog is off screen while the lists
        // change; its fields are still read afterwards.
        dialog.hide();
        CreateMaterial(dialog);
        Modified = true;
    });
}

void TEditFrm::CreateMaterial(const TNewMatFrm &Dialog)
{
    const qint32 groupID = Dialog.SelectedGroupID();
    // If no group was chosen in the dialog, nothing is created.
    if (groupID == -1)
        return;
    auto created = makeNewMaterial(Dialog.Fields(), groupID, Ctx.Materials.Count());
    TXMaterial *material = created.get();
    Ctx.Materials.Add(std::move(created));

    if (!MatGroupListbox->currentItem())
        return; // stored, not listed
    const int shown = SelectedGroupID();
    // When the shown group is the material's own or ID 0, a checkable, unchecked row pointing at
    // the material is appended, with signals blocked so MatListbox handlers do not run while the
    // row is built.
    if (shown == groupID || shown == 0) {
        {
            const QSignalBlocker blocker(MatListbox);
            auto *row = new QListWidgetItem(material->Name);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(material)));
            row->setCheckState(Qt::Unchecked);
            MatListbox->addItem(row);
        }
    } else {
        // Otherwise the row of the material's group is found by ID and selected, and ShownGroup is
        // set to -1 before GroupChanged is called.
        for (int i = 0; i < MatGroupListbox->count(); ++i) {
            if (MatGroupListbox->item(i)->data(Qt::UserRole).toInt() == groupID) {
                selectGroupRow(i);
                break;
            }
        }
        ShownGroup = -1;
        GroupChanged();
    }
    // The last row is selected and then shown through MatListboxClick.
    SelectMaterialRow(MatListbox->count() - 1);
    MatListboxClick();
}

void TEditFrm::Material1Click()
{
    guarded(this, [&] {
        if (!GroupCommandsAllowed() || !Ctx.Config)
            return;
        TXMaterial *material = SelectedMaterial();
        if (!material)
            return;
        TNewMatFrm dialog(*Ctx.Config, false, this);
        dialog.setWindowTitle(QStringLiteral("Edit material - ") + material->Name);
        dialog.EditMaterial(*material);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        UpdateMaterialFields(*material, dialog);
        Modified = true;
    });
}

void TEditFrm::UpdateMaterialFields(TXMaterial &Material, const TNewMatFrm &Dialog)
{
    // Only the name and the two fields are copied; the material keeps its group and its place.
    const NewMaterialFields fields = Dialog.Fields();
    Material.Name = fields.Name;
    Material.Field1Value = fields.Field1Value;
    Material.Field1Name = fields.Field1Name;
    Material.Field2Value = fields.Field2Value;
    Material.Field2Name = fields.Field2Name;
    for (int i = 0; i < MatListbox->count(); ++i) {
        if (MaterialOfRow(i) == &Material) {
            const QSignalBlocker blocker(MatListbox);
            // The row text is renamed with signals blocked, and the loop stops at the first row
            // pointing at the material.
            MatListbox->item(i)->setText(Material.Name);
            break;
        }
    }
    const int position = positionOf(Ctx.Materials, &Material);
    // The name is also written at the material's position, so Ctx.Materials holds the new name as
    // well.
    if (position >= 0)
        Ctx.Materials.SetString(position, Material.Name);
    MatListboxClick();
}

void TEditFrm::Deletematerial1Click()
{
    guarded(this, [&] {
        if (Editing)
            return;
        int r = MatListbox->currentRow();
        TXMaterial *material = MaterialOfRow(r);
        if (!material)
            return;
        if (!Prompter::confirm(this, QStringLiteral("Delete ") + material->Name + QStringLiteral("?"),
                               Prompter::Yes | Prompter::No))
            return;
        // The row goes before the material it points at.
        {
            const QSignalBlocker blocker(MatListbox);
            delete MatListbox->takeItem(r);
        }
        const int position = positionOf(Ctx.Materials, material);
        if (position >= 0)
            Ctx.Materials.Delete(position);
        // The numbers are renewed once the material has gone.
        RenumberMaterials();
        const int n = MatListbox->count();
        // Example: deleting row 4 of 5 leaves 4 rows, so r becomes 3, the new last row; deleting
        // row 1 of 5 keeps r at 1, now the row that followed.
        if (r >= n)
            r = n - 1;
        if (n > 0) {
            SelectMaterialRow(r);
            MatListboxClick();
        } else {
            SelectMaterialRow(-1);
            // With no row left, the group's empty record is shown; qMax turns a -1 group ID into
            // 0.
            ShowEmptyRecord(qMax(0, SelectedGroupID()));
            UpdateButtons();
        }
        Modified = true;
    });
}

void TEditFrm::MatListboxKeyDown()
{
    // The Delete key acts only when a row is current.
    if (MatListbox->currentRow() >= 0)
        Deletematerial1Click();
}

bool TEditFrm::materialListKey(QObject *watched, QEvent *event)
{
    // Only Delete pressed on MatListbox is consumed (true); every other event returns false and
    // goes on as usual.
    if (watched == MatListbox && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        MatListboxKeyDown();
        return true;
    }
    return false;
}

void TEditFrm::Moveselected1Click()
{
    guarded(this, [&] {
        // Needs a real group row (row 0 is not a source), no edit in progress, and at least one
        // ticked material.
        if (Editing || !Ctx.Config || MatGroupListbox->currentRow() <= 0 || !AnyChecked())
            return;
        const int source = SelectedGroupID();
        TMoveFrm dialog(*Ctx.Config, source, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // The dialog's ItemIndex selects the kind of move handled by MoveSelected, and DestGroup
        // gives the target group's ID.
        MoveSelected(dialog.ItemIndex(), source, dialog.DestGroup);
    });
}

void TEditFrm::MoveSelected(int Type, int Source, int Dest)
{
    // A type other than DropExtras or AddMissing returns before the view changes or Modified is
    // set.
    if (Type == TMoveFrm::DropExtras)
        MoveSelectedDropping(Source, Dest);
    else if (Type == TMoveFrm::AddMissing)
        MoveSelectedExtending(Source, Dest);
    else
        return;
    // The destination's row, found by its ID (names can repeat).
    for (int i = 1; i < MatGroupListbox->count(); ++i) {
        // Row 0 is skipped, since the loop starts at the first group row.
        if (MatGroupListbox->item(i)->data(Qt::UserRole).toInt() == Dest) {
            selectGroupRow(i);
            break;
        }
    }
    // Both are reset to -1 before MatGroupListboxClick is called for the destination.
    ShownGroup = -1;
    FilterGroup = -1;
    MatGroupListboxClick();
    Modified = true;
}

void TEditFrm::MoveSelectedDropping(int Source, int Dest)
{
    Q_UNUSED(Source);
    const TMatGroup *group = Ctx.Config ? Ctx.Config->FindGroup(Dest) : nullptr;
    if (!group)
        return;
    // Each ticked row's material is moved with MoveToGroupDropExtras; unticked rows are left
    // alone.
    for (int i = 0; i < MatListbox->count(); ++i)
        if (MatListbox->item(i)->checkState() == Qt::Checked)
            if (TXMaterial *material = MaterialOfRow(i))
                material->MoveToGroupDropExtras(*group);
}

void TEditFrm::MoveSelectedExtending(int Source, int Dest)
{
    Q_UNUSED(Source);
    TMatGroup *group = Ctx.Config ? Ctx.Config->FindGroup(Dest) : nullptr;
    if (!group)
        return;
    // Same walk as MoveSelectedDropping, but with MoveToGroupAddMissing on a non-const group.
    for (int i = 0; i < MatListbox->count(); ++i)
        if (MatListbox->item(i)->checkState() == Qt::Checked)
            if (TXMaterial *material = MaterialOfRow(i))
                material->MoveToGroupAddMissing(*group);
}

void TEditFrm::SortGroups()
{
    if (Ctx.Config)
        NameOrder::sortGroups(*Ctx.Config);
}

void TEditFrm::SortMaterials()
{
    NameOrder::sortMaterials(Ctx.Materials);
}

void TEditFrm::RenumberMaterials()
{
    NameOrder::renumberMaterials(Ctx.Materials);
}

void TEditFrm::groups2Click()
{
    guarded(this, [&] {
        if (!Ctx.Config)
            return; // nothing loaded, nothing to sort
        // The selection is noted before sorting so it can be restored by group ID rather than by
        // row.
        const bool hadRow = MatGroupListbox->currentItem() != nullptr;
        const int id = SelectedGroupID();
        SortGroups();
        {
            // Signals are blocked while the list is cleared and refilled, so no selection handler
            // runs on a partial list.
            const QSignalBlocker blocker(MatGroupListbox);
            ClearGroupList();
            FillGroupList();
        }
        if (hadRow && id == 0) {
            selectGroupRow(0);
        } else if (hadRow) {
            // Group rows follow row 0, so row = index + 1; for example, a group at index 2 after
            // sorting is on row 3. A result of 0 or less selects nothing.
            const int row = Ctx.Config->IndexOfGroup(id) + 1;
            if (row > 0 && row < MatGroupListbox->count())
                selectGroupRow(row);
        }
        Modified = true;
        UpdateButtons();
    });
}

void TEditFrm::materials1Click()
{
    guarded(this, [&] {
        if (Editing || !Ctx.Config)
            return;
        // Sorting comes first and renumbering second, so the numbers follow the new order; then
        // FilterGroup is reset and the group click handler runs.
        SortMaterials();
        RenumberMaterials();
        FilterGroup = -1;
        MatGroupListboxClick();
        Modified = true;
    });
}

void TEditFrm::SwapMaterials(int A, int B)
{
    // Both rows are mapped to their places in Ctx.Materials, and the exchange happens only when
    // both are found.
    const int i = positionOf(Ctx.Materials, MaterialOfRow(A));
    const int j = positionOf(Ctx.Materials, MaterialOfRow(B));
    if (i >= 0 && j >= 0)
        Ctx.Materials.Exchange(i, j);
}

void TEditFrm::MatUpBtnClick()
{
    // MatDnBtn moves the row down; any other sender moves it up.
    MoveMaterialRow(sender() == MatDnBtn);
}

void TEditFrm::MoveMaterialRow(bool Down)
{
    guarded(this, [&] {
        if (Editing)
            return;
        const int r = MatListbox->currentRow();
        const int n = MatListbox->count();
        // Up needs r > 0, and Down needs r within 0..n-2. Example: with 5 rows and r = 4, Down
        // returns without a change.
        if (Down ? !(r >= 0 && r < n - 1) : !(r > 0))
            return;
        const int target = Down ? r + 1 : r - 1;
        // The stored list is swapped and renumbered before the row moves, so the list and the
        // store keep the same order.
        SwapMaterials(r, target);
        RenumberMaterials();
        {
            const QSignalBlocker blocker(MatListbox);
            QListWidgetItem *row = MatListbox->takeItem(r);
            MatListbox->insertItem(target, row);
        }
        SelectMaterialRow(target);
        Modified = true;
        MatListboxClick();
    });
}
