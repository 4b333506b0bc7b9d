// The editor window's material commands: new and edit material, delete material (menu
// and Delete key), move the ticked materials to another group, sort groups and
// materials, and the Up and Down buttons of the "Materials" panel.

#include "materialcommands.h"

#include "commandaction.h"
#include "configuration.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "errorguard.h"
#include "material.h"
#include "movefrm.h"
#include "nameorder.h"
#include "newmatfrm.h"
#include "prompter.h"
#include "recordbrowser.h"
#include "showntext.h"

#include <QAction>
#include <QPushButton>

namespace {

// The position of material in materials: its ListIndex when that holds, else a search.
int positionOf(const TMaterialList &materials, const TXMaterial *material)
{
    // A null material has no position; the -1 matches the position >= 0 tests of the callers.
    if (!material)
        return -1;
    // ListIndex is used only when it lies inside the list and the entry there holds this very
    // material, e.g. hint 3 in a list of 5 whose entry 3 is material. Any other hint falls back to
    // the search.
    const int hint = material->ListIndex;
    if (hint >= 0 && hint < materials.Count() && materials.Objects(hint) == material)
        return hint;
    return materials.IndexOfObject(material);
}

} // namespace

MaterialCommands::MaterialCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser,
                                   QWidget *owner)
    : EditorFeature(QStringLiteral("MaterialCommands"), context, shell, browser, owner)
{
    NewMat1 = makeCommand(this, QStringLiteral("Material"), QStringLiteral("NewMat1"),
                          QStringLiteral("Create a new material."));
    Material1 = makeCommand(this, QStringLiteral("Material.. "), QStringLiteral("Material1"),
                            QStringLiteral("Edit the optional fields in the current material."));
    Deletematerial1 = makeCommand(this, QStringLiteral("Delete material"), QStringLiteral("Deletematerial1"));
    Moveselected1 = makeCommand(this, QStringLiteral("Move selected materials.."), QStringLiteral("Moveselected1"));
    groups2 = makeCommand(this, QStringLiteral("groups"), QStringLiteral("groups2"));
    materials1 = makeCommand(this, QStringLiteral("materials"), QStringLiteral("materials1"));
    connect(NewMat1, &QAction::triggered, this, &MaterialCommands::NewMat1Click);
    connect(Material1, &QAction::triggered, this, &MaterialCommands::Material1Click);
    connect(Deletematerial1, &QAction::triggered, this, &MaterialCommands::Deletematerial1Click);
    connect(Moveselected1, &QAction::triggered, this, &MaterialCommands::Moveselected1Click);
    connect(groups2, &QAction::triggered, this, &MaterialCommands::groups2Click);
    connect(materials1, &QAction::triggered, this, &MaterialCommands::materials1Click);

    MatUpBtn = makePanelButton(QStringLiteral("Up"), QStringLiteral("MatUpBtn"),
                               QStringLiteral("Move selected item up"), owner);
    MatDnBtn = makePanelButton(QStringLiteral("Down"), QStringLiteral("MatDnBtn"),
                               QStringLiteral("Move selected item down"), owner);
    connect(MatUpBtn, &QPushButton::clicked, this, &MaterialCommands::MatUpBtnClick);
    // Both buttons go to the same slot, which tells them apart by sender(), so this Down
    // connection to MatUpBtnClick is what makes Down work.
    connect(MatDnBtn, &QPushButton::clicked, this, &MaterialCommands::MatUpBtnClick);
}

QList<QAction *> MaterialCommands::editItems() const
{
    return {Material1, Deletematerial1, Moveselected1};
}

QList<QAction *> MaterialCommands::newItems() const
{
    return {NewMat1};
}

QList<QAction *> MaterialCommands::sortItems() const
{
    return {groups2, materials1};
}

QList<QPushButton *> MaterialCommands::panelButtons() const
{
    return {MatUpBtn, MatDnBtn};
}

void MaterialCommands::enableEditItems()
{
    // Material1 needs only GroupCommandsAllowed, and Delete also needs a selected material row.
    // Move needs a group row past row 0, at least one ticked material and no edit in progress.
    const bool group = m_browser.GroupCommandsAllowed();
    Material1->setEnabled(group);
    Deletematerial1->setEnabled(group && m_browser.currentMaterialRow() >= 0);
    Moveselected1->setEnabled(m_browser.currentGroupRow() > 0 && m_browser.AnyChecked() && !m_shell.isEditing());
}

void MaterialCommands::enableNewItems()
{
    // New is off with no configuration, during an edit, or when no group exists to put a material
    // in. NewMat1Click repeats these checks.
    NewMat1->setEnabled(Ctx.Config != nullptr && !m_shell.isEditing() && Ctx.Config->GroupCount() > 0);
}

void MaterialCommands::updateButtons()
{
    const bool e = m_shell.isEditing();
    const int n = m_browser.materialRowCount();
    const int m = m_browser.currentMaterialRow();
    // With n rows and selected row m, Up needs m > 0 and Down needs m < n - 1. For n = 3 and m = 2
    // only Up is on, and with no selection (m = -1) both are off.
    MatUpBtn->setEnabled(!e && m > 0);
    MatDnBtn->setEnabled(!e && m >= 0 && m < n - 1);
}

