/*
 * Provides test doubles for the editor window and the record panes that the feature commands call.
 * Each double keeps the state it reports in public fields, which a test sets before a command runs
 * and reads back afterwards. Operations that would change what is shown append one text line to a
 * calls list instead, so a test can compare the exact sequence and arguments. Getters return the
 * fields as they stand. Row edits change the plain lists in place, and most of them leave no
 * record.
 */
#pragma once

#include "editorshell.h"
#include "recordbrowser.h"

#include <QList>
#include <QString>
#include <QStringList>

// The editor window as a feature sees it, with the document state in plain fields and a
// record of the calls that a feature makes.
class FakeShell : public EditorShell
{
public:
    bool editing = false;
    bool modified = false;
    EditorPane pane = EditorPane::Properties;
    // One line per SetCaption and UpdateButtons call, in call order; editing, modified and pane
    // change silently, so tests read those fields directly.
    QStringList calls;

    bool isEditing() const override { return editing; }
    void setEditing(bool on) override { editing = on; }
    bool isModified() const override { return modified; }
    void setModified(bool on) override { modified = on; }
    void SetCaption(const QString &FileName) override { calls << QStringLiteral("SetCaption ") + FileName; }
    void UpdateButtons() override { calls << QStringLiteral("UpdateButtons"); }
    EditorPane currentPane() const override { return pane; }
    void showPane(EditorPane shown) override { pane = shown; }
};

// The record panes as the commands see them: the group rows (ID, name) and the material
// rows in plain lists, and a record of the calls that change what is shown.
class FakeBrowser : public RecordBrowser
{
public:
    // One row of the group pane: its place in groups is the row index used by currentGroup and the
    // row methods, while id is the group's database ID.
    struct GroupRow
    {
        int id;
        QString name;
    };
    QList<GroupRow> groups;
    // Row index into groups; -1 means no row is selected, and SelectedGroupID then gives -1.
    int currentGroup = -1;
    // Rows of the material pane; the fake never deletes these pointers, so the materials must be
    // owned and kept alive elsewhere.
    QList<TXMaterial *> materials;
    // Reported as the checked materials, independent of materials, so a test can tick entries
    // without listing them.
    QList<TXMaterial *> ticked;
    // -1 means no row; SelectedMaterial then gives nullptr, because QList::value returns a default
    // value for an index out of range.
    int currentMaterial = -1;
    // The size ID that selectedSizeID reports as the size grid's selection.
    int sizeID = -1;
    // Group ID that shownGroup reports; forgetShownGroup puts it back to -1.
    int shown = -1;
    // Handed out by editBackup as is; the fake does not own it.
    TXMaterial *backup = nullptr;
    QStringList calls;

    int SelectedGroupID() const override;
    QString selectedGroupName() const override;
    int currentGroupRow() const override { return currentGroup; }
    int groupRowCount() const override { return int(groups.size()); }
    // Group commands need at least one row and a selection; row 0 counts as a selection.
    bool GroupCommandsAllowed() const override { return !groups.isEmpty() && currentGroup >= 0; }
    void selectGroupRow(int Row) override;
    void appendGroupRow(int GroupID, const QString &Name) override;
    void RenameGroupItem(int GroupID, const QString &Name) override;
    void moveGroupRow(int From, int To) override;
    void refillGroupList() override { calls << QStringLiteral("refillGroupList"); }
    void MatGroupListboxClick() override { calls << QStringLiteral("MatGroupListboxClick"); }
    void showGroup(int GroupID) override { calls << QStringLiteral("showGroup %1").arg(GroupID); }
    void relistMaterials() override { calls << QStringLiteral("relistMaterials"); }
    // QList::value turns a row out of range into nullptr instead of failing.
    TXMaterial *MaterialOfRow(int Row) const override { return materials.value(Row); }
    TXMaterial *SelectedMaterial() const override { return materials.value(currentMaterial); }
    int currentMaterialRow() const override { return currentMaterial; }
    int materialRowCount() const override { return int(materials.size()); }
    void SelectMaterialRow(int Row) override { currentMaterial = Row; }
    void MatListboxClick() override { calls << QStringLiteral("MatListboxClick"); }
    void appendMaterialRow(TXMaterial *Material) override { materials.append(Material); }
    // Rows hold no names of their own, so a rename changes neither the lists nor the record.
    void renameMaterialRow(const TXMaterial *) override {}
    void removeMaterialRow(int Row) override { materials.removeAt(Row); }
    void moveMaterialRow(int From, int To) override { materials.move(From, To); }
    void clearMaterialRows() override { materials.clear(); }
    QList<TXMaterial *> checkedMaterials() const override { return ticked; }
    bool AnyChecked() const override { return !ticked.isEmpty(); }
    void ShowRecord(int Index) override { calls << QStringLiteral("ShowRecord %1").arg(Index); }
    void ShowSizes(int Index) override { calls << QStringLiteral("ShowSizes %1").arg(Index); }
    void ShowEmptyRecord(int GroupID) override { calls << QStringLiteral("ShowEmptyRecord %1").arg(GroupID); }
    void FillPropsList(int GroupID) override { calls << QStringLiteral("FillPropsList %1").arg(GroupID); }
    void FillSizeList(int GroupID) override { calls << QStringLiteral("FillSizeList %1").arg(GroupID); }
    int shownGroup() const override { return shown; }
    void forgetShownGroup() override { shown = -1; }
    void showDefinitionsAnew() override { calls << QStringLiteral("showDefinitionsAnew"); }
    void SetSizeGridHeaders() override { calls << QStringLiteral("SetSizeGridHeaders"); }
    int selectedSizeID() const override { return sizeID; }
    // No size ID is ever found in the grid, so any lookup there gets -1.
    int sizeGridRow(int) const override { return -1; }
    void setCostCellText(int Row, const QString &Text) override
    {
        // Both the row and the text go into the record, so a test can check which cell got which
        // text.
        calls << QStringLiteral("setCostCellText %1 %2").arg(Row).arg(Text);
    }
    TXMaterial *editBackup() override { return backup; }
    void showLoadedDatabase() override { calls << QStringLiteral("showLoadedDatabase"); }
};
