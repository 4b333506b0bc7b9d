#pragma once

#include "htmlviewer.h"
#include "placement.h"
#include "recentfiles.h"
#include "viewercontext.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>

class HelpRouter;
class LiveCorrection;
class MaterialItemDelegate;
class SpellChecker;
class SpellHighlighter;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QTextEdit;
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
    quint8 DocState = 0;
    QString FileName;
    // Current view: 0 browse, 1 cutting list, 2 evaluation.
    qint32 View = 0;
    // ID of the group whose materials are listed; -1 after a database load.
    qint32 CurrentGroup = -1;
    bool ShowingSearchResults = false;
    qint32 PromptForUserName = 0;
    QString UserName;
    QString UserDir;
    bool EditorMouseHeld = false;

    // Components (objectName = member name).
    QMenu *File1, *Reopen1, *Databases1, *Appearance1, *View1, *View2, *Add1, *Edit1,
        *Format1, *Insert1, *Help1;
    QMenu *InfoText1, *InformationTextSize1, *BackgroundColour1;
    QAction *New1, *Open1, *Save1, *SaveAs1, *Printcuttinglist1, *Printevaluation1,
        *Printinformation1, *Exit1;
    QAction *WhiteBgn1, *BlueBgn1, *YellowBgn1, *N10point1, *N12point1, *N14point1, *UserSize;
    QAction *ShowSearchSummary1, *TAR1, *Livespellcheck1, *CLAdduser;
    QAction *Undo1, *Cut1, *Copy1, *Paste1, *Selectall1;
    QAction *Text1, *Paragraph1, *Pagelayout1, *ParColorOther, *Insertpicture1, *Table1;
    QAction *Contents1, *SearchforHelpOn1, *Contactus1, *About1;
    QActionGroup *SpTBXSkinGroupItem1;

    QToolBar *MainToolbar, *FileTB, *TextFormatTB, *TableToolbar, *StockToolbar;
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
    QTableWidget *Grid;
    QWidget *EvalTW;
    QTextEdit *Editor;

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

    // Project commands; each returns true when the project file was written (or read).
    virtual bool Save1Click();
    virtual bool SaveAs1Click();
    virtual void LoadProject(const QString &path);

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

    static QString GetWindowsUserName();

    // The font dialog behind "Other.." of "Information text" (tests answer it).
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }


    // Context help numbers of the viewer's windows and the pages they show.
    static void MapHelpContexts(HelpRouter &router);

signals:
    // A database was loaded and the browse view refilled.
    void databaseLoaded();

public slots:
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
    void AddCustomBtnClick();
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
    void FormShow();
    void FormClose();
    void RebuildReopenMenu();
    void ClearListboxes();
    void ApplySkin(const QString &name);

    bool m_shown = false;
    FontChooser m_fontChooser;
    QActionGroup *m_backgroundItems = nullptr;
    QActionGroup *m_textSizeItems = nullptr;
};

// The skin names of the Appearance menu, in order.
QStringList SpTBXSkinGroupItem1FillStrings();

// The maker's web address that "Contact us.." opens.
QString ContactAddress();
