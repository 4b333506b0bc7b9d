#pragma once

#include "editorcontext.h"
#include "ownedlist.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTextListFormat>

#include <memory>

class QAction;
class QCheckBox;
class QDockWidget;
class QPushButton;
class QTableWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QWidget;
class HelpRouter;
class SpellChecker;
class SpellCheckDialog;
class SpellHighlighter;
class LiveCorrection;
class RichTextTools;
class TextAttributeControls;
class QSpinBox;
class PageEditor;
class PageViewer;
class RecordGridDelegate;
class TConfiguration;
class TGrpDeleteFrm;
class TNewMatFrm;
class TNewPropFrm;
class TNewSizeFrm;
class TXMaterial;

// The editor's main window: the loaded database, its files and aliases, the password
// lock and help. The record panes (grids, information page) sit in the tabs of MainPC
// and in the side docks PropsDP and SizeDP.
class TEditFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TEditFrm(QWidget *parent = nullptr);
    ~TEditFrm() override;

    // The loaded database, aliases, folders and currency units.
    EditorContext Ctx;

    // Fields shared by the editor's commands.
    bool Editing = false;          // a record is being edited
    bool Modified = false;         // the database changed since it was loaded or saved
    bool Unlocked = false;         // the user may work; false closes without questions
    bool PasswordRequired = false; // the "use password" setting
    QString CurrentFile;           // full path of the database being edited
    int CurrentAlias = -1;         // index in AliasManager of the loaded file's alias, or -1
    std::unique_ptr<TXMaterial> Backup; // copy of the record being edited
    int EditIndex = -1;
    int ShownGroup = -1;  // group shown by the side lists; -1: refill at the next display
    int FilterGroup = -1; // group listed in MatListbox; -1: refill at the next choice
    QString LastPictureDir;
    bool EditorMouseDown = false;
    // The one buffer through which the page viewer gets its pictures; made on first use.
    std::unique_ptr<QByteArray> ImageStream;

    // Menus and their commands.
    QMenuBar *MenuTB = nullptr;
    QMenu *File1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *Savecopyas1 = nullptr;
    QAction *Exportselected1 = nullptr;
    QMenu *Databases1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Alias1 = nullptr;
    QAction *Databasealiases1 = nullptr;
    QMenu *Password1 = nullptr;
    QAction *Changepassword1 = nullptr;
    QAction *Usepassword1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Contents1 = nullptr;
    QAction *SearchforHelpOn1 = nullptr;
    QAction *Tutorial1 = nullptr;
    QAction *Contactus1 = nullptr;
    QAction *About1 = nullptr;

    // "&Edit" and "&New": Edit1Click and New2Click enable their items each time the menu
    // opens. The property and size items belong to the property and size commands.
    QMenu *Edit1 = nullptr;
    QAction *EditGrpProps = nullptr;    // "Group properties.."
    QAction *EditGrpSizes = nullptr;    // "Group sizes.."
    QAction *Groups1 = nullptr;         // "Delete group"
    QAction *Properties1 = nullptr;     // "All properties.."
    QAction *Sizes1 = nullptr;          // "All sizes.."
    QAction *Deleteproperty1 = nullptr; // "Delete property"
    QAction *Deletesize1 = nullptr;     // "Delete size"
    QAction *Material1 = nullptr;       // "Material.. "
    QAction *Deletematerial1 = nullptr; // "Delete material"
    QAction *Moveselected1 = nullptr;   // "Move selected materials.."
    QMenu *New2 = nullptr;
    QAction *NewGroup = nullptr; // "Group"
    QAction *NewMat1 = nullptr;  // "Material"
    QAction *NewProp1 = nullptr; // "Property"
    QAction *NewSize1 = nullptr; // "Size"
    // Data > "Sort  A-Z".
    QMenu *SortAZ1 = nullptr;
    QAction *groups2 = nullptr;
    QAction *materials1 = nullptr;
    // "Currency".
    QMenu *Currency1 = nullptr;
    QAction *Setcurrencyunits1 = nullptr;
    QAction *Convertcosts1 = nullptr;

    // Main toolbar.
    QToolBar *MainTB = nullptr;
    QAction *OpenFileBtn = nullptr;
    QAction *SaveFileBtn = nullptr;
    QAction *EditBtn = nullptr;   // "Edit"
    QAction *PostBtn = nullptr;   // "Update"
    QAction *CancelBtn = nullptr; // "Cancel"
    QLabel *StatusLabel = nullptr;

    // "Data" menu.
    QMenu *Data1 = nullptr;
    QAction *Checkall1 = nullptr;
    QAction *Uncheckall1 = nullptr;

    // Panels, lists and tabs.
    QDockWidget *GroupDP = nullptr;
    QListWidget *MatGroupListbox = nullptr; // rows carry the group ID (Qt::UserRole)
    QPushButton *GpUpBtn = nullptr;
    QPushButton *GpDnBtn = nullptr;
    QDockWidget *MaterialDP = nullptr;
    QListWidget *MatListbox = nullptr; // checkable rows carry their TXMaterial* (Qt::UserRole)
    QPushButton *MatUpBtn = nullptr;   // "Up"
    QPushButton *MatDnBtn = nullptr;   // "Down"
    QDockWidget *PropsDP = nullptr;
    QListWidget *PropsListbox = nullptr; // rows carry the property ID (Qt::UserRole)
    QPushButton *AddPropBtn = nullptr;
    QPushButton *RemovePropBtn = nullptr;
    QDockWidget *SizeDP = nullptr;
    QListWidget *SizeListbox = nullptr; // rows carry the size ID (Qt::UserRole)
    QPushButton *AddSizeBtn = nullptr;
    QPushButton *RemoveSizeBtn = nullptr;
    QPushButton *AutoCostBtn = nullptr; // "Cost"
    QTabWidget *MainPC = nullptr;
    QWidget *PropsTab = nullptr;
    QWidget *SizeTab = nullptr;
    QWidget *InfoTab = nullptr;

    // Record panes. Both grids keep row 0 and column 0 as fixed cells: row 0 holds the
    // headers, column 0 the IDs. In PropGrid, column 0 of an information row (name,
    // optional fields) is empty and holds in Qt::UserRole which text the row shows
    // (RowName, RowField1, RowField2); column 0 of a property row holds the index of its
    // entry in the material's Props.
    QCheckBox *AvailableChk = nullptr; // "Available in workshop"
    QTableWidget *PropGrid = nullptr;
    QTableWidget *SizeGrid = nullptr;
    PageViewer *viewer = nullptr;      // the page while browsing
    PageEditor *RTEditor = nullptr;    // the page while editing
    QToolBar *EditorTB = nullptr;      // the page editor's tools; shown on the page tab while editing
    enum InfoRow { RowName = 0, RowField1 = 1, RowField2 = 2 };

    // Status bar.
    QLabel *InfoLabel = nullptr;
    QLabel *MatLabel = nullptr;
    QLabel *HintLabel = nullptr;

    HelpRouter *HelpRouter1 = nullptr;
    SpellChecker *WPAddSpell = nullptr;

    // The page editor's tools (EditorTB, in order) and its spelling.
    RichTextTools *RTEditorTools = nullptr;         // picture selection, moving and resizing
    TextAttributeControls *RTEditorAttributes = nullptr; // size box and colour button
    QSpinBox *FontSizeSE = nullptr;                 // "Font size"
    QAction *ColorBtn = nullptr;                    // "Text colour", drops down TBXColorPalette
    QMenu *TBXColorPalette = nullptr;
    QAction *SpTBXItem9 = nullptr;                  // "Picture"
    QAction *SpTBXItem8 = nullptr;                  // "Bold"
    QAction *SpTBXItem7 = nullptr;                  // "Underlined"
    QAction *SpTBXItem6 = nullptr;                  // "Italic"
    QAction *SpTBXItem5 = nullptr;                  // "Bullets"
    QAction *SpTBXItem4 = nullptr;                  // "Numbers"
    QAction *SpTBXItem3 = nullptr;                  // "Cut"
    QAction *SpTBXItem2 = nullptr;                  // "Copy"
    QAction *SpTBXItem1 = nullptr;                  // "Paste"
    QAction *SpTBXItem10 = nullptr;                 // "Spell"
    SpellHighlighter *LiveSpelling = nullptr;       // live marking of misspelt words
    LiveCorrection *LiveCorrector = nullptr;        // live correction of common typing errors
    QPointer<SpellCheckDialog> SpellCheck;          // the spell check while it runs

    // The page editor's tools.
    void AddPicBtnClick();
    void RTEditorMouseDown();
    void RTEditorMouseUp();
    void RTEditorParagraphAttrChange();
    void FontSizeSEValueChanged();
    void TBXColorPaletteChange(const QColor &Color);
    void ColorBtnDrawItem();
    void SpellBtnClick();
    // Closes a spell check that is running (the window is about to close).
    void CloseSpellCheck();

    // Start-up and shutdown.
    void FormCreate();
    // Runs once, when the window is first shown.
    void FormShow();
    bool FormCloseQuery();
    // Before another database replaces the one in memory: asks whether to save unsaved
    // changes; false when the user cancels or the save fails.
    bool ConfirmDiscardChanges();
    // "<file> has changed." with Yes (save; false when the save fails), No and Cancel.
    bool AskToSaveChanges(const QString &when);
    void FormDestroy();
    void ReadSettings();
    void ReadCurrency();
    bool ReadUsePassword() const;
    void WriteUsePassword(bool Value);
    void FitToWorkArea();
    void AppHint(const QString &Hint);
    void SetCaption(const QString &FileName);
    void SetupHelp();
    void SetupSpelling();

    // Database files and aliases.
    void LoadDatabase(const QString &Path);
    void SaveDatabase(const QString &Path);
    void SaveSelected(const QString &Path);
    void FillGroupList();
    void BuildDatabasesMenu();
    void RebuildDatabasesMenu();
    void LoadNewDatabase(QAction *Item);
    // The index of the first alias whose file is Path, or -1.
    int AliasIndexOf(const QString &Path) const;

    // Record browsing.
    // The material of a MatListbox row (nullptr for none) and of the selected row.
    TXMaterial *MaterialOfRow(int Row) const;
    TXMaterial *SelectedMaterial() const;
    // Makes Row the selected material row without running MatListboxClick.
    void SelectMaterialRow(int Row);
    // A group row was chosen: lists its materials and shows the first; then the buttons.
    void MatGroupListboxClick();
    // The same without the buttons. Set FilterGroup to -1 first to refill the same group.
    void GroupChanged();
    // MatListbox := the materials of group GroupID, in master order.
    void FilterMaterials(int GroupID);
    void ShowCheckMarks();
    // A material row was chosen: Backup := its material, which is shown.
    void MatListboxClick();
    // A tick of MatListbox changed: the row's material takes it as its Selected flag.
    void MatListboxClickCheck(QListWidgetItem *Item);
    // Labels, check box, property grid, page and side lists of the material of row Index.
    void ShowRecord(int Index);
    // The size grid of the material of row Index.
    void ShowSizes(int Index);
    // What is shown for group G when it lists no material: its side lists, empty grids,
    // labels, check box and page.
    void ShowEmptyRecord(int GroupID);
    // The page into the viewer (and, while editing, the page editor).
    void ShowInfoPage(const QString &Page);
    void FillPropsList(int GroupID);
    void FillSizeList(int GroupID);
    // Repaints the side lists, whose marks follow the shown material.
    void RedrawSideLists();
    void ClearGroupList();
    void ClearPropsList();
    void ClearSizeList();
    // Empties MatListbox, then frees every material.
    void ClearMaterials();
    template <typename T>
    static void ClearList(TOwnedStringList<T> &List) { List.Clear(); }
    // The grids keep their header row and one empty data row.
    void ClearPropGrid();
    void ClearSizeGrid();
    void SetPropGridHeaders();
    void SetSizeGridHeaders();
    void UpdateButtons();
    void UpdatePropButtons();
    void UpdateSizeButtons();
    bool AnyChecked() const;
    void CheckAll();
    void UncheckAll();
    void Data1Click();
    void MainPCActiveTabChange();

    // Edit mode: Sender is EditBtn, PostBtn or CancelBtn.
    void DoEditButtonState(QObject *Sender);
    // Closes the open cell editors of both grids, keeping what was typed, and switches
    // in-place editing off.
    void CommitCellEdits();
    // The screen into the material of row R. False, with an information box and nothing
    // changed, when a text cannot be stored or a cost cannot be read.
    bool PostRecord(int R);
    void StoreInfoPage(TXMaterial &Material);
    void StoreSizeCosts(TXMaterial &Material);
    // The buffer holding the picture that Src names in the images folder, or nullptr.
    const QByteArray *viewerImageRequest(QObject *Sender, const QString &Src);

    // Property values and size costs (edit mode).
    void PropGridMouseDown(Qt::MouseButton Button, int Row, int Column);
    // Steps the property value of Row to its next level.
    void CyclePropValue(int Row);
    void PropGridMouseMove(int Row, int Column);
    // Browse mode: the information box. Edit mode: Text (the cell's text) into the material.
    void PropGridKeyPress(int Row, int Column, const QString &Text);
    void SizeGridSelectCell(int Col, int Row);
    // False when the key is dropped.
    bool SizeGridKeyPress(const QString &Key);
    // The current size row's cost cell (or Text, when given) into the material.
    void StoreCurrentCost(const QString *Text = nullptr);
    void AddPropBtnClick();
    void RemovePropBtnClick();
    void AddSizeBtnClick();
    void RemoveSizeBtnClick();
    void PropsListboxClick();
    void SizeListboxClick();

    // The full path of the file of alias AliasIndex.
    QString DatabasePath(int AliasIndex) const;

    // Groups. The "group condition" of the Edit menu: the group list has a selected row
    // and no record is being edited.
    bool GroupCommandsAllowed() const;
    // The ID of the selected group row; -1 when none is selected.
    int SelectedGroupID() const;
    // Rebuild the property values (sizes) of the group's materials after its list changed.
    void ApplyGroupProps(int GroupID, int Changes, const TIntegerArray &IDs);
    void ApplyGroupSizes(int GroupID, int Changes, const TIntegerArray &IDs);
    // The first group row whose ID is GroupID shows Name.
    void RenameGroupItem(int GroupID, const QString &Name);
    // Deletes the group chosen in Dialog with its materials.
    void DeleteGroup(const TGrpDeleteFrm &Dialog);
    // Moves the selected group one row up or down, with its place in the configuration.
    void MoveGroupRow(bool Down);

    // Materials.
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

    // Money.
    // The cost per metre of the selected per-metre size, from the material's cost per
    // cubic metre, into the size grid.
    void AutoCost(qint32 W, qint32 T);
    void WriteCurrency();
    // Every positive size cost (and the record being edited) times Factor; false, after
    // a message, when a cost would not fit (then nothing changes).
    bool ConvertCosts(float Factor);
    void RefreshSizes();

    // Properties and sizes. New definitions need a loaded database with a group and no
    // record being edited.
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
    void File1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Savecopyas1Click();
    void Exportselected1Click();
    void Exit1Click();
    void Alias1Click();
    void Databasealiases1Click();
    void Password1Click();
    void Changepassword1Click();
    void Usepassword1Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void Tutorial1Click();
    void Contactus1Click();
    void About1Click();

    void Edit1Click();
    void New2Click();
    void EditGrpPropsClick();
    void EditGrpSizesClick();
    void NewGroupClick();
    void Groups1Click();
    // GpUpBtn and GpDnBtn, told apart by the sender.
    void GpUpBtnClick();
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
    void AutoCostBtnClick();
    void Setcurrencyunits1Click();
    void Convertcosts1Click();

    void NewProp1Click();
    void NewSize1Click();
    void Properties1Click();
    void Sizes1Click();
    void Deleteproperty1Click();
    void Deletesize1Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createComponents();
    void createMenus();
    // The Edit, New and Currency menus, Data > "Sort  A-Z", and the buttons and keys of
    // the group, material and money commands.
    void createCommands();
    // The New and Edit items of the property and size commands.
    void createPropertyCommands();
    // The delete dialog in Mode 1 (property) or 2 (size), then the deletion.
    void deleteDefinition(int Mode);
    // Runs the group dialog in Mode 1 (properties) or 2 (sizes).
    void editGroup(int Mode);
    // The Delete key of MatListbox (from eventFilter); true when it was handled.
    bool materialListKey(QObject *watched, QEvent *event);
    // Selects group row Row without running MatGroupListboxClick.
    void selectGroupRow(int Row);
    // The save dialog shared by Save As, Save copy as and Export selected: the chosen
    // name with the ".mdx" rule applied, after asking about replacing an existing file;
    // empty when the user cancelled.
    QString chooseSaveName(const QString &Caption);
    void setCurrentFile(const QString &Path);
    // One Databases item per alias (tag = alias index); existingOnly skips aliases whose
    // file is not in the data folder.
    void fillDatabasesMenu(bool existingOnly);
    void createRecordPanes();
    // The items of EditorTB and the page editor's picture tools.
    void createPageTools();
    // Live spelling and correction on the page editor (after SetupSpelling).
    void setupPageSpelling();
    // Bullets or numbers on the current paragraphs, or off when they have that style.
    void toggleList(QTextListFormat::Style Style);
    QPushButton *addPanelButton(QDockWidget *dock, const QString &text, const QString &name,
                                const QString &hint);
    // The record display; keepScreen leaves the check box and the page as they are on the
    // screen (a redisplay while editing).
    void showRecord(int Index, bool keepScreen);
    void setPropGridEditing(bool on);
    void setSizeGridEditing(bool on);
    // In edit mode, opens the current cells of both grids for typing as a click on them
    // would (after a refill that CommitCellEdits closed them for).
    void resumeCellEditing();
    void browseModeMessage();
    // The material's text of an information row of PropGrid.
    QString *infoRowText(TXMaterial &Material, int Row) const;
    // The information box for a text that code page 1252 cannot hold; false when there is none.
    bool refuseUnencodable(const QString &Text, int Row);
    // Fills the lists and labels anew from the database just loaded.
    void showLoadedDatabase();

    RecordGridDelegate *m_propDelegate = nullptr;
    RecordGridDelegate *m_sizeDelegate = nullptr;
    bool m_propGridEditing = false;
    bool m_sizeGridEditing = false;
    bool m_selectingMaterial = false;
    // The page editor's text when the edit began (or the page was last stored).
    QString m_pageAtEdit;
    QString m_saveFilter;
    bool m_shown = false;
    bool m_formShown = false;
};
