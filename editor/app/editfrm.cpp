/*
 * Builds the editor's main window. It creates feature objects that hand over their lists, buttons,
 * grids and actions; these are laid out here into side panels, tabs, a toolbar, a status bar and
 * menus, and the menu and tab signals are then connected to handlers. Construction runs in a fixed
 * order: features, frame, menus, wiring, then FormCreate, which reads the settings, opens the
 * start database and sets the first view. The first show defers FormShow to the event loop, where
 * the splash is removed and the password is asked for. Ctx, Modified, Editing and Unlocked hold
 * the state that the window and the features share.
 */
#include "editfrm.h"

#include "aboutform.h"
#include "databasecommands.h"
#include "editorhelp.h"
#include "errorguard.h"
#include "groupcommands.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "materialcommands.h"
#include "moneycommands.h"
#include "pagetools.h"
#include "pageeditor.h"
#include "pageviews.h"
#include "passwordcommands.h"
#include "paths.h"
#include "prompter.h"
#include "propertycommands.h"
#include "recordpanes.h"
#include "sharedsettings.h"
#include "shownlabel.h"
#include "showntext.h"
#include "skins.h"
#include "spellchecker.h"
#include "splashform.h"
#include "systeminfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A side panel: its list above a row of buttons.
QDockWidget *addPanel(QMainWindow *window, Qt::DockWidgetArea area, const QString &title, const QString &dockName,
                      QAbstractItemView *list, const QList<QPushButton *> &buttons)
{
    // The panel can be moved and floated but has no close button, because DockWidgetClosable is
    // left out. Only tab changes show or hide it.
    auto *dock = new QDockWidget(title, window);
    dock->setObjectName(dockName);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *panel = new QWidget(dock);
    panel->setObjectName(dockName + QStringLiteral("Panel"));
    auto *layout = new QVBoxLayout(panel);
    // Zero margins let the list and button row fill the dock.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("buttons"));
    layout->addLayout(row);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    dock->setWidget(panel);
    window->addDockWidget(area, dock);
    return dock;
}

QWidget *addTab(QTabWidget *tabs, const QString &title, const QString &name, const QList<QWidget *> &widgets)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    tabs->addTab(page, title);
    return page;
}

// items defaults to empty for the Help menu, whose actions are added one by one afterwards.
QMenu *addMenu(QMenuBar *bar, const QString &title, const QString &name, const QList<QAction *> &items = {})
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->addActions(items);
    return menu;
}

QAction *addMenuAction(QMenu *menu, const QString &text, const QString &name)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

TEditFrm::TEditFrm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EditFrm"));
    // Features come first because createFrame and createMenus take their widgets and actions.
    // wireFeatures needs the menus, and FormCreate needs everything built.
    createFeatures();
    createFrame();
    createMenus();
    wireFeatures();
    FormCreate();
}

TEditFrm::~TEditFrm()
{
    // FormDestroy clears the record panes and the configuration while every feature still exists.
    FormDestroy();
    // The components outlive the window's own part and the features: nothing they signal
    // while they are taken down may reach either.
    const QList<QObject *> receivers{this, m_records, m_files, m_groups, m_materials,
                                     m_properties, m_money, m_pages, m_password};
    // findChildren searches at every depth. The features are themselves children, so their signals
    // to one another are cut as well as those to the window.
    for (QObject *child : findChildren<QObject *>())
        for (QObject *receiver : receivers)
            QObject::disconnect(child, nullptr, receiver, nullptr);
}

void TEditFrm::createFeatures()
{
    // PageTools must exist before RecordPanes, which takes it. The command features take
    // RecordPanes, and PasswordCommands takes only the window.
    m_pages = new PageTools(Ctx, *this, this);
    m_records = new RecordPanes(Ctx, *this, *m_pages, this);
    m_files = new DatabaseCommands(Ctx, *this, *m_records, this);
    m_groups = new GroupCommands(Ctx, *this, *m_records, this);
    m_materials = new MaterialCommands(Ctx, *this, *m_records, this);
    m_properties = new PropertyCommands(Ctx, *this, *m_records, this);
    m_money = new MoneyCommands(Ctx, *this, *m_records, this);
    m_password = new PasswordCommands(this);
}

