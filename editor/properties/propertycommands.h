#pragma once

#include "editorfeature.h"

#include <QList>

class QAction;
class QWidget;
class TNewPropFrm;
class TNewSizeFrm;

// The commands on property and size definitions: New > "Property" and "Size" (the two
// wizards), Edit > "All properties.." and "All sizes.." (the editing dialogs on a working
// copy) and Edit > "Delete property" and "Delete size".
class PropertyCommands : public EditorFeature
{
    Q_OBJECT
public:
    PropertyCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner);

    // What the window places: the items of the Edit menu (Properties1, Sizes1,
    // Deleteproperty1, Deletesize1) and of the New menu (NewProp1, NewSize1).
    QList<QAction *> editItems() const;
    QList<QAction *> newItems() const;
    // The Edit and New items follow the database and the selection each time their menu
    // opens.
    void enableEditItems();
    void enableNewItems();

    // New definitions need a loaded database with a group and no record being edited.
    bool NewDefinitionAllowed() const;
    // Adds the wizard's property to Config and links it to the ticked groups.
    void CreateProperty(const TNewPropFrm &Dialog);
    // Hands the wizard's new sizes to Config and links them to the ticked groups.
    void CreateSizes(TNewSizeFrm &Dialog);
    // With a material selected, its group's properties (sizes) side list is filled anew.
    void RefreshPropsList();
    void RefreshSizeList();
    // Deletes the definition from Config, every group and every material of Materials.
    void DeleteProperty(qint32 ID);
    void DeleteSize(qint32 ID);

public slots:
    void NewProp1Click();
    void NewSize1Click();
    void Properties1Click();
    void Sizes1Click();
    void Deleteproperty1Click();
    void Deletesize1Click();

private:
    // The delete dialog in Mode 1 (property) or 2 (size), then the deletion.
    void deleteDefinition(int Mode);

    QAction *NewProp1 = nullptr;        // "Property"
    QAction *NewSize1 = nullptr;        // "Size"
    QAction *Properties1 = nullptr;     // "All properties.."
    QAction *Sizes1 = nullptr;          // "All sizes.."
    QAction *Deleteproperty1 = nullptr; // "Delete property"
    QAction *Deletesize1 = nullptr;     // "Delete size"
};
