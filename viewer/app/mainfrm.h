#pragma once

#include "placement.h"
#include "projectstate.h"
#include "viewercontext.h"
#include "viewerwindow.h"

#include <QMainWindow>
#include <QString>

class BrowsePanels;
class CutListView;
class EvaluationView;
class HelpRouter;
class PanelShares;
class PrintCommands;
class ProjectCommands;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class SearchCommands;

// The viewer's main window: the frame (menus, toolbars, the docks of the browse view and
// the central area with its three views, the status bar), the parts that do the work of
// each view and command, start-up (FormCreate) and shutdown. The window owns the context
// and hands it to its parts; they reach the window through ViewerWindow.
class TMainFrm : public QMainWindow, public ViewerWindow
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
    qint32 PromptForUserName = 0;

    // The parts of the window.
    BrowsePanels *browse() const { return m_browse; }
    CutListView *cutList() const { return CutListTW; }
    EvaluationView *evaluation() const { return EvalTW; }
    SearchCommands *search() const { return m_search; }
    ProjectCommands *project() const { return m_project; }
    PrintCommands *printing() const { return m_printing; }

    // Components of the frame (objectName = member name).
    QMenu *File1, *View1, *View2, *Appearance1, *Add1, *Edit1, *Format1, *Insert1, *Help1;
    QAction *Printcuttinglist1, *Printevaluation1, *Printinformation1, *Exit1;
    QAction *Undo1, *Cut1, *Copy1, *Paste1, *Selectall1;
    QAction *Contents1, *SearchforHelpOn1, *Contactus1, *About1;
    QActionGroup *SpTBXSkinGroupItem1;
    QToolBar *MainToolbar, *FileTB, *TextFormatTB, *TableToolbar;
    QAction *BrowseBtn, *CutListBtn, *EvalBtn, *AVseparator, *AVLabelAction;
    QActionGroup *ViewButtons;
    QLabel *AVLabel;
    QLabel *InfoLabel, *MatLabel, *HintLabel;
    HelpRouter *HelpRouter1;

    // ViewerWindow.
    QWidget *frame() override { return this; }
    // Marks the project changed and enables "New" and "Save".
    void SetModified() override;
    ViewValue currentView() const override { return View; }
    void showView(int v) override;

    // Shows view v (0 to 2) with its panels, toolbars and menus.
    void SetView(int v);
    // Presses the button of view v (none for a number outside 0 to 2).
    void CheckViewButtons(int v);
    void SaveWindowSettings();
    WinRect GetDefaultBounds() const;

    static QString GetWindowsUserName();
    // Context help numbers of the viewer's windows and the pages they show.
    static void MapHelpContexts(HelpRouter &router);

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
    void AppHint(const QString &hint);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Building the frame and its parts.
    void buildParts();
    void BuildMenus();
    void BuildToolbars();
    void BuildPanels();
    void BuildStatusBar();
    void BuildMainArea();
    // Lets the evaluation view fill its bars and menus and follows its selection.
    void wireEvaluation();

    // Start-up steps (FormCreate runs them in order).
    void FormCreate(const QString &projectArgument);
    void ReadSettings();
    void InitDatabases();
    bool LoadWindowSettings();
    void FitToWorkArea();
    bool GetWorkArea(WinRect &area) const;
    void InitLayout();
    void SetupHelp();
    void FormShow();
    void FormClose();

    // Takes the hover frame from toolbar buttons that the pointer is no longer on.
    void DropStaleHover(const QPoint &pointer);
    // The Edit menu's items for the view (shown at every SetView and when it opens).
    void UpdateEditItems();
    void Undo1Click();
    void ApplySkin(const QString &name);
    // The material on show in the status bar and the toolbar's "not available" label.
    void showMaterialStatus(const QString &info, const QString &name, bool unavailable);
    // The side panels as the first showing lays them out: the groups above the materials,
    // as tall as their entries, the materials below taking the rest of the column, and
    // each side as wide as its texts (FitPanelsToContent). Panels that are hidden (the
    // evaluation view) get it when they are first shown.
    void LayOutPanels();
    // The side panels shown again after the evaluation view: the sizes they had, at their
    // shares of the window; the first time, LayOutPanels.
    void RestorePanels();
    // Widens the side panels to hold the texts of their lists (within a share of the window).
    void FitPanelsToContent();
    // The widths of the left column and the stock sizes' panel that FitPanelsToContent gives.
    QList<int> contentPanelWidths() const;
    // In the cutting-list view, the side panels narrow (not below their minimum, nor below
    // the width their texts need) until the grid's columns fit beside them, else the grid
    // scrolls; back in the browse view they fit their lists again.
    void MakeRoomForGrid();

    BrowsePanels *m_browse;
    CutListView *CutListTW;
    EvaluationView *EvalTW;
    SearchCommands *m_search;
    ProjectCommands *m_project;
    PrintCommands *m_printing;
    PanelShares *m_panelShares = nullptr;
    bool m_shown = false;
    bool m_panelsGaveRoom = false;
    bool m_panelsLaidOut = false;
};

// The skin names of the Appearance menu, in order.
QStringList SpTBXSkinGroupItem1FillStrings();

// The maker's web address that "Contact us.." opens.
QString ContactAddress();
