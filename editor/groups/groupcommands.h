#pragma once

#include "editorfeature.h"
#include "records.h"

#include <QList>

class QAction;
class QPushButton;
class QWidget;
class TGrpDeleteFrm;

// The group commands: Edit > "Group properties..", "Group sizes.." and "Delete group",
// New > "Group", and the Up and Down buttons of the "Groups" panel.
class GroupCommands : public EditorFeature
{
    Q_OBJECT
public:
    GroupCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner);

    // What the window places: the items of the Edit menu (EditGrpProps, EditGrpSizes,
    // Groups1) and of the New menu (NewGroup), and the panel's buttons (GpUpBtn, GpDnBtn).
    QList<QAction *> editItems() const;
    QList<QAction *> newItems() const;
    QList<QPushButton *> panelButtons() const;
    // The Edit and New items follow the group condition each time their menu opens.
    void enableEditItems();
    void enableNewItems();
    // The panel's buttons follow the selected group row and the edit state.
    void updateButtons();

    // Rebuild the property values (sizes) of the group's materials after its list changed.
    void ApplyGroupProps(int GroupID, int Changes, const TIntegerArray &IDs);
    void ApplyGroupSizes(int GroupID, int Changes, const TIntegerArray &IDs);
    // Deletes the group chosen in Dialog with its materials.
    void DeleteGroup(const TGrpDeleteFrm &Dialog);
    // Moves the selected group one row up or down, with its place in the configuration.
    void MoveGroupRow(bool Down);

public slots:
    void EditGrpPropsClick();
    void EditGrpSizesClick();
    void NewGroupClick();
    void Groups1Click();
    // GpUpBtn and GpDnBtn, told apart by the sender.
    void GpUpBtnClick();

private:
    // Runs the group dialog in Mode 1 (properties) or 2 (sizes).
    void editGroup(int Mode);

    QAction *EditGrpProps = nullptr; // "Group properties.."
    QAction *EditGrpSizes = nullptr; // "Group sizes.."
    QAction *Groups1 = nullptr;      // "Delete group"
    QAction *NewGroup = nullptr;     // "Group"
    QPushButton *GpUpBtn = nullptr;
    QPushButton *GpDnBtn = nullptr;
};
