/*
 * Main window of the viewer: it puts the browse, cutting-list and evaluation views in one shared
 * grid cell, creates the command objects that act on them, and builds menus, toolbars, dock panels
 * and a status bar before loading settings, databases and the project named on the command line.
 * The constructor's order matters: the views come first, then the command objects that hold
 * references to them, then the menus and toolbars that add those objects' actions, and FormCreate
 * runs only once everything is wired. SetView switches the visible view together with its menus,
 * toolbars and panels, and View records which view is current for the Edit commands. Window
 * geometry, skin and viewer settings are written to a PrefStore on close and read back at start,
 * and dock widths go through PanelShares.
 */
#include "mainfrm.h"

#include "aboutform.h"
#include "actionitems.h"
#include "alias.h"
#include "browsepanels.h"
#include "commandicons.h"
#include "cutlistview.h"
#include "errorguard.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "helprouter.h"
#include "htmlviewer.h"
#include "panelshares.h"
#include "paths.h"
#include "prefstore.h"
#include "printcommands.h"
#include "projectcommands.h"
#include "prompter.h"
#include "searchcommands.h"
#include "sharedsettings.h"
#include "shownlabel.h"
#include "skins.h"
#include "splashform.h"
#include "systeminfo.h"
#include "viewerhelp.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QtEndian>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

const QString PrefOrganisation = QStringLiteral("Orvane");
const QString PrefApplication = QStringLiteral("Tarvo");

// Window settings and the re-open list are read and written through stores opened from these same
// two names.
PrefStore preferenceKey()
{
    return PrefStore(PrefOrganisation, PrefApplication);
}

// The menu and its menu action both get object names, for example "File1" and "File1Item", so
// either can be found by name.
QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(objectName));
    menu->menuAction()->setObjectName(QLatin1String(objectName) + QLatin1String("Item"));
    return menu;
}

// A sunken vertical line placed between the status labels.
QFrame *statusSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Four little-endian 32-bit edges in the order Left, Top, Right, Bottom; rectFromBytes reads the
// same order back.
QByteArray rectBytes(const WinRect &r)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian<qint32>(r.Left, bytes.data());
    qToLittleEndian<qint32>(r.Top, bytes.data() + 4);
    qToLittleEndian<qint32>(r.Right, bytes.data() + 8);
    qToLittleEndian<qint32>(r.Bottom, bytes.data() + 12);
    return bytes;
}

WinRect rectFromBytes(const QByteArray &bytes)
{
    // Reads 16 bytes; LoadWindowSettings asks readBinary for exactly 16.
    return {qFromLittleEndian<qint32>(bytes.constData()),
            qFromLittleEndian<qint32>(bytes.constData() + 4),
            qFromLittleEndian<qint32>(bytes.constData() + 8),
            qFromLittleEndian<qint32>(bytes.constData() + 12)};
}

QRect toQRect(const WinRect &r)
{
    // WinRect keeps exclusive right and bottom edges, so QRect is built from width and height
    // rather than from the two corners.
    return QRect(r.Left, r.Top, r.width(), r.height());
}

WinRect fromQRect(const QRect &r)
{
    // Right is left plus width: QRect(0, 0, 1920, 1040) becomes {0, 0, 1920, 1040}, not the 1919
    // that QRect::right() would give.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

QStringList SpTBXSkinGroupItem1FillStrings()
{
    // The skin names that fill the Appearance menu.
    return Skins::names();
}

QString ContactAddress()
{
    return QString::fromLatin1(SharedSettings::MakerWebAddress);
}

TMainFrm::TMainFrm(const QString &projectArgument, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrm"));
    // The help router is made and installed before anything else is built.
    HelpRouter1 = new HelpRouter(QStringLiteral("viewer"), this);
    HelpRouter1->setObjectName(QStringLiteral("HelpRouter1"));
    MapHelpContexts(*HelpRouter1);
    HelpRouter::install(HelpRouter1);

    // Each step uses what the steps before it made: buildParts needs the views, and the menus and
    // toolbars need buildParts' actions.
    BuildMainArea();
    buildParts();
    BuildMenus();
    BuildToolbars();
    BuildPanels();
    BuildStatusBar();
    wireEvaluation();

    // Every move of the pointer over the window (see DropStaleHover).
    qApp->installEventFilter(this);

    // Reads the settings and loads the databases and the project, so it runs after every part is
    // wired.
    FormCreate(projectArgument);
    // Its lists come from the database that FormCreate has just loaded; every later load
    // gives it the new database's lists.
    m_search->CreateSearchForm();
    // Each later database load ends the search results shown.
    connect(m_browse, &BrowsePanels::databaseLoaded, m_search, &SearchCommands::EndSearchResults);
}

TMainFrm::~TMainFrm()
{
    // FormDestroy: the materials and the lists' items go, the re-open list is written.
    delete m_search;
    // Cleared so that nothing later in the teardown reaches the deleted search commands.
    m_search = nullptr;
    m_browse->ClearListboxes();
    m_browse->ClearMaterials();
    PrefStore key = preferenceKey();
    // The re-open list is written here as well as in FormClose.
    m_project->SaveMRU(key);
    // The router is uninstalled only when it is still this window's, so one installed since is
    // left in place.
    if (HelpRouter::installed() == HelpRouter1)
        HelpRouter::install(nullptr);
}

// ---------------------------------------------------------------------------------------
// Components

void TMainFrm::BuildMainArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("MainArea"));
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    // The browse panels are made first, because the cutting-list view takes a reference to them.
    m_browse = new BrowsePanels(Ctx, *this, area, this);
    CutListTW = new CutListView(Ctx, *this, *m_browse, area);
    // The evaluation view: the search summary beside the evaluation editor.
    EvalTW = new EvaluationView(Ctx, *this, area);

    // The three fill the same place; exactly one is visible.
    layout->addWidget(m_browse->Viewer, 0, 0);
    // All three views share cell 0, 0; InitLayout and SetView keep only one of them visible.
    layout->addWidget(CutListTW, 0, 0);
    layout->addWidget(EvalTW, 0, 0);
    setCentralWidget(area);
}