void TEditFrm::createFrame()
{
    MainTB = addToolBar(QStringLiteral("Main"));
    MainTB->setObjectName(QStringLiteral("MainTB"));
    MainTB->setMovable(false);
    MainTB->addActions(m_files->toolButtons());
    MainTB->addSeparator();
    MainTB->addActions(m_records->editCommands());
    MainTB->addSeparator();
    MainTB->addWidget(m_records->statusLabel());

    using Panel = RecordPanes::Panel;
    // Groups and materials go on the left, properties and sizes on the right. The size panel's
    // button row ends with the currency buttons.
    GroupDP = addPanel(this, Qt::LeftDockWidgetArea, QStringLiteral("Groups"), QStringLiteral("GroupDP"),
                       m_records->panelList(Panel::Groups), m_groups->panelButtons());
    MaterialDP = addPanel(this, Qt::LeftDockWidgetArea, QStringLiteral("Materials"), QStringLiteral("MaterialDP"),
                          m_records->panelList(Panel::Materials), m_materials->panelButtons());
    PropsDP = addPanel(this, Qt::RightDockWidgetArea, QStringLiteral("Properties"), QStringLiteral("PropsDP"),
                       m_records->panelList(Panel::Properties), m_records->panelButtons(Panel::Properties));
    SizeDP = addPanel(this, Qt::RightDockWidgetArea, QStringLiteral("Sizes"), QStringLiteral("SizeDP"),
                      m_records->panelList(Panel::Sizes),
                      m_records->panelButtons(Panel::Sizes) + m_money->panelButtons());

    MainPC = new QTabWidget(this);
    MainPC->setObjectName(QStringLiteral("MainPC"));
    PropsTab = addTab(MainPC, QStringLiteral("Properties"), QStringLiteral("PropsTab"),
                      {m_records->availableCheck(), m_records->propertyGrid()});
    SizeTab = addTab(MainPC, QStringLiteral("Sizes and costs"), QStringLiteral("SizeTab"), {m_records->sizeGrid()});
    InfoTab = addTab(MainPC, QStringLiteral("Pictures and information"), QStringLiteral("InfoTab"),
                     {m_pages->toolBar(), m_records->pageViewer(), m_pages->pageEditor()});
    setCentralWidget(MainPC);
    // Room for every column of the size grid; the panels take what is left.
    MainPC->setMinimumWidth(m_records->gridWidth() + 40);
    // Starting width of 200 pixels for the group, property and size panel columns.
    resizeDocks({GroupDP, PropsDP, SizeDP}, {200, 200, 200}, Qt::Horizontal);

    // The keyboard's order: the four lists, the tabs, the panels' buttons, then the panes.
    QList<QWidget *> order;
    for (Panel panel : {Panel::Groups, Panel::Materials, Panel::Properties, Panel::Sizes})
        order << m_records->panelList(panel);
    order << MainPC;
    for (QPushButton *button : m_groups->panelButtons() + m_materials->panelButtons()
                                   + m_records->panelButtons(Panel::Properties)
                                   + m_records->panelButtons(Panel::Sizes) + m_money->panelButtons())
        order << button;
    order << m_records->availableCheck() << m_records->propertyGrid() << m_records->sizeGrid()
          << m_records->pageViewer() << m_pages->pageEditor();
    // Only toolbar tools that accept Tab focus join the chain.
    for (QWidget *tool : m_pages->toolBar()->findChildren<QWidget *>())
        if (tool->focusPolicy() & Qt::TabFocus)
            order << tool;
    // Each pair sets the next widget after the one before it, building one chain from the first
    // entry to the last.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // The hint label gets stretch 1, so the record labels keep their own width and the hint takes
    // the rest.
    HintLabel = ShownText::label(this, QStringLiteral("HintLabel"));
    for (QLabel *label : m_records->recordLabels())
        statusBar()->addWidget(label);
    statusBar()->addWidget(HintLabel, 1);
}

