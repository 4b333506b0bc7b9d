#pragma once

#include <QList>
#include <QString>

class TXMaterial;

// What the record panes offer the editor's commands: the group and material lists, the
// material on show and its grids. The commands change the database through the context
// and tell the panes what to show; they never reach the panes' widgets.
class RecordBrowser
{
public:
    virtual ~RecordBrowser() = default;

    // The group list: "All materials" (ID 0) in row 0, then one row per group.
    // The ID of the selected group row; -1 when none is selected.
    virtual int SelectedGroupID() const = 0;
    virtual QString selectedGroupName() const = 0;
    virtual int currentGroupRow() const = 0;
    virtual int groupRowCount() const = 0;
    // The group condition of the Edit menu: a group row is selected and no record is
    // being edited.
    virtual bool GroupCommandsAllowed() const = 0;
    // Selects group row Row without running MatGroupListboxClick.
    virtual void selectGroupRow(int Row) = 0;
    // A row for a new group, at the end of the list.
    virtual void appendGroupRow(int GroupID, const QString &Name) = 0;
    // The first group row whose ID is GroupID shows Name.
    virtual void RenameGroupItem(int GroupID, const QString &Name) = 0;
    // Moves group row From to To, which becomes the selected row.
    virtual void moveGroupRow(int From, int To) = 0;
    // The rows follow the configuration's groups anew; no row is selected.
    virtual void refillGroupList() = 0;
    // A group row was chosen: lists its materials and shows the first; then the buttons.
    virtual void MatGroupListboxClick() = 0;
    // Selects the row of group GroupID and lists it anew.
    virtual void showGroup(int GroupID) = 0;
    // Lists the selected group's materials anew.
    virtual void relistMaterials() = 0;

    // The material list of the selected group; rows can be ticked.
    virtual TXMaterial *MaterialOfRow(int Row) const = 0;
    virtual TXMaterial *SelectedMaterial() const = 0;
    virtual int currentMaterialRow() const = 0;
    virtual int materialRowCount() const = 0;
    // Makes Row the selected material row without running MatListboxClick.
    virtual void SelectMaterialRow(int Row) = 0;
    // A material row was chosen: the copy of the record is taken and the material shown.
    virtual void MatListboxClick() = 0;
    virtual void appendMaterialRow(TXMaterial *Material) = 0;
    // The row of Material shows its name.
    virtual void renameMaterialRow(const TXMaterial *Material) = 0;
    virtual void removeMaterialRow(int Row) = 0;
    // Moves material row From to To.
    virtual void moveMaterialRow(int From, int To) = 0;
    // Empties the list (the rows point at the materials: they go first).
    virtual void clearMaterialRows() = 0;
    virtual QList<TXMaterial *> checkedMaterials() const = 0;
    virtual bool AnyChecked() const = 0;

    // The record on show.
    virtual void ShowRecord(int Index) = 0;
    virtual void ShowSizes(int Index) = 0;
    virtual void ShowEmptyRecord(int GroupID) = 0;
    virtual void FillPropsList(int GroupID) = 0;
    virtual void FillSizeList(int GroupID) = 0;
    // The group whose definitions the side lists show; -1: refilled at the next display.
    virtual int shownGroup() const = 0;
    virtual void forgetShownGroup() = 0;
    // A definition was deleted: the material on show and the side lists follow.
    virtual void showDefinitionsAnew() = 0;
    virtual void SetSizeGridHeaders() = 0;
    // The ID of the selected row of the "Sizes" list; -1 when none is selected.
    virtual int selectedSizeID() const = 0;
    // The size grid row of size SizeID of the material on show; -1 when it has none.
    virtual int sizeGridRow(int SizeID) const = 0;
    virtual void setCostCellText(int Row, const QString &Text) = 0;
    // The copy of the record being edited, taken when it was chosen.
    virtual TXMaterial *editBackup() = 0;
    // The lists and the first record of the database just loaded into the context.
    virtual void showLoadedDatabase() = 0;
};