void TMainFrm::buildParts()
{
    // The command objects keep references to the views, so BuildMainArea must have run.
    m_search = new SearchCommands(Ctx, *this, *m_browse, *EvalTW, this);
    m_project = new ProjectCommands(Ctx, *this, {EvalTW, CutListTW}, this);
    m_printing = new PrintCommands(*this, this);
    m_printing->setSources(m_browse->Viewer, CutListTW, EvalTW);
    // The views' own print buttons go to the same slots as the File menu's print items.
    connect(CutListTW, &CutListView::printRequested, m_printing, &PrintCommands::cgPreviewBtnClick);
    connect(EvalTW, &EvaluationView::printRequested, m_printing, &PrintCommands::PrintBtnClick);
    connect(m_browse, &BrowsePanels::materialShown, this, &TMainFrm::showMaterialStatus);
    // A wider grid asks the side panels to give up room.
    connect(CutListTW, &CutListView::gridWidthChanged, this, &TMainFrm::MakeRoomForGrid);
}

void TMainFrm::BuildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    File1 = addMenu(bar, "File1", QStringLiteral("&File"));
    // The File menu is refreshed each time just before it opens.
    connect(File1, &QMenu::aboutToShow, m_project, &ProjectCommands::File1Click);
    File1->addAction(m_project->New1);
    File1->addAction(m_project->Open1);
    File1->addMenu(m_project->Reopen1);
    File1->addAction(m_project->Save1);
    File1->addAction(m_project->SaveAs1);
    File1->addSeparator();
    Printcuttinglist1 = addMenuItem(File1, "Printcuttinglist1", QStringLiteral("&Print cutting list..."));
    connect(Printcuttinglist1, &QAction::triggered, m_printing, &PrintCommands::cgPreviewBtnClick);
    Printevaluation1 = addMenuItem(File1, "Printevaluation1", QStringLiteral("P&rint  evaluation.."));
    connect(Printevaluation1, &QAction::triggered, m_printing, &PrintCommands::PrintBtnClick);
    Printinformation1 = addMenuItem(File1, "Printinformation1", QStringLiteral("Print information.."));
    connect(Printinformation1, &QAction::triggered, m_printing, &PrintCommands::Printinformation1Click);
    for (QAction *print : {Printcuttinglist1, Printevaluation1, Printinformation1})
        print->setIcon(CommandIcons::print());
    File1->addSeparator();
    m_browse->addDatabasesMenu(File1);
    File1->addSeparator();
    Exit1 = addMenuItem(File1, "Exit1", QStringLiteral("E&xit"));
    connect(Exit1, &QAction::triggered, this, &TMainFrm::Exit1Click);

    Appearance1 = addMenu(bar, "Appearance1", QStringLiteral("Appearance"));
    // The exclusive group keeps one skin checked; at build time it is Skins::current(), and
    // ApplySkin re-checks it later.
    SpTBXSkinGroupItem1 = new QActionGroup(this);
    SpTBXSkinGroupItem1->setObjectName(QStringLiteral("SpTBXSkinGroupItem1"));
    SpTBXSkinGroupItem1->setExclusive(true);
    for (const QString &name : SpTBXSkinGroupItem1FillStrings()) {
        QAction *item = Appearance1->addAction(name);
        item->setCheckable(true);
        item->setData(name);
        item->setChecked(name == Skins::current());
        SpTBXSkinGroupItem1->addAction(item);
    }
    connect(SpTBXSkinGroupItem1, &QActionGroup::triggered, this,
            &TMainFrm::SpTBXSkinGroupItem1SkinChange);

    // Options of the browse view.
    View1 = addMenu(bar, "View1", QStringLiteral("Options"));
    // The browse panels fill this menu with their own options.
    m_browse->buildOptionsMenu(View1);

    // Options of the evaluation view.
    View2 = addMenu(bar, "View2", QStringLiteral("Options"));

    Add1 = addMenu(bar, "Add1", QStringLiteral("Add"));
    Add1->addAction(CutListTW->CLAdduser);

    // Commands of the evaluation editor.
    // The Edit menu works on the view on show.
    Edit1 = addMenu(bar, "Edit1", QStringLiteral("&Edit"));
    // The Edit items' state is worked out each time the menu opens, from the current view,
    // selection and clipboard.
    connect(Edit1, &QMenu::aboutToShow, this, &TMainFrm::Edit1Click);
    Undo1 = addMenuItem(Edit1, "Undo1", QStringLiteral("Undo"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(Undo1, &QAction::triggered, this, &TMainFrm::Undo1Click);
    Edit1->addSeparator();
    Cut1 = addMenuItem(Edit1, "Cut1", QStringLiteral("Cut"));
    Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(Cut1, &QAction::triggered, this, &TMainFrm::Cut1Click);
    Copy1 = addMenuItem(Edit1, "Copy1", QStringLiteral("Copy selected text"));
    Copy1->setIcon(CommandIcons::copy());
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(Copy1, &QAction::triggered, this, &TMainFrm::Copy1Click);
    Paste1 = addMenuItem(Edit1, "Paste1", QStringLiteral("Paste"));
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(Paste1, &QAction::triggered, this, &TMainFrm::Paste1Click);
    Edit1->addSeparator();
    Selectall1 = addMenuItem(Edit1, "Selectall1", QStringLiteral("Select all"));
    Selectall1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(Selectall1, &QAction::triggered, this, &TMainFrm::Selectall1Click);

    // The evaluation view's menus, which it fills.
    Format1 = addMenu(bar, "Format1", QStringLiteral("&Format"));
    // Format1 and Insert1, like View2, stay empty here; wireEvaluation hands them to the
    // evaluation view to fill.
    Insert1 = addMenu(bar, "Insert1", QStringLiteral("&Insert"));

    Help1 = addMenu(bar, "Help1", QStringLiteral("&Help"));
    Contents1 = addMenuItem(Help1, "Contents1", QStringLiteral("&Contents"));
    connect(Contents1, &QAction::triggered, this, &TMainFrm::Contents1Click);
    SearchforHelpOn1 = addMenuItem(Help1, "SearchforHelpOn1", QStringLiteral("&Search for Help On..."));
    connect(SearchforHelpOn1, &QAction::triggered, this, &TMainFrm::SearchforHelpOn1Click);
    Contactus1 = addMenuItem(Help1, "Contactus1", QStringLiteral("Contact us.."));
    connect(Contactus1, &QAction::triggered, this, &TMainFrm::Contactus1Click);
    Help1->addSeparator();
    About1 = addMenuItem(Help1, "About1", QStringLiteral("&About..."));
    connect(About1, &QAction::triggered, this, &TMainFrm::About1Click);
}

void TMainFrm::BuildToolbars()
{
    MainToolbar = addToolBar(QStringLiteral("Main"));
    MainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    MainToolbar->setIconSize(QSize(24, 24));
    MainToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    MainToolbar->addActions({m_project->NewBtn, m_project->OpenFileBtn, m_project->SaveFileBtn});
    MainToolbar->addSeparator();

    ViewButtons = new QActionGroup(this);
    ViewButtons->setObjectName(QStringLiteral("ViewButtons"));
    ViewButtons->setExclusive(true);
    BrowseBtn = addToolButton(MainToolbar, "BrowseBtn", QStringLiteral("Browse"),
                              QStringLiteral("Browse the materials"), QStyle::SP_FileDialogDetailedView);
    CutListBtn = addToolButton(MainToolbar, "CutListBtn", QStringLiteral("Cutting list"),
                               QStringLiteral("Make a cutting list"), QStyle::SP_FileDialogListView);
    EvalBtn = addToolButton(MainToolbar, "EvalBtn", QStringLiteral("Evaluation"),
                            QStringLiteral("Write an evaluation"), QStyle::SP_FileDialogContentsView);
    // Each button's data is its view number, 0 to 2, the value SetView and BrowseBtnClick use.
    int view = 0;
    for (QAction *button : {BrowseBtn, CutListBtn, EvalBtn}) {
        button->setCheckable(true);
        button->setData(view++);
        ViewButtons->addAction(button);
    }
    BrowseBtn->setChecked(true);
    // One slot handles all three buttons through the group's triggered signal.
    connect(ViewButtons, &QActionGroup::triggered, this, &TMainFrm::BrowseBtnClick);
    MainToolbar->addSeparator();

    m_search->buildButtons(MainToolbar);

    AVseparator = MainToolbar->addSeparator();
    AVseparator->setObjectName(QStringLiteral("AVseparator"));
    AVLabel = new QLabel(QStringLiteral("This material is not available in your workshop"), MainToolbar);
    AVLabel->setObjectName(QStringLiteral("AVLabel"));
    QPalette red = AVLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    AVLabel->setPalette(red);
    AVLabel->setStyleSheet(QStringLiteral("color: red;"));
    AVLabelAction = MainToolbar->addWidget(AVLabel);
    // The warning and its separator stay hidden until showMaterialStatus reports an unavailable
    // material.
    AVseparator->setVisible(false);
    AVLabelAction->setVisible(false);

    // The evaluation view's toolbars.
    addToolBarBreak();
    // These three toolbars start on a row of their own and are shown only in the evaluation view.
    FileTB = addToolBar(QStringLiteral("File"));
    FileTB->setObjectName(QStringLiteral("FileTB"));
    TextFormatTB = addToolBar(QStringLiteral("Text format"));
    TextFormatTB->setObjectName(QStringLiteral("TextFormatTB"));
    TableToolbar = addToolBar(QStringLiteral("Table"));
    TableToolbar->setObjectName(QStringLiteral("TableToolbar"));
}

void TMainFrm::BuildPanels()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    m_browse->BuildPanels();
    addDockWidget(Qt::LeftDockWidgetArea, m_browse->GroupDP);
    splitDockWidget(m_browse->GroupDP, m_browse->MaterialsDP, Qt::Vertical);
    addDockWidget(Qt::RightDockWidgetArea, m_browse->SizeDP);
    // The stock and custom buttons sit in the browse panels but add rows to the cutting list.
    connect(m_browse->AddStockBtn, &QAction::triggered, CutListTW, &CutListView::AddStockBtnClick);
    connect(m_browse->AddCustomBtn, &QAction::triggered, CutListTW, &CutListView::AddDefBtnClick);
    // The side panels keep their share of the window when it is resized.
    m_panelShares = new PanelShares(this);
}