void TEditFrm::createMenus()
{
    // Menu bar order: File, Edit, New, Data, Currency, Alias, Password, Help.
    MenuTB = menuBar();
    MenuTB->setObjectName(QStringLiteral("MenuTB"));

    File1 = addMenu(MenuTB, QStringLiteral("&File"), QStringLiteral("File1"), m_files->fileItems());
    File1->addSeparator();
    File1->addMenu(m_files->databasesMenu());
    File1->addSeparator();
    Exit1 = addMenuAction(File1, QStringLiteral("E&xit"), QStringLiteral("Exit1"));

    Edit1 = addMenu(MenuTB, QStringLiteral("&Edit"), QStringLiteral("Edit1"), m_groups->editItems());
    Edit1->addSeparator();
    Edit1->addActions(m_properties->editItems());
    Edit1->addSeparator();
    Edit1->addActions(m_materials->editItems());

    New2 = addMenu(MenuTB, QStringLiteral("&New"), QStringLiteral("New2"),
                   m_groups->newItems() + m_materials->newItems() + m_properties->newItems());

    Data1 = addMenu(MenuTB, QStringLiteral("Data"), QStringLiteral("Data1"), m_records->tickCommands());
    Data1->addSeparator();
    SortAZ1 = Data1->addMenu(QStringLiteral("Sort  A-Z"));
    SortAZ1->setObjectName(QStringLiteral("SortAZ1"));
    SortAZ1->addActions(m_materials->sortItems());

    Currency1 = addMenu(MenuTB, QStringLiteral("Currency"), QStringLiteral("Currency1"), m_money->currencyItems());
    Alias1 = addMenu(MenuTB, QStringLiteral("Alias"), QStringLiteral("Alias1"), m_files->aliasItems());
    Password1 = addMenu(MenuTB, QStringLiteral("Password"), QStringLiteral("Password1"),
                        m_password->passwordItems());

    Help1 = addMenu(MenuTB, QStringLiteral("&Help"), QStringLiteral("Help1"));
    Contents1 = addMenuAction(Help1, QStringLiteral("&Contents"), QStringLiteral("Contents1"));
    SearchforHelpOn1 = addMenuAction(Help1, QStringLiteral("&Search for Help On..."), QStringLiteral("SearchforHelpOn1"));
    Tutorial1 = addMenuAction(Help1, QStringLiteral("Tutorial"), QStringLiteral("Tutorial1"));
    Contactus1 = addMenuAction(Help1, QStringLiteral("Contact us.."), QStringLiteral("Contactus1"));
    Help1->addSeparator();
    About1 = addMenuAction(Help1, QStringLiteral("&About..."), QStringLiteral("About1"));
}

void TEditFrm::wireFeatures()
{
    connect(File1, &QMenu::aboutToShow, m_files, &DatabaseCommands::File1Click);
    connect(Exit1, &QAction::triggered, this, &TEditFrm::Exit1Click);
    connect(Edit1, &QMenu::aboutToShow, this, &TEditFrm::Edit1Click);
    connect(New2, &QMenu::aboutToShow, this, &TEditFrm::New2Click);
    connect(Data1, &QMenu::aboutToShow, m_records, &RecordPanes::Data1Click);
    connect(Alias1, &QMenu::aboutToShow, m_files, &DatabaseCommands::Alias1Click);
    connect(Password1, &QMenu::aboutToShow, m_password, &PasswordCommands::Password1Click);
    connect(Contents1, &QAction::triggered, this, &TEditFrm::Contents1Click);
    connect(SearchforHelpOn1, &QAction::triggered, this, &TEditFrm::SearchforHelpOn1Click);
    connect(Tutorial1, &QAction::triggered, this, &TEditFrm::Tutorial1Click);
    connect(Contactus1, &QAction::triggered, this, &TEditFrm::Contactus1Click);
    connect(About1, &QAction::triggered, this, &TEditFrm::About1Click);
    connect(MainPC, &QTabWidget::currentChanged, this, &TEditFrm::MainPCActiveTabChange);

    connect(m_records, &RecordPanes::materialDeleteKey, m_materials, &MaterialCommands::MatListboxKeyDown);
    connect(m_records, &RecordPanes::sizeButtonsUpdated, m_money, &MoneyCommands::UpdateAutoCostBtn);
}

// ---------------------------------------------------------------------------------------
// Start-up and shutdown

void TEditFrm::FormCreate()
{
    // Currency and folders are read before the guarded block uses Ctx.
    ReadSettings();
    SetupSpelling();
    m_pages->setupSpelling(WPAddSpell);

    guarded(this, [this] {
        // The configuration and material list are reset before the panes are prepared and the
        // start database is opened into them.
        Ctx.Config.reset();
        Modified = false;
        ReadCurrency();
        Ctx.Materials.Clear();
        FitToWorkArea();
        m_pages->prepare();
        m_records->prepare();
        // PropsTab is the first tab and already current, so currentChanged may not fire. For that
        // reason the size panel is hidden by hand here, matching MainPCActiveTabChange.
        MainPC->setCurrentWidget(PropsTab);
        SizeDP->hide();
        m_files->OpenAtStart();
    });

    m_password->FormCreate();
    // With no password required the window is unlocked at once. Otherwise Unlocked stays false
    // until FormShow's Unlock succeeds.
    if (!m_password->PasswordRequired())
        Unlocked = true;
    SetCaption(m_files->currentFile());
    Skins::apply(QStringLiteral("Dream"));
    // The page tools show only while editing on the page tab (see setEditing).
    m_pages->toolBar()->hide();
    UpdateButtons();
    SetupHelp();
}

