/*
 * Exposes the editor window to tests as one object. TestEditor derives from TEditFrm, and its
 * constructor fills public pointers to the window's components, features and frame parts once, so
 * tests reach widgets such as w.MatListbox without searching. The state members are references
 * into TEditFrm and PageTools, so reading or assigning w.Modified or w.Editing works on the
 * window's own flags. The handler methods forward each call to the feature that owns it, letting a
 * test call w.Save1Click() or w.LoadNewDatabase() without knowing which feature holds that code.
 * The features must stay declared before the state, because two state references are bound through
 * pages.
 */
#pragma once

#include "databasecommands.h"
#include "editfrm.h"
#include "groupcommands.h"
#include "materialcommands.h"
#include "materiallistview.h"
#include "moneycommands.h"
#include "pageeditor.h"
#include "pagetools.h"
#include "passwordcommands.h"
#include "propertycommands.h"
#include "recordpanes.h"

#include <QString>

// Forward declarations are enough here because the header holds only pointers to these classes;
// testeditor.cpp includes their headers for the lookups.
class HelpRouter;
class PageViewer;
class QAction;
class QCheckBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolBar;
class RichTextTools;
class SpellChecker;
class SpellHighlighter;
class TextAttributeControls;

// The editor window as a test drives it: its components found by their object names, its
// features by their classes, the document state of the window, and the handlers of every
// feature under their own names.
class TestEditor : public TEditFrm
{
public:
    // Fails the whole test program at once if any named part or feature is missing.
    TestEditor();

    // The features.
    RecordPanes *records;
    // The database file commands; the current file and current alias are asked of this object each
    // time rather than kept here.
    DatabaseCommands *files;
    GroupCommands *groups;
    MaterialCommands *materials;
    PropertyCommands *properties;
    MoneyCommands *money;
    PageTools *pages;
    PasswordCommands *password;

    // The state the window keeps.
    EditorContext &Ctx;
    // Tests set these flags directly, for example Modified = true to have an unsaved change
    // without editing a record, or Editing = true to put the window into editing mode for the menu
    // checks.
    bool &Editing;
    bool &Modified;
    bool &Unlocked;
    // Bound through pages, so pages has to be initialised first; this is why the features are
    // declared above.
    QString &LastPictureDir;
    bool &EditorMouseDown;
    // Asks DatabaseCommands each time, so it reflects a load, Save As or setCurrentFile done just
    // before.
    QString currentFile() const { return files->currentFile(); }
    void setCurrentFile(const QString &path) { files->setCurrentFile(path); }
    // An alias index into the alias manager; the tests expect -1 once the current file belongs to
    // no alias.
    int currentAlias() const { return files->currentAlias(); }
    // Forwarded to PasswordCommands.
    bool passwordRequired() const { return password->PasswordRequired(); }
    // Whatever spell check dialog PageTools reports as running at the moment of the call.
    SpellCheckDialog *spellCheck() const { return pages->runningSpellCheck(); }

    // The frame.
    QMenuBar *MenuTB;
    // Submenus such as File1, Databases1 and Alias1; tests emit their aboutToShow signal to run
    // the code that enables items, without opening the menu.
    QMenu *File1, *Databases1, *Edit1, *New2, *Data1, *SortAZ1, *Alias1, *Password1;
    QAction *Contents1, *SearchforHelpOn1, *Tutorial1;
    QToolBar *MainTB;
    QDockWidget *PropsDP, *SizeDP;
    QTabWidget *MainPC;
    QWidget *PropsTab, *SizeTab, *InfoTab;
    QLabel *HintLabel;
    HelpRouter *HelpRouter1;
    SpellChecker *WPAddSpell;