void TMainFrm::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    InfoLabel = ShownText::label(bar, QStringLiteral("InfoLabel"));
    MatLabel = ShownText::label(bar, QStringLiteral("MatLabel"));
    HintLabel = ShownText::label(bar, QStringLiteral("HintLabel"));
    bar->addWidget(InfoLabel);
    bar->addWidget(statusSeparator(bar));
    bar->addWidget(MatLabel);
    bar->addWidget(statusSeparator(bar));
    // The stretch of 1 gives the hint label all the room left over.
    bar->addWidget(HintLabel, 1);
}

// ---------------------------------------------------------------------------------------
// Start-up

void TMainFrm::wireEvaluation()
{
    // The evaluation view fills these toolbars and menus with its commands.
    EvalTW->BuildEvaluationCommands({FileTB, TextFormatTB, TableToolbar, View2, Format1, Insert1});
    // The formatting and the table toolbar each on a row of its own, so that every control
    // of the formatting has room beside the font boxes.
    insertToolBarBreak(TextFormatTB);
    insertToolBarBreak(TableToolbar);
    connect(EvalTW, &EvaluationView::selectionChanged, this, [this] {
        // Selection changes update the Edit items only while the evaluation view is shown.
        if (View == ViewEvaluation)
            UpdateEditItems();
    });
}