void TEditFrm::FormShow()
{
    // Runs once, even if the window is shown again.
    if (m_formShown)
        return;
    m_formShown = true;
    delete SplashFrm;
    SplashFrm = nullptr;
    // Each restoreOverrideCursor undoes only one setOverrideCursor, so the loop empties the whole
    // stack.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (isVisible())
        FitToWorkArea(); // again, now that the window frame is known
    if (!m_password->PasswordRequired())
        return;
    if (m_password->Unlock())
        Unlocked = true;
    else
        close();
}

bool TEditFrm::FormCloseQuery()
{
    // A locked window closes without any questions.
    if (!Unlocked)
        return true;
    // The help window and spell check are closed before the questions, so they stay closed even
    // when the user then cancels.
    if (HelpRouter1 && HelpRouter1->window())
        HelpRouter1->window()->close();
    m_pages->CloseSpellCheck();

    if (Editing) {
        Prompter::information(this, QStringLiteral("You are currently editing a record.\r"
                                                   "Please either update or cancel the edit\r"
                                                   "before closing the program"));
        return false;
    }
    // With unsaved changes, the answer to the save question decides. Otherwise only Yes closes,
    // and Cancel keeps the window.
    if (Modified)
        return m_files->AskToSaveChanges(QStringLiteral("before closing the program?"));
    return Prompter::ask(this, Prompter::Kind::Confirmation, QStringLiteral("Exit program?"),
                         Prompter::Yes | Prompter::Cancel)
           == Prompter::ResultYes;
}

void TEditFrm::FormDestroy()
{
    m_records->clear();
    Ctx.Config.reset();
    // Help is uninstalled only if the installed router is still this window's own.
    if (HelpRouter::installed() == HelpRouter1)
        HelpRouter::install(nullptr);
}

void TEditFrm::ReadSettings()
{
    // ReadSettings calls readCurrency only when the settings file exists, and readCurrency checks
    // that again itself.
    if (SharedSettings::fileExists())
        SharedSettings::readCurrency(Ctx.Currency);
    Ctx.DataDir = SharedSettings::dataFolder();
    Ctx.ImagesDir = SharedSettings::imagesFolder(Ctx.DataDir);
}

void TEditFrm::ReadCurrency()
{
    SharedSettings::readCurrency(Ctx.Currency);
}

void TEditFrm::FitToWorkArea()
{
    // With no usable screen geometry the window is maximized instead.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || screen->availableGeometry().isEmpty()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QRect area = screen->availableGeometry();
    // Once shown, the work area is shrunk by the frame borders, so the outer frame fits it.
    // Example: a 0,0–1919,1039 area with 8-pixel side and bottom borders and a 31-pixel top gives
    // a client of 8,31–1911,1031. Before the first show the borders are unknown, which is why
    // FormShow calls this again.
    if (isVisible()) {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        area.adjust(client.left() - frame.left(), client.top() - frame.top(),
                    client.right() - frame.right(), client.bottom() - frame.bottom());
    }
    setGeometry(area);
}

void TEditFrm::AppHint(const QString &Hint)
{
    HintLabel->setText(Hint);
}

void TEditFrm::SetCaption(const QString &FileName)
{
    // Only the file name appears, without its folder; an empty name gives "[]".
    setWindowTitle(ShownText::caption(QStringLiteral("Quarrix - database editor [") + QFileInfo(FileName).fileName()
                                      + QStringLiteral("]")));
}

void TEditFrm::SetupHelp()
{
    // The router is created and installed once. Later calls only refresh Contents and Search,
    // while Tutorial and Contact stay enabled.
    if (!HelpRouter1) {
        HelpRouter1 = new HelpRouter(QStringLiteral("editor"), this);
        EditorHelp::mapContexts(*HelpRouter1);
        HelpRouter::install(HelpRouter1);
        HelpRouter::setHelpContext(this, EditorHelp::EditorWindow);
    }
    const bool available = HelpRouter1->isAvailable();
    Contents1->setEnabled(available);
    SearchforHelpOn1->setEnabled(available);
}

