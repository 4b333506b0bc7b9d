#pragma once

#include "htmlviewer.h"
#include "materialselection.h"
#include "placement.h"
#include "projectstate.h"
#include "richtextblock.h"
#include "searchresultslist.h"
#include "viewercontext.h"
#include "viewerwindow.h"

#include <QMainWindow>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCursor>

#include <memory>
#include <optional>

class CutListView;
class HelpRouter;
class LiveCorrection;
class MaterialItemDelegate;
class PanelShares;
class PrintCommands;
class ProjectCommands;
class SearchCommands;
class SpellChecker;
class SpellHighlighter;
class EvaluationView;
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
class TMainFrm : public QMainWindow, public ViewerWindow, public MaterialSelection, public SearchResultsList
{
    Q_OBJECT

public:
    // projectArgument: the first command-line argument (a project file to open), or empty.
    // The constructor builds the window and runs FormCreate.
    explicit TMainFrm(const QString &projectArgument = {}, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The loaded database, aliases, folders, cutting list and search results.
    ViewerContext Ctx;

    // Current view: 0 browse, 1 cutting list, 2 evaluation.
    ViewValue View = ViewBrowse;
    // ID of the group whose materials are listed; -1 after a database load.
    qint32 CurrentGroup = -1;
    bool ShowingSearchResults = false;
    qint32 PromptForUserName = 0;

    // Components (objectName = member name).
    QMenu *File1, *Databases1, *Appearance1, *View1, *View2, *Add1, *Edit1,
        *Format1, *Insert1, *Help1;
    QMenu *InfoText1, *InformationTextSize1;
    QAction *Printcuttinglist1, *Printevaluation1,
        *Printinformation1, *Exit1;
    QAction *WhiteBgn1, *BlueBgn1, *YellowBgn1, *N10point1, *N12point1, *N14point1, *UserSize;
    QAction *Undo1, *Cut1, *Copy1, *Paste1, *Selectall1;
    QAction *Contents1, *SearchforHelpOn1, *Contactus1, *About1;
    QActionGroup *SpTBXSkinGroupItem1;

    QToolBar *MainToolbar, *FileTB, *TextFormatTB, *TableToolbar, *StockToolbar;
    QAction *BrowseBtn, *CutListBtn, *EvalBtn, *AVseparator, *AVLabelAction, *AddStockBtn, *AddCustomBtn;
    QActionGroup *ViewButtons;
    QLabel *AVLabel;
    QLabel *InfoLabel, *MatLabel, *HintLabel;

    QDockWidget *GroupDP, *MaterialsDP, *SizeDP;
    QListWidget *GroupListbox, *MatListbox, *SizeListbox;
    MaterialItemDelegate *MatListboxDrawItem;

    HtmlViewer *Viewer;
    // The cutting-list view.
    CutListView *cutList() const { return CutListTW; }
    // The evaluation view.
    EvaluationView *evaluation() const { return EvalTW; }
    // The printouts, the printer and the name on them.
    PrintCommands *printing() const { return m_printing; }

    // The project's file, document state and commands.
    ProjectCommands *project() const { return m_project; }
    // "Search" and "Restore".
    SearchCommands *search() const { return m_search; }

    HelpRouter *HelpRouter1;


    // Start-up steps (FormCreate runs them in order).
    void FormCreate(const QString &projectArgument);
    void ReadSettings();
    void InitDatabases();
    bool LoadWindowSettings();
    void SaveWindowSettings();
    void FitToWorkArea();
    WinRect GetDefaultBounds() const;
    void InitLayout();
    void SetupHelp();

    // ViewerWindow.
    QWidget *Frame() override { return this; }
    // Marks the project changed and enables "New" and "Save".
    void SetModified() override;
    ViewValue CurrentView() const override { return View; }
    void ShowView(int v) override;
    // The Edit menu's items for the view (shown at every SetView and when it opens).
    void UpdateEditItems();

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
    // MaterialSelection.
    TXMaterial *SelectedMaterial() const override;
    std::optional<qint32> SelectedSizeID() const override;
    TXMaterial *MaterialAt(int index) const;
    bool GetWorkArea(WinRect &area) const;

    // SearchResultsList.
    void ShowSearchResults(const QList<TSearchResult> &List) override;
    void ListGroupAgain() override;
    void EndSearchResults() override;

    static QString GetWindowsUserName();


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
    void Exit1Click();
    void About1Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void Contactus1Click();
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
    // Lets the evaluation view fill its bars and menus and follows its selection.
    void WireEvaluation();
    void Undo1Click();
    void BuildMainArea();
    void FormShow();
    void FormClose();
    void ClearListboxes();
    void ApplySkin(const QString &name);
    // Widens the side panels to hold the texts of their lists (within a share of the window).
    void FitPanelsToContent();

    bool m_shown = false;
    PanelShares *m_panelShares = nullptr;
    FontChooser m_fontChooser;
    CutListView *CutListTW;
    EvaluationView *EvalTW;
    PrintCommands *m_printing;
    SearchCommands *m_search;
    ProjectCommands *m_project;
    QActionGroup *m_backgroundItems = nullptr;
    QActionGroup *m_textSizeItems = nullptr;
};

// The skin names of the Appearance menu, in order.
QStringList SpTBXSkinGroupItem1FillStrings();

// The maker's web address that "Contact us.." opens.
QString ContactAddress();