void TMainFrm::FormCreate(const QString &projectArgument)
{
    EvalTW->SetupSpelling();
    // Settings come first, since they set DataDir, which InitDatabases reads.
    ReadSettings();
    InitDatabases();
    // With no usable stored position the window is fitted to the screen's work area.
    if (!LoadWindowSettings())
        FitToWorkArea();
    InitLayout();

    // The grid is set up before a project fills it.
    CutListTW->InitGrid();
    // The grid is ready by now, so the project can fill it.
    m_project->openAtStart(projectArgument);

    // When no prompt for the user name is wanted, the logon name is taken.
    if (PromptForUserName == 0)
        m_printing->UserName = GetWindowsUserName();
    m_project->LoadMRU(preferenceKey());
}

void TMainFrm::ReadSettings()
{
    if (SharedSettings::fileExists()) {
        const QString dir = SharedSettings::userDirectory();
        // An empty user folder from the settings leaves Ctx.UserDir as it was.
        if (!dir.isEmpty())
            Ctx.UserDir = dir;
        SharedSettings::readCurrency(Ctx.Currency);
        PromptForUserName = SharedSettings::promptForUserName();
    }
    // An empty or missing folder gives the program folder's "data"; a folder named
    // without its trailing separator is used as a folder all the same.
    Ctx.DataDir = SharedSettings::dataFolder();
    Ctx.ImagesDir = SharedSettings::imagesFolder(Ctx.DataDir);
    m_browse->Viewer->setImagesDir(Ctx.ImagesDir);
}

