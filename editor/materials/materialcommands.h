#pragma once

#include "editorfeature.h"

#include <QList>

class QAction;
class QPushButton;
class QWidget;
class TNewMatFrm;
class TXMaterial;

// The material commands: New > "Material", Edit > "Material.. ", "Delete material" (and
// the Delete key of the material list) and "Move selected materials..", Data > "Sort  A-Z"
// for groups and materials, and the Up and Down buttons of the "Materials" panel.
class MaterialCommands : public EditorFeature
{
    Q_OBJECT
public:
    MaterialCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner);

    // What the window places: the items of the Edit menu (Material1, Deletematerial1,
    // Moveselected1), of the New menu (NewMat1) and of Data > "Sort  A-Z" (groups2,
    // materials1), and the panel's buttons (MatUpBtn, MatDnBtn).
    QList<QAction *> editItems() const;
    QList<QAction *> newItems() const;
    QList<QAction *> sortItems() const;
    QList<QPushButton *> panelButtons() const;
    // The Edit and New items follow the selection each time their menu opens.
    void enableEditItems();
    void enableNewItems();
    // The panel's buttons follow the selected material row and the edit state.
    void updateButtons();

    // Creates the material that Dialog describes, stores it and shows it.
    void CreateMaterial(const TNewMatFrm &Dialog);
    // Name and fields from Dialog into Material, whose row and entry follow the name.
    void UpdateMaterialFields(TXMaterial &Material, const TNewMatFrm &Dialog);
    void RenumberMaterials();
    // The materials of material rows A and B exchange their places in Materials.
    void SwapMaterials(int A, int B);
    void SortMaterials();
    void SortGroups();
    // Move every ticked listed material to group Dest (Source is not used).
    void MoveSelectedDropping(int Source, int Dest);
    void MoveSelectedExtending(int Source, int Dest);
    // The move of the given type (the move dialog's MoveType), then the destination group
    // is shown.
    void MoveSelected(int Type, int Source, int Dest);
    // Moves the selected material one row up or down, with its place in Materials.
    void MoveMaterialRow(bool Down);

public slots:
    void NewMat1Click();
    void Material1Click();
    void Deletematerial1Click();
    // The Delete key in MatListbox.
    void MatListboxKeyDown();
    void Moveselected1Click();
    void groups2Click();
    void materials1Click();
    // MatUpBtn and MatDnBtn, told apart by the sender.
    void MatUpBtnClick();

private:
    QAction *NewMat1 = nullptr;         // "Material"
    QAction *Material1 = nullptr;       // "Material.. "
    QAction *Deletematerial1 = nullptr; // "Delete material"
    QAction *Moveselected1 = nullptr;   // "Move selected materials.."
    QAction *groups2 = nullptr;
    QAction *materials1 = nullptr;
    QPushButton *MatUpBtn = nullptr; // "Up"
    QPushButton *MatDnBtn = nullptr; // "Down"
};
