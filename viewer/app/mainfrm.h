#pragma once

#include "fontcolourdialog.h"
#include "gridprintsettings.h"
#include "htmlviewer.h"
#include "placement.h"
#include "projectstate.h"
#include "recentfiles.h"
#include "richtextblock.h"
#include "viewercontext.h"

#include <QMainWindow>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCursor>

#include <memory>
#include <optional>

class CutGrid;
class HelpRouter;
class LiveCorrection;
class MaterialItemDelegate;
class PanelShares;
class SpellChecker;
class SpellHighlighter;
class SummaryEditor;
class TSearchFrm;
class QAction;
class QPainter;
class QPrinter;
class QActionGroup;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QFontComboBox;
class QSpinBox;
class EditorRuler;
class EvaluationEditor;
class RichTextTools;
class TextAttributeControls;
struct ProjectData;
class QToolBar;
class QToolButton;
class TAliasManager;
class TXMaterial;

// The viewer's main window: menus, toolbars, the three panels of the browse view, the
// information viewer and the panels of the cutting-list and evaluation views, the
// project's document state, start-up (FormCreate) and shutdown.
class TMainFrm : public QMainWindow
{
    Q_OBJECT

public:
    // projectArgument: the first command-line argument (a project file to open), or empty.
    // The constructor builds the window and runs FormCreate.
    explicit TMainFrm(const QString &projectArgument = {}, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The loaded database, aliases, folders, cutting list and search results.
    ViewerContext Ctx;

    // Document state of the project: 0 new and unchanged, 1 new and changed,
    // 2 saved and unchanged, 3 saved and changed.
    DocStateValue DocState = DocNewUnchanged;
    QString FileName;
    // Current view: 0 browse, 1 cutting list, 2 evaluation.
    ViewValue View = ViewBrowse;
    // ID of the group whose materials are listed; -1 after a database load.
    qint32 CurrentGroup = -1;
    bool ShowingSearchResults = false;
    qint32 PromptForUserName = 0;
    QString UserName;
    // The page footer of printed information pages (emptied when the window closes).
    QString FooterTemplate;
    // The program's printer: every print dialog and printout of the run uses it.
    std::unique_ptr<QPrinter> Printer;
    QString UserDir;
    bool EditorMouseHeld = false;

    // Components (objectName = member name).
    QMenu *File1, *Reopen1, *Databases1, *Appearance1, *View1, *View2, *Add1, *Edit1,
        *Format1, *Insert1, *Help1;
    QMenu *InfoText1, *InformationTextSize1, *BackgroundColour1;
    QAction *New1, *Open1, *Save1, *SaveAs1, *Printcuttinglist1, *Printevaluation1,
        *Printinformation1, *Exit1;
    QAction *WhiteBgn1, *BlueBgn1, *YellowBgn1, *N10point1, *N12point1, *N14point1, *UserSize;
    QAction *ShowSummary1, *TAR1, *Livespellcheck1, *CLAdduser;
    QAction *Undo1, *Cut1, *Copy1, *Paste1, *Selectall1;
    QAction *Text1, *Paragraph1, *Pagelayout1, *ParColorOther, *Insertpicture1, *Table1;
    QAction *Contents1, *SearchforHelpOn1, *Contactus1, *About1;
    QActionGroup *SpTBXSkinGroupItem1;

    QToolBar *MainToolbar, *FileTB, *TextFormatTB, *TableToolbar, *StockToolbar;
    // The evaluation toolbar's "Print" (PrintBtnClick).
    QAction *EvalPrintBtn;
    QAction *NewBtn, *OpenFileBtn, *SaveFileBtn, *BrowseBtn, *CutListBtn, *EvalBtn, *SearchBtn,
        *RestoreBtn, *AVseparator, *AVLabelAction, *AddStockBtn, *AddCustomBtn;
    QActionGroup *ViewButtons;
    QLabel *AVLabel;
    QLabel *InfoLabel, *MatLabel, *HintLabel;

    QDockWidget *GroupDP, *MaterialsDP, *SizeDP;
    QListWidget *GroupListbox, *MatListbox, *SizeListbox;
    MaterialItemDelegate *MatListboxDrawItem;

    HtmlViewer *Viewer;
    QWidget *CutListTW;
    // The cutting-list view (mainfrm_cutlist.cpp): its toolbar, the title memo above a
    // splitter, and the grid.
    QToolBar *gridToolbar;
    QAction *grCopy, *grPrint, *grDelete, *grClear, *grEdit, *grMoveUp, *grMoveDown, *grFont,
        *grGridFont, *grTitleFont, *SpTBXItem5;
    QPlainTextEdit *grTitle;
    QSplitter *grSplitter;
    CutGrid *Grid;
    QWidget *EvalTW;
    // The evaluation view: the search-summary panel at the left (hidden at start) with its
    // toolbar and editor, the splitter, and the evaluation editor's panel at the right.
    QSplitter *EvalSplitter;
    QWidget *EVLeftPanel, *EVRightPanel;
    QToolBar *SrchToolbar;
    QAction *CloseSrchBtn, *AddSearchBtn;
    SummaryEditor *SrchEditor;
    // What the two rich-text documents hold besides their text (page settings, footer,
    // document variables); both start with the evaluation's default page.
    RichTextExtras EditorExtras;
    RichTextExtras SrchEditorExtras;

    // "Search the database": made after FormCreate, kept until the window goes.
    TSearchFrm *SearchFrm = nullptr;
    EvaluationEditor *Editor;
    EditorRuler *WPRuler1, *WPVertRuler1;
    // Font boxes, palettes, pictures and table columns of the evaluation editor.
    RichTextTools *EditorTools = nullptr;
    // The size box and the "Text colour" button over EditorTools.
    TextAttributeControls *EditorAttributes = nullptr;

    // Evaluation view: toolbar items, menus and the picture menu.
    QAction *UndoBtn, *RedoBtn, *CutBtn, *CopyBtn, *PasteBtn, *SelectAllBtn, *PictureBtn,
        *TableBtn, *SpellBtn, *TBXItem16, *ColorBtn;
    // The formatting and table toolbars' actions, by name.
    QList<QAction *> FormatActions, TableActions;
    QFontComboBox *TBXFontCB;
    QSpinBox *FontSizeSE;
    QMenu *TBXColorPalette, *TBXColorPalette2, *ZoomList, *GraphicPopup;
    QAction *NoWrap1, *AutoWrap1;
    QActionGroup *ZoomItems;
    // The picture under the last mouse-down on a picture (a null cursor when none) and
    // its text-wrap mode (0 no wrap, 1 automatic wrap; -1 when none).
    QTextCursor ClickedObject;
    qint32 ClickedObjectParams = -1;

    HelpRouter *HelpRouter1;
    SpellChecker *Spelling = nullptr;
    SpellHighlighter *LiveSpelling = nullptr;
    LiveCorrection *LiveCorrector = nullptr;

    // The re-open list (at most four project files, most recent first).
    RecentFiles MRUList;

    // Start-up steps (FormCreate runs them in order).
    void FormCreate(const QString &projectArgument);
    void SetupSpelling();
    void ReadSettings();
    void InitDatabases();
    bool LoadWindowSettings();
    void SaveWindowSettings();
    void FitToWorkArea();
    WinRect GetDefaultBounds() const;
    void InitLayout();
    void LoadMRU();
    void SaveMRU();
    void SetupHelp();

    // True when the window may close; asks about unsaved work first.
    bool ConfirmClose();
    // Marks the project changed and enables "New" and "Save".
    void SetModified();
    // Window caption "Quarrix [" + name + "]".
    void SetCaption(const QString &name);
    // Adds a project path to the top of the re-open list.
    void AddToMRU(const QString &path);

    // Project commands. Save and Save As return true only when the file was written.
    virtual bool Save1Click();
    virtual bool SaveAs1Click();
    // Reads the file completely and only then shows it; on an error nothing changes.
    virtual void LoadProject(const QString &path);
    void SaveProject(const QString &path);
    // The project as it would be saved, and putting a read project in place.
    ProjectData GatherProject() const;
    void ApplyProject(ProjectData &data);
    // Before New, Open and Re-open: false when the user cancels or a save failed.
    bool ConfirmDiscard();
    // The question about unsaved work shared with ConfirmClose; closing names it.
    bool AskToSave(const QString &question);
    // Opens a project (Open, Re-open and the command line share it).
    void OpenProject(const QString &path);
    // Where the project Open and Save As dialogs start: UserDir, or without one the
    // folder of the project chosen last in either, at first the user's documents folder.
    QString ProjectDialogFolder() const;
    // The Edit menu's items for the view (shown at every SetView and when it opens).
    void UpdateEditItems();

    // Evaluation view.
    void BuildEvaluationEditor(QWidget *parent);
    void BuildEvaluationCommands();

    // Cutting-list view (mainfrm_cutlist.cpp).
    // Windows colour values of the grid's and the title's text, kept beside their fonts
    // as the project file stores them: $FF000008 (the system's window-text colour) until
    // the user chooses a colour.
    static constexpr quint32 DefaultFontColor = 0xFF000008u;
    quint32 GridFontColor = DefaultFontColor;
    quint32 TitleFontColor = DefaultFontColor;
    // How the grid is printed; set by InitGrid.
    GridPrintSettings GridPrint;
    // Start-up set-up of the grid: header, one empty row, 10-point fonts, columns sized
    // to their captions, print settings and the default title. Marks nothing changed.
    void InitGrid();
    // Refills every cell from the cutting list; a column too narrow for its texts widens.
    void FillCuttingGrid();
    // Takes what is typed into a cell still being edited into the cutting list, as leaving
    // the cell does: every command that reads or replaces the list calls it first.
    void CommitGridEdit();
    // Enables the grid's commands for the list and the selected row.
    void UpdateGridButtons();
    // Sizes every column to its widest text (header included) plus 5 pixels.
    void AutoSizeGridColumns();
    // Columns sized to their texts and every row as high as the grid font needs.
    void FitGridToFont();
    // In the cutting-list view, the side panels narrow (not below their minimum) until the
    // grid's columns fit beside them; back in the browse view they fit their lists again.
    void MakeRoomForGrid();
    // Fonts and colours of the grid (the header too) and of the title, as a project
    // brings them; neither sizes the columns nor marks the project changed.
    void SetGridFont(const QFont &font, quint32 colour);
    void SetTitleFont(const QFont &font, quint32 colour);
    // Sets the title text without marking the project changed.
    void SetGridTitle(const QString &text);
    // The grid's whole content as text: header, rows and Total, cells separated by tabs,
    // each row on its own line.
    QString GridText() const;
    // Editing rule of a cell of the grid (table rows: the header is not a row).
    bool GridCanEditCell(int row, int column) const;
    // The font dialog of "Grid font" and "Title font" (tests answer it).
    void setFontColourChooser(FontColourChooser chooser) { m_fontColourChooser = std::move(chooser); }

    // Browse view.
    void LoadDatabase(const QString &path);
    void ClearMaterials();
    void FillGroupList();
    void FilterMaterials(qint32 groupId);
    void SelectGroup(int index);
    void ShowMaterial(int index);
    QString BuildPropertiesTable(int index) const;
    void FillStockSizes(int index);
    void UpdateSizeButtons();
    void SetView(int v);
    void CheckViewButtons(int v);
    void BuildDatabasesMenu();
    void LoadNewDatabase(int aliasIndex);
    TXMaterial *SelectedMaterial() const;
    TXMaterial *MaterialAt(int index) const;
    bool GetWorkArea(WinRect &area) const;

    // Search: the found materials in the material list, and the summary.
    void ShowSearchResults(const QList<TSearchResult> &List);
    void WriteSearchSummary();

    static QString GetWindowsUserName();

    // Printing: asks for UserName when it is empty ("Name"); false when it stays empty.
    bool AskForUserName();
    // The footer HTML of printed information page pageNumber.
    QString ViewerPrintHTMLFooter(int pageNumber) const;
    // The name on each printed page of the cutting list: Arial 8 pt, its top-left corner at
    // x = 200 and y = PageYSize + 100 (tenths of a millimetre, y measured upwards, so 20 mm
    // from the left and 10 mm above the bottom edge).
    void GridPrintPage(QPainter &Canvas, int PageNr, int PageXSize, int PageYSize);

    // The font dialog behind "Other.." of "Information text" (tests answer it).
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }


    // Context help numbers of the viewer's windows and the pages they show.
    static void MapHelpContexts(HelpRouter &router);

signals:
    // A database was loaded and the browse view refilled.
    void databaseLoaded();

public slots:
    void Edit1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Selectall1Click();
    void Insertpicture1Click();
    void Table1Click();
    void Text1Click();
    void Paragraph1Click();
    void Pagelayout1Click();
    void TBXColorPalette2Change(const QColor &colour);
    void ParColorOtherClick();
    void TBXColorPaletteChange(const QColor &colour);
    void ColorBtnDrawItem();
    void TBXFontCBClick();
    void FontSizeSEValueChanged();
    void EditorParagraphAttrChange();
    void ZoomListClick(int tag);
    void TAR1Click();
    void Livespellcheck1Click();
    void TBXItem16Click();
    void SpellBtnClick();
    void EditorMouseDown();
    void EditorMouseUp();
    void EditorTextObjectMouseDown(const QTextCursor &object, Qt::MouseButton button);
    void EditorTextObjectDestroying();
    void NoWrap1Click(int mode);
    void New1Click();
    void Open1Click();
    void MRUListClick(const QString &fileName);
    void File1Click();
    void cgPreviewBtnClick();
    void PrintBtnClick();
    void Printinformation1Click();
    void Exit1Click();
    void About1Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void Contactus1Click();
    void SearchBtnClick();
    void RestoreBtnClick();
    void CLAdduserClick();
    void AddStockBtnClick();
    void AddDefBtnClick();
    void cgEditBtnClick();
    void cgDeleteBtnClick();
    void cgClearBtnClick();
    // "Move up" (down false) and "Move down" (down true).
    void grMoveUpClick(bool down);
    void Copygrid1Click();
    // "Grid font" (title false) and "Title font" (title true).
    void grGridFontClick(bool title);
    // Grid events: table rows count from the first item row.
    void GridSpinClick(int column, int row, int value);
    void GridCellEditDone(int column, int row, const QString &text);
    void GridEditChange(int column, int row, const QString &text);
    void GridMouseDown();
    void SpTBXSkinGroupItem1SkinChange(QAction *item);
    void BrowseBtnClick(QAction *button);
    void GroupListboxClick();
    void MatListboxClick();
    void SizeListboxClick();
    void Databases1Click();
    void InfoText1Click();
    void SetViewerBackground(int tag);
    void InformationTextSize1Click();
    void N8point1Click(int tag);
    void View2Click();
    void ShowSummary1Click();
    void CloseSrchBtnClick();
    void AddSrchBtnClick();
    void ViewerImageClick(const QString &filePath);
    void AppHint(const QString &hint);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildToolbars();
    void BuildPanels();
    void BuildStatusBar();
    void BuildMainArea();
    QWidget *BuildCutListView(QWidget *parent);
    void grTitleChange();
    void WidenGridColumn(int column, const QString &text, const QWidget *editor);
    // The top row of the grid's selection, counted as table rows (0: first item row).
    int GridSelectedRow() const;
    void SelectGridRow(int row);
    void SetGridCell(int row, int column, const QString &text, bool editable = false);
    // Sizes the columns to their texts: exactly (fit), or only widening those too narrow.
    void SizeGridColumns(bool fit);
    void UpdateGridCosts(int row);
    void BuildEvalSplitter();
    void CreateSearchForm();
    void EndSearchResults();
    void FormShow();
    void FormClose();
    void RebuildReopenMenu();
    void ClearListboxes();
    void ApplySkin(const QString &name);
    // Widens the side panels to hold the texts of their lists (within a share of the window).
    void FitPanelsToContent();

    bool m_shown = false;
    PanelShares *m_panelShares = nullptr;
    FontChooser m_fontChooser;
    FontColourChooser m_fontColourChooser;
    bool m_settingTitle = false;
    QString m_lastProjectFolder;
    bool m_panelsGaveRoom = false;
    QActionGroup *m_backgroundItems = nullptr;
    QActionGroup *m_textSizeItems = nullptr;
};

// The skin names of the Appearance menu, in order.
QStringList SpTBXSkinGroupItem1FillStrings();

// The maker's web address that "Contact us.." opens.
QString ContactAddress();