void TMainFrm::InitDatabases()
{
    // One step: the first error ends it, is shown, and start-up goes on.
    try {
        const QString aliases = Paths::resolveIn(Ctx.DataDir, QStringLiteral("DB.dfg"));
        Ctx.Aliases->Clear();
        // The aliases file is loaded with whether it lies within the data folder, and the
        // Databases menu is built from it.
        Ctx.Aliases->LoadFromFile(aliases, WithinDataFolder(Ctx.DataDir, aliases));
        m_browse->BuildDatabasesMenu();
        const QString master = Paths::resolveIn(Ctx.DataDir, QStringLiteral("masterDB.mdx"));
        if (Paths::fileExists(master)) {
            m_browse->LoadDatabase(master);
            // The alias that names the master database is the one loaded; none when no
            // alias names it.
            Ctx.LoadedDatabase = -1;
            for (int i = 0; i < Ctx.Aliases->Count(); ++i) {
                const QString fileName = Ctx.Aliases->FileName(i);
                // The alias counts only when it is an alias file name that resolves to the same
                // path as the master database.
                if (IsAliasFileName(Ctx.DataDir, fileName) && AliasFilePath(Ctx.DataDir, fileName) == master) {
                    Ctx.LoadedDatabase = i;
                    break;
                }
            }
        }
    } catch (...) {
        // A failure in any step skips the steps after it; the error is shown and the window still
        // opens.
        ErrorGuard::showCurrent(this);
    }
}

bool TMainFrm::GetWorkArea(WinRect &area) const
{
    // The window's own screen, else the primary screen; with neither, or an empty available area,
    // there is no work area.
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return false;
    const QRect available = s->availableGeometry();
    if (!available.isValid() || available.isEmpty())
        return false;
    area = fromQRect(available);
    return true;
}

namespace {
QSize screenSize(const QWidget *w)
{
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // 1024 x 768 when no screen can be found.
    return s ? s->geometry().size() : QSize(1024, 768);
}
} // namespace

void TMainFrm::FitToWorkArea()
{
    WinRect area;
    std::optional<WinRect> workArea;
    if (GetWorkArea(area))
        workArea = area;
    const QSize size = screenSize(this);
    // An empty result means maximise, as in the "no work area" row of the placement tests.
    const std::optional<WinRect> bounds = ::FitToWorkArea(workArea, size.width(), size.height());
    if (bounds)
        setGeometry(toQRect(*bounds));
    else
        setWindowState(windowState() | Qt::WindowMaximized);
}

WinRect TMainFrm::GetDefaultBounds() const
{
    WinRect area;
    std::optional<WinRect> workArea;
    if (GetWorkArea(area))
        workArea = area;
    const QSize size = screenSize(this);
    // The same pure helper that the placement tests check, fed with this window's screen.
    return ::GetDefaultBounds(workArea, size.width(), size.height());
}