void MaterialCommands::NewMat1Click()
{
    guarded(m_owner, [&] {
        if (!Ctx.Config || m_shell.isEditing() || Ctx.Config->GroupCount() == 0)
            return;
        TNewMatFrm dialog(*Ctx.Config, true, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The dialog stays alive until the lambda ends because CreateMaterial reads its group and
        // fields; here it is only hidden.
        dialog.hide();
        CreateMaterial(dialog);
        m_shell.setModified(true);
    });
}

void MaterialCommands::CreateMaterial(const TNewMatFrm &Dialog)
{
    // SelectedGroupID is -1 when no group row is selected in the dialog, and then nothing is
    // created.
    const qint32 groupID = Dialog.SelectedGroupID();
    if (groupID == -1)
        return;
    auto created = makeNewMaterial(Dialog.Fields(), groupID, Ctx.Materials.Count());
    // The raw pointer is taken before ownership of the new material moves into Materials.
    TXMaterial *material = created.get();
    Ctx.Materials.Add(std::move(created));

    // The shown group decides how the list follows. With -1 nothing is listed; with the new
    // material's own group or ID 0 the row is appended; with any other group the new material's
    // group is shown instead.
    const int shown = m_browser.SelectedGroupID();
    if (shown == -1)
        return; // stored, not listed
    if (shown == groupID || shown == 0)
        m_browser.appendMaterialRow(material);
    else
        m_browser.showGroup(groupID);
    // In both listed cases the last row is selected and MatListboxClick is run for it.
    m_browser.SelectMaterialRow(m_browser.materialRowCount() - 1);
    m_browser.MatListboxClick();
}

void MaterialCommands::Material1Click()
{
    guarded(m_owner, [&] {
        if (!m_browser.GroupCommandsAllowed() || !Ctx.Config)
            return;
        TXMaterial *material = m_browser.SelectedMaterial();
        if (!material)
            return;
        TNewMatFrm dialog(*Ctx.Config, false, m_owner);
        dialog.setWindowTitle(ShownText::caption(QStringLiteral("Edit material - ") + material->Name));
        dialog.EditMaterial(*material);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        UpdateMaterialFields(*material, dialog);
        m_shell.setModified(true);
    });
}

void MaterialCommands::UpdateMaterialFields(TXMaterial &Material, const TNewMatFrm &Dialog)
{
    const NewMaterialFields fields = Dialog.Fields();
    Material.Name = fields.Name;
    Material.Field1Value = fields.Field1Value;
    Material.Field1Name = fields.Field1Name;
    Material.Field2Value = fields.Field2Value;
    Material.Field2Name = fields.Field2Name;
    // The row is renamed and the entry in Materials gets the new name as its string, keeping both
    // equal to Name. A material not found in Materials has only its row renamed.
    m_browser.renameMaterialRow(&Material);
    const int position = positionOf(Ctx.Materials, &Material);
    if (position >= 0)
        Ctx.Materials.SetString(position, Material.Name);
    m_browser.MatListboxClick();
}

void MaterialCommands::Deletematerial1Click()
{
    guarded(m_owner, [&] {
        if (m_shell.isEditing())
            return;
        // r is kept because, after the delete, it chooses the row to select next.
        int r = m_browser.currentMaterialRow();
        TXMaterial *material = m_browser.MaterialOfRow(r);
        if (!material)
            return;
        if (!Prompter::confirm(m_owner, QStringLiteral("Delete ") + material->Name + QStringLiteral("?"),
                               Prompter::Yes | Prompter::No))
            return;
        // The row goes before the material it points at.
        m_browser.removeMaterialRow(r);
        const int position = positionOf(Ctx.Materials, material);
        // Materials took the material by move in CreateMaterial, so material is not used after
        // this Delete, and RenumberMaterials renumbers what remains.
        if (position >= 0)
            Ctx.Materials.Delete(position);
        RenumberMaterials();
        const int n = m_browser.materialRowCount();
        // The same row index is selected again, clamped to the new last row: deleting row 3 of 4
        // leaves n = 3, so row 2 is selected.
        if (r >= n)
            r = n - 1;
        if (n > 0) {
            m_browser.SelectMaterialRow(r);
            m_browser.MatListboxClick();
        } else {
            // With no rows left the selection is cleared and an empty record is shown for the
            // selected group, where a -1 ID becomes 0 through qMax.
            m_browser.SelectMaterialRow(-1);
            m_browser.ShowEmptyRecord(qMax(0, m_browser.SelectedGroupID()));
            m_shell.UpdateButtons();
        }
        m_shell.setModified(true);
    });
}

void MaterialCommands::MatListboxKeyDown()
{
    // The key acts only with a material row selected, and Deletematerial1Click still asks before
    // deleting.
    if (m_browser.currentMaterialRow() >= 0)
        Deletematerial1Click();
}

void MaterialCommands::Moveselected1Click()
{
    guarded(m_owner, [&] {
        if (m_shell.isEditing() || !Ctx.Config || m_browser.currentGroupRow() <= 0 || !m_browser.AnyChecked())
            return;
        // The shown group is the source. The dialog starts with it as DestGroup, so Apply stays
        // off until another group is chosen.
        const int source = m_browser.SelectedGroupID();
        TMoveFrm dialog(*Ctx.Config, source, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // ItemIndex is the move type, taken from the id of the checked radio button.
        MoveSelected(dialog.ItemIndex(), source, dialog.DestGroup);
    });
}

void MaterialCommands::MoveSelected(int Type, int Source, int Dest)
{
    // Any other type leaves everything unchanged, without showing the group or marking the
    // document modified.
    if (Type == TMoveFrm::DropExtras)
        MoveSelectedDropping(Source, Dest);
    else if (Type == TMoveFrm::AddMissing)
        MoveSelectedExtending(Source, Dest);
    else
        return;
    m_browser.showGroup(Dest);
    m_shell.setModified(true);
}

void MaterialCommands::MoveSelectedDropping(int Source, int Dest)
{
    Q_UNUSED(Source);
    // An unknown Dest ID leaves every material where it is.
    const TMatGroup *group = Ctx.Config ? Ctx.Config->FindGroup(Dest) : nullptr;
    if (!group)
        return;
    for (TXMaterial *material : m_browser.checkedMaterials())
        material->MoveToGroupDropExtras(*group);
}

void MaterialCommands::MoveSelectedExtending(int Source, int Dest)
{
    Q_UNUSED(Source);
    TMatGroup *group = Ctx.Config ? Ctx.Config->FindGroup(Dest) : nullptr;
    if (!group)
        return;
    for (TXMaterial *material : m_browser.checkedMaterials())
        material->MoveToGroupAddMissing(*group);
}

void MaterialCommands::SortGroups()
{
    if (Ctx.Config)
        NameOrder::sortGroups(*Ctx.Config);
}

void MaterialCommands::SortMaterials()
{
    NameOrder::sortMaterials(Ctx.Materials);
}

void MaterialCommands::RenumberMaterials()
{
    NameOrder::renumberMaterials(Ctx.Materials);
}

void MaterialCommands::groups2Click()
{
    guarded(m_owner, [&] {
        if (!Ctx.Config)
            return; // nothing loaded, nothing to sort
        // The selected ID is saved before the refill so the same group can be selected again
        // afterwards.
        const int id = m_browser.SelectedGroupID();
        const bool hadRow = id != -1;
        SortGroups();
        m_browser.refillGroupList();
        if (hadRow && id == 0) {
            m_browser.selectGroupRow(0);
        } else if (hadRow) {
            // Group rows sit one past their index in Config, row 0 being the ID 0 row, so a group
            // at index 2 is row 3. A row of 0, or one past the list, is not selected.
            const int row = Ctx.Config->IndexOfGroup(id) + 1;
            if (row > 0 && row < m_browser.groupRowCount())
                m_browser.selectGroupRow(row);
        }
        m_shell.setModified(true);
        m_shell.UpdateButtons();
    });
}

void MaterialCommands::materials1Click()
{
    guarded(m_owner, [&] {
        if (m_shell.isEditing() || !Ctx.Config)
            return;
        // Sorting reorders Materials, so RenumberMaterials runs next and relistMaterials rebuilds
        // the rows in the new order.
        SortMaterials();
        RenumberMaterials();
        m_browser.relistMaterials();
        m_shell.setModified(true);
    });
}

void MaterialCommands::SwapMaterials(int A, int B)
{
    // Rows map to materials and then to positions in Materials. A row without a material, or a
    // material not in the list, leaves the order unchanged.
    const int i = positionOf(Ctx.Materials, m_browser.MaterialOfRow(A));
    const int j = positionOf(Ctx.Materials, m_browser.MaterialOfRow(B));
    if (i >= 0 && j >= 0)
        Ctx.Materials.Exchange(i, j);
}

void MaterialCommands::MatUpBtnClick()
{
    MoveMaterialRow(sender() == MatDnBtn);
}

void MaterialCommands::MoveMaterialRow(bool Down)
{
    guarded(m_owner, [&] {
        if (m_shell.isEditing())
            return;
        const int r = m_browser.currentMaterialRow();
        const int n = m_browser.materialRowCount();
        // These are the same limits as in updateButtons: Up needs r > 0 and Down needs r < n - 1.
        if (Down ? !(r >= 0 && r < n - 1) : !(r > 0))
            return;
        const int target = Down ? r + 1 : r - 1;
        // The swap reads rows r and target through MaterialOfRow, so it must run before
        // moveMaterialRow changes what those rows hold. Renumbering then follows the new order.
        SwapMaterials(r, target);
        RenumberMaterials();
        m_browser.moveMaterialRow(r, target);
        m_browser.SelectMaterialRow(target);
        m_shell.setModified(true);
        m_browser.MatListboxClick();
    });
}