    // The commands and components of the features.
    QAction *Open1, *Save1, *SaveAs1, *Savecopyas1, *Exportselected1, *Databasealiases1;
    QAction *OpenFileBtn, *SaveFileBtn, *EditBtn, *PostBtn, *CancelBtn;
    QAction *Changepassword1, *Usepassword1, *Checkall1, *Uncheckall1;
    QAction *EditGrpProps, *EditGrpSizes, *Groups1, *Properties1, *Sizes1, *Deleteproperty1, *Deletesize1;
    QAction *Material1, *Deletematerial1, *Moveselected1, *NewGroup, *NewMat1, *NewProp1, *NewSize1;
    QAction *groups2, *materials1, *Setcurrencyunits1, *Convertcosts1;
    QListWidget *MatGroupListbox, *PropsListbox, *SizeListbox;
    // Declared as MaterialListView, not QListWidget: the tests use its text(i) and
    // setCheckState(i) to read and tick materials by row.
    MaterialListView *MatListbox;
    QPushButton *GpUpBtn, *GpDnBtn, *MatUpBtn, *MatDnBtn, *AddPropBtn, *RemovePropBtn, *AddSizeBtn,
        *RemoveSizeBtn, *AutoCostBtn;
    QCheckBox *AvailableChk;
    QTableWidget *PropGrid, *SizeGrid;
    PageViewer *viewer;
    PageEditor *RTEditor;
    QLabel *StatusLabel, *InfoLabel, *MatLabel;
    QToolBar *EditorTB;
    RichTextTools *RTEditorTools;
    TextAttributeControls *RTEditorAttributes;
    QSpinBox *FontSizeSE;
    QAction *ColorBtn;
    QMenu *TBXColorPalette;
    QAction *SpTBXItem4, *SpTBXItem5, *SpTBXItem8, *SpTBXItem9, *SpTBXItem10;
    SpellHighlighter *LiveSpelling;

    // Files.
    void Open1Click() { files->Open1Click(); }
    // Forwarded directly, with no dialog of its own; any file dialog or message it shows goes
    // through the fakes the test has installed.
    void Save1Click() { files->Save1Click(); }
    void SaveAs1Click() { files->SaveAs1Click(); }
    void Savecopyas1Click() { files->Savecopyas1Click(); }
    void Exportselected1Click() { files->Exportselected1Click(); }
    void Databasealiases1Click() { files->Databasealiases1Click(); }
    // Item is one of the actions in the Databases1 menu; tests pass Databases1->actions().at(i) to
    // load the alias shown at row i.
    void LoadNewDatabase(QAction *Item) { files->LoadNewDatabase(Item); }
    void SaveDatabase(const QString &Path) { files->SaveDatabase(Path); }
    // Records.
    TXMaterial *SelectedMaterial() const { return records->SelectedMaterial(); }
    // Forwarded to RecordPanes.
    bool AnyChecked() const { return records->AnyChecked(); }
    void ShowRecord(int Index) { records->ShowRecord(Index); }
    void FillPropsList(int GroupID) { records->FillPropsList(GroupID); }
    void CyclePropValue(int Row) { records->CyclePropValue(Row); }
    void PropGridMouseDown(Qt::MouseButton Button, int Row, int Column)
    {
        // Lets a test simulate a mouse press on a property grid cell without sending a real mouse
        // event.
        records->PropGridMouseDown(Button, Row, Column);
    }
    void CommitCellEdits() { records->CommitCellEdits(); }
    void DoEditButtonState(QObject *Sender) { records->DoEditButtonState(Sender); }
    const QByteArray *viewerImageRequest(QObject *Sender, const QString &Src)
    {
        // Returns the pointer given by RecordPanes unchanged.
        return records->viewerImageRequest(Sender, Src);
    }
    // Groups.
    void EditGrpPropsClick() { groups->EditGrpPropsClick(); }
    // Forwarded to GroupCommands.
    void EditGrpSizesClick() { groups->EditGrpSizesClick(); }
    void NewGroupClick() { groups->NewGroupClick(); }
    void Groups1Click() { groups->Groups1Click(); }
    // Down chooses the direction in which the selected group row moves.
    void MoveGroupRow(bool Down) { groups->MoveGroupRow(Down); }
    // Materials.
    void NewMat1Click() { materials->NewMat1Click(); }
    // Forwarded to MaterialCommands.
    void Material1Click() { materials->Material1Click(); }
    void Deletematerial1Click() { materials->Deletematerial1Click(); }
    void Moveselected1Click() { materials->Moveselected1Click(); }
    void groups2Click() { materials->groups2Click(); }
    void materials1Click() { materials->materials1Click(); }
    // Properties and sizes.
    void NewProp1Click() { properties->NewProp1Click(); }
    // Forwarded to PropertyCommands.
    void NewSize1Click() { properties->NewSize1Click(); }
    void Properties1Click() { properties->Properties1Click(); }
    void Sizes1Click() { properties->Sizes1Click(); }
    void Deletesize1Click() { properties->Deletesize1Click(); }
    // Money.
    void Setcurrencyunits1Click() { money->Setcurrencyunits1Click(); }
    // Forwarded to MoneyCommands.
    void Convertcosts1Click() { money->Convertcosts1Click(); }
    // Page tools.
    void RTEditorMouseDown() { pages->RTEditorMouseDown(); }
    // Pairs with RTEditorMouseDown; PageTools keeps the EditorMouseDown flag that this class also
    // exposes by reference.
    void RTEditorMouseUp() { pages->RTEditorMouseUp(); }
};