// Returns false when there is no store, no 16-byte position, or a position of zero or negative
// size; the skin and viewer settings are still applied when only the position is missing.
bool TMainFrm::LoadWindowSettings()
{
    const PrefStore key = preferenceKey();
    if (!key.exists())
        return false;

    m_browse->loadViewerSettings(key);
    if (const auto skin = key.readString(QStringLiteral("skin")))
        ApplySkin(*skin);

    const bool maximised = key.readInt(QStringLiteral("maximised")).value_or(0) != 0;
    const auto position = key.readBinary(QStringLiteral("position"), 16);
    if (!position)
        return false;
    const WinRect r = rectFromBytes(*position);
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    setGeometry(toQRect(r));
    if (maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void TMainFrm::SaveWindowSettings()
{
    PrefStore key = preferenceKey();
    // Nothing is written to a store that cannot be written.
    if (!key.isWritable())
        return;
    m_browse->saveViewerSettings(key);
    key.writeString(QStringLiteral("skin"), Skins::current());
    const bool maximised = isMaximized();
    key.writeInt(QStringLiteral("maximised"), maximised ? 1 : 0);
    // A maximised window's geometry would be the maximised frame, so the default bounds are stored
    // instead and are used when the window is next un-maximised.
    const WinRect bounds = maximised ? GetDefaultBounds() : fromQRect(geometry());
    key.writeBinary(QStringLiteral("position"), rectBytes(bounds));
    key.flush();
}

void TMainFrm::InitLayout()
{
    EvalTW->hide();
    CutListTW->hide();
    // Both other views are hidden first, so SetView(0) starts from the browse view alone.
    SetView(0);
}

QString TMainFrm::GetWindowsUserName()
{
    return SystemInfo::logonName();
}

void TMainFrm::MapHelpContexts(HelpRouter &router)
{
    router.mapContext(ViewerHelp::BrowseView, QStringLiteral("browse.html"));
    router.mapContext(ViewerHelp::CuttingList, QStringLiteral("cuttinglist.html"));
    router.mapContext(ViewerHelp::AddToCuttingList, QStringLiteral("addtocuttinglist.html"));
    router.mapContext(ViewerHelp::UserDefinedItem, QStringLiteral("userdefineditem.html"));
    router.mapContext(ViewerHelp::Search, QStringLiteral("search.html"));
    router.mapContext(ViewerHelp::SearchResults, QStringLiteral("searchresults.html"));
    router.mapContext(ViewerHelp::Evaluation, QStringLiteral("evaluation.html"));
}

void TMainFrm::SetupHelp()
{
    // Without help, the Contents and Search items are disabled.
    const bool available = HelpRouter1->isAvailable();
    Contents1->setEnabled(available);
    SearchforHelpOn1->setEnabled(available);
}

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown is set before FormShow runs, because LayOutPanels does nothing until it is true; the
    // later shows skip FormShow.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainFrm::FormShow()
{
    // The splash form made in main goes when the window is first shown.
    delete SplashFrm;
    SplashFrm = nullptr;
    // The busy cursor set at start-up is restored only if it is still in place.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    SetupHelp();
    CutListTW->UpdateGridButtons();
    LayOutPanels();
    // The cutting-list view may be current already when a project opened at start chose it.
    if (View == ViewCuttingList)
        MakeRoomForGrid();
}

// ---------------------------------------------------------------------------------------
// Hints, skins, help

bool TMainFrm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips go to the hint label, and returning true keeps QMainWindow from showing them
        // in the status bar's own message area.
        AppHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every event of the application, but only mouse moves sent to this window's
    // QWindow are used; they carry the pointer's global position.
    if (event->type() == QEvent::MouseMove && watched == windowHandle())
        DropStaleHover(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::DropStaleHover(const QPoint &pointer)
{
    // After a dialog that opened with the pointer on a toolbar button, Qt sends that button
    // no leave when the pointer moves on: it keeps its hover frame, and a view button so
    // framed looks down beside the one that is. Every toolbar of the window, the views'
    // own too.
    for (QToolBar *bar : findChildren<QToolBar *>()) {
        // Each tool button of each toolbar is checked against the pointer's position.
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            dropStaleHover(button, pointer);
    }
}

void TMainFrm::AppHint(const QString &hint)
{
    HintLabel->setText(hint);
}

void TMainFrm::ApplySkin(const QString &name)
{
    // An unknown skin name leaves the menu and panels untouched.
    if (!Skins::apply(name))
        return;
    const QString current = Skins::current();
    for (QAction *item : SpTBXSkinGroupItem1->actions())
        item->setChecked(item->data().toString() == current);
    // The browse panels are told whether the Default skin is the current one.
    m_browse->setSkinIsDefault(current == QLatin1String("Default"));
}

void TMainFrm::SpTBXSkinGroupItem1SkinChange(QAction *item)
{
    // The group's signal may carry no action.
    if (item)
        ApplySkin(item->data().toString());
}

void TMainFrm::About1Click()
{
    guarded(this, [this] {
        TAboutFrm about(this, TAboutFrm::Program::Viewer);
        about.exec();
    });
}

void TMainFrm::Contents1Click()
{
    HelpRouter1->showContents(this);
}

void TMainFrm::SearchforHelpOn1Click()
{
    // The help search opens with no search text.
    HelpRouter1->showSearch(QString(), this);
}

void TMainFrm::Contactus1Click()
{
    SystemInfo::openWebAddress(ContactAddress());
}

void TMainFrm::Exit1Click()
{
    close();
}

// ---------------------------------------------------------------------------------------
// Document state and closing

void TMainFrm::SetModified()
{
    m_project->SetModified();
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open; FormClose runs only when closing goes ahead.
    if (!m_project->ConfirmClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainFrm::FormClose()
{
    // The window settings are saved while the window is still whole.
    SaveWindowSettings();
    // The program ends now: its help goes with the window, and the re-open list is on
    // disk at once (the window's destruction writes it again).
    HelpRouter1->closeWindow();
    PrefStore key = preferenceKey();
    m_project->SaveMRU(key);
    m_printing->FooterTemplate.clear();
}

// ---------------------------------------------------------------------------------------
// The Edit menu

void TMainFrm::UpdateEditItems()
{
    const bool evaluation = View == ViewEvaluation;
    // Cut, Paste and Undo appear only in the evaluation view; Copy and Select all appear in every
    // view.
    Cut1->setVisible(evaluation);
    Paste1->setVisible(evaluation);
    Undo1->setVisible(evaluation);
    if (View == ViewBrowse) {
        Copy1->setEnabled(m_browse->Viewer->textCursor().hasSelection());
        Selectall1->setEnabled(true);
    } else if (View == ViewCuttingList) {
        // Copy takes the whole grid, so it is enabled whenever the list has a row.
        Copy1->setEnabled(Ctx.CuttingList->Count() > 0);
        Selectall1->setEnabled(false);
    } else if (evaluation) {
        const QTextCursor c = EvalTW->Editor->textCursor();
        const bool selected = c.hasSelection();
        Cut1->setEnabled(selected);
        Copy1->setEnabled(selected);
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        // Paste is enabled when the clipboard offers any format at all.
        Paste1->setEnabled(clip && !clip->formats().isEmpty());
        Undo1->setEnabled(true);
        Selectall1->setEnabled(true);
    }
}

void TMainFrm::Edit1Click()
{
    UpdateEditItems();
}

void TMainFrm::Undo1Click()
{
    EvalTW->Editor->undo();
}

void TMainFrm::Cut1Click()
{
    if (View == ViewEvaluation)
        EvalTW->Editor->cut();
}

void TMainFrm::Copy1Click()
{
    if (View == ViewBrowse) {
        m_browse->Viewer->copy();
    } else if (View == ViewCuttingList) {
        // The grid as text: a line per row, its cells separated by tabs.
        QApplication::clipboard()->setText(CutListTW->GridText());
    } else if (View == ViewEvaluation) {
        EvalTW->Editor->copy();
    }
}

void TMainFrm::Paste1Click()
{
    if (View == ViewEvaluation)
        EvalTW->Editor->paste();
}

void TMainFrm::Selectall1Click()
{
    if (View == ViewBrowse)
        m_browse->Viewer->selectAll();
    else if (View == ViewEvaluation)
        EvalTW->Editor->selectAll();
}

// ---------------------------------------------------------------------------------------
// Views

void TMainFrm::SetView(int v)
{
    // A view number outside 0 to 2 changes nothing here.
    if (v < 0 || v > 2)
        return;
    // Read before any panel is shown, to know whether they come back from the evaluation view.
    const bool panelsWereHidden = m_browse->MaterialsDP->isHidden();
    // The menu bar is not repainted while its menus are swapped below.
    menuBar()->setUpdatesEnabled(false);
    // The evaluation view's panels and toolbars take turns: what goes is hidden before
    // what comes is shown, so that the frame never lays the side panels out beside the
    // evaluation's toolbars (it would take their rows from the groups).
    if (v == ViewEvaluation)
        m_browse->showPanelsFor(v);
    CutListTW->setVisible(v == 1);
    EvalTW->setVisible(v == 2);
    FileTB->setVisible(v == 2);
    TextFormatTB->setVisible(v == 2);
    TableToolbar->setVisible(v == 2);
    if (v != ViewEvaluation)
        m_browse->showPanelsFor(v);
    Format1->menuAction()->setVisible(v == 2);
    Insert1->menuAction()->setVisible(v == 2);
    View1->menuAction()->setVisible(v == 0);
    View2->menuAction()->setVisible(v == 2);
    Add1->menuAction()->setVisible(v == 1);
    // View is set before UpdateEditItems, which reads it.
    View = static_cast<ViewValue>(v);
    UpdateEditItems();
    menuBar()->setUpdatesEnabled(true);
    // Coming back from the evaluation view, the side panels get their earlier sizes again.
    if (v != ViewEvaluation && panelsWereHidden)
        RestorePanels();
    if (v == ViewCuttingList) {
        MakeRoomForGrid();
    } else if (v == ViewBrowse && m_panelsGaveRoom) {
        m_panelsGaveRoom = false;
        FitPanelsToContent();
    }
}

void TMainFrm::showView(int v)
{
    // A project's view number outside 0 to 2 is kept (and saved again); it shows no
    // other view and leaves no button down.
    View = static_cast<ViewValue>(v);
    // For 7, View holds 7, SetView returns at once, and CheckViewButtons leaves every button up.
    SetView(v);
    CheckViewButtons(v);
}

void TMainFrm::CheckViewButtons(int v)
{
    // The group itself lets the button go down, so that it knows which one is down and lets
    // it come up when another is pressed. A view number outside 0 to 2 leaves no button down.
    const QList<QAction *> buttons{BrowseBtn, CutListBtn, EvalBtn};
    // Checking first and unchecking after means that when no button matches, the second loop
    // raises every button.
    for (QAction *button : buttons) {
        if (button->data().toInt() == v)
            button->setChecked(true);
    }
    for (QAction *button : buttons) {
        if (button->data().toInt() != v)
            button->setChecked(false);
    }
}

void TMainFrm::BrowseBtnClick(QAction *button)
{
    if (!button)
        return;
    const int v = button->data().toInt();
    // The button stays down even when pressed again, and pressing the current view's button does
    // nothing more.
    button->setChecked(true);
    if (v == View)
        return;
    SetView(v);
}

void TMainFrm::showMaterialStatus(const QString &info, const QString &name, bool unavailable)
{
    // The red warning and its separator show only for an unavailable material.
    AVseparator->setVisible(unavailable);
    AVLabelAction->setVisible(unavailable);
    InfoLabel->setText(info);
    MatLabel->setText(name);
}

void TMainFrm::MakeRoomForGrid()
{
    // Acts only in the cutting-list view, and only after the panel shares and central widget
    // exist.
    if (View != ViewCuttingList || !m_panelShares || !centralWidget())
        return;
    // For example, a grid needing 1200 px in a 1000 px centre is missing 200 px.
    int missing = CutListTW->gridWidthNeeded() - centralWidget()->width();
    if (missing <= 0)
        return;
    // The panels give up only the room beyond what their texts need, the stock sizes
    // first, then the groups and materials; beyond that the grid scrolls.
    const QList<int> needed = contentPanelWidths();
    // A visible dock gives what it has beyond its least width, up to what is still missing: 300
    // wide with 220 needed gives 80, which leaves 120 for the left dock; a hidden dock keeps its
    // width.
    const auto room = [&missing](QDockWidget *dock, int least) {
        if (!dock->isVisible())
            return dock->width();
        const int given = std::clamp(dock->width() - std::max(least, dock->minimumWidth()), 0, missing);
        missing -= given;
        return dock->width() - given;
    };
    QDockWidget *sizes = m_browse->SizeDP;
    // The left column is measured by the groups' panel when it is visible, else by the materials'
    // panel.
    QDockWidget *leftDock = m_browse->GroupDP->isVisible() ? m_browse->GroupDP : m_browse->MaterialsDP;
    // The stock sizes panel keeps at least the width its toolbar needs.
    const int right = room(sizes, std::max(needed[1], m_browse->StockToolbar->sizeHint().width()));
    const int left = room(leftDock, needed[0]);
    // When neither dock could give anything, nothing is resized and the grid scrolls.
    if (right == sizes->width() && left == leftDock->width())
        return;
    m_panelShares->setSizes({leftDock, sizes}, {left, right}, Qt::Horizontal);
    // Recorded so that the next switch to the browse view fits the panels to their content again.
    m_panelsGaveRoom = true;
}

QList<int> TMainFrm::contentPanelWidths() const
{
    // At most this share of the window for each side, so that the page keeps the most.
    constexpr double MostOfWindow = 0.3;
    // In a 1600 px window each side may take at most 480 px.
    const int most = int(width() * MostOfWindow);
    const QList<int> widths = m_browse->panelWidths(most);
    return {qMin(widths[0], most), qMin(widths[1], most)};
}

void TMainFrm::LayOutPanels()
{
    QDockWidget *groups = m_browse->GroupDP;
    QDockWidget *materials = m_browse->MaterialsDP;
    // Nothing is laid out before the first show or while the materials panel is hidden.
    if (!m_shown || materials->isHidden())
        return;
    // The docks where the frame has put them, with the toolbars of this view.
    layout()->activate();
    // Only when both panels are docked in the same area and the same column, one above the other.
    if (!groups->isHidden() && !groups->isFloating() && !materials->isFloating()
        && dockWidgetArea(groups) == dockWidgetArea(materials) && groups->x() == materials->x()) {
        // The group list stands above the material list, as tall as its entries; the
        // materials keep at least their least height.
        const int column = groups->height() + materials->height();
        // With a 600 px column, a group list wanting 250 and materials needing 200, the top gets
        // min(250, 400) = 250 and the materials 350; qMax(1, …) keeps each panel at least 1 px.
        const int top = qMax(1, qMin(m_browse->groupPanelHeight(), column - materials->minimumSizeHint().height()));
        m_panelShares->setSizes({groups, materials}, {top, qMax(1, column - top)}, Qt::Vertical);
    }
    FitPanelsToContent();
    // After the first layout, RestorePanels applies the stored shares instead of laying the panels
    // out again.
    m_panelsLaidOut = true;
    // The panels at their new sizes now, for what measures the room beside them next.
    layout()->activate();
}

void TMainFrm::RestorePanels()
{
    // The first restore, with no layout done yet, lays the panels out instead.
    if (!m_panelsLaidOut) {
        LayOutPanels();
        return;
    }
    layout()->activate();
    // The layout is activated before and after, so the shares act on the docks' current positions
    // and what follows measures their new ones.
    m_panelShares->apply();
    layout()->activate();
}

void TMainFrm::FitPanelsToContent()
{
    // The left column (groups over materials) takes the width of the groups' panel.
    m_panelShares->setSizes({m_browse->GroupDP, m_browse->SizeDP}, contentPanelWidths(), Qt::Horizontal);
}