void TEditFrm::SetupSpelling()
{
    // The user's own (learning) word list lives in the user's data folder; the
    // dictionaries come from the program's "Spell" folder, then from the system's.
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/Orvane/Spell/");
    // mkpath creates any missing parent folders. The custom word list is named after the logon
    // user.
    QDir().mkpath(userFolder);
    if (!WPAddSpell)
        WPAddSpell = new SpellChecker(this);
    SpellSettings settings;
    settings.dictionaryFolders = QStringList{Paths::resolveIn(Paths::programFolder(), QStringLiteral("Spell"))}
                                 + SpellChecker::systemDictionaryFolders();
    settings.customListPath = userFolder + SystemInfo::logonName() + QStringLiteral("_sp.adl");
    // The dictionary is read in the background: the window does not wait for it.
    WPAddSpell->configureInBackground(settings);
}

bool TEditFrm::event(QEvent *event)
{
    // Status tips from hovered actions go to HintLabel. Returning true keeps QMainWindow from
    // showing them in the status bar itself.
    if (event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TEditFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // A zero-delay timer runs FormShow after this show event is handled, when the window is
        // visible and its frame known.
        QTimer::singleShot(0, this, &TEditFrm::FormShow);
    }
}

void TEditFrm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery()) {
        // The program ends with this window: its help goes with it.
        if (HelpRouter1)
            HelpRouter1->closeWindow();
        // The event is accepted only when FormCloseQuery allows it.
        event->accept();
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------------------------------
// Document state and view

void TEditFrm::setEditing(bool on)
{
    Editing = on;
    // The page editor's tools show on the page tab while editing.
    m_pages->toolBar()->setVisible(on && MainPC->currentWidget() == InfoTab);
}

void TEditFrm::UpdateButtons()
{
    m_records->updateButtons();
    m_files->updateButtons();
    m_groups->updateButtons();
    m_materials->updateButtons();
}

EditorPane TEditFrm::currentPane() const
{
    QWidget *tab = MainPC->currentWidget();
    // Any tab other than the page and size tabs counts as Properties.
    return tab == InfoTab ? EditorPane::Page : tab == SizeTab ? EditorPane::Sizes : EditorPane::Properties;
}

void TEditFrm::showPane(EditorPane pane)
{
    MainPC->setCurrentWidget(pane == EditorPane::Page ? InfoTab : pane == EditorPane::Sizes ? SizeTab : PropsTab);
}

void TEditFrm::MainPCActiveTabChange()
{
    // Repainting is paused while the panels switch, so the panels and tools are drawn once in
    // their new state.
    setUpdatesEnabled(false);
    QWidget *tab = MainPC->currentWidget();
    QToolBar *pageTools = m_pages->toolBar();
    if (tab == PropsTab) {
        PropsDP->show();
        SizeDP->hide();
        pageTools->hide();
    } else if (tab == SizeTab) {
        PropsDP->hide();
        SizeDP->show();
        pageTools->hide();
    } else if (tab == InfoTab) {
        PropsDP->hide();
        SizeDP->hide();
        // On the page tab the tools follow the editing state.
        pageTools->setVisible(Editing);
    }
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Menus

void TEditFrm::Exit1Click()
{
    close();
}

void TEditFrm::Edit1Click()
{
    m_groups->enableEditItems();
    m_properties->enableEditItems();
    m_materials->enableEditItems();
}

void TEditFrm::New2Click()
{
    m_groups->enableNewItems();
    m_materials->enableNewItems();
    m_properties->enableNewItems();
}

// ---------------------------------------------------------------------------------------
// Help

void TEditFrm::Contents1Click()
{
    // HelpRouter1 is created in FormCreate, and Contents and Search are disabled when help is
    // unavailable.
    HelpRouter1->showContents(this);
}

void TEditFrm::SearchforHelpOn1Click()
{
    HelpRouter1->showSearch(QString(), this);
}

void TEditFrm::Tutorial1Click()
{
    HelpRouter1->showContext(EditorHelp::Tutorial, this);
}

void TEditFrm::Contactus1Click()
{
    HelpRouter1->showContext(EditorHelp::ContactPage, this);
}

void TEditFrm::About1Click()
{
    guarded(this, [this] {
        // exec shows the About box modally inside the guarded block.
        TAboutFrm dialog(this, TAboutFrm::Program::Editor);
        dialog.exec();
    });
}
