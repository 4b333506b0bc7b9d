#include "editfrm.h"

#include "aboutform.h"
#include "alias.h"
#include "aliasfrm.h"
#include "configuration.h"
#include "databasefile.h"
#include "editorhelp.h"
#include "errorguard.h"
#include "exportselection.h"
#include "exception.h"
#include "filechooser.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "listfill.h"
#include "material.h"
#include "mdxfilename.h"
#include "password.h"
#include "paths.h"
#include "prompter.h"
#include "sharedsettings.h"
#include "skins.h"
#include "spellchecker.h"
#include "splashform.h"
#include "systeminfo.h"

#include "pageviews.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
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

const QString MaterialFilter = QStringLiteral("Material database files (*.mdx)");
const QString NewDatabaseFilter = QStringLiteral("New database files (*.mdx)");

// A menu item with its object name and, when given, a status-bar hint.
QAction *addMenuAction(QMenu *menu, const QString &text, const QString &name, const QString &hint = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    if (!hint.isEmpty())
        action->setStatusTip(hint);
    return action;
}

QListWidget *addDockList(QMainWindow *window, Qt::DockWidgetArea area, const QString &title,
                         const QString &dockName, const QString &listName, QDockWidget **dock)
{
    *dock = new QDockWidget(title, window);
    (*dock)->setObjectName(dockName);
    (*dock)->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *list = new QListWidget(*dock);
    list->setObjectName(listName);
    (*dock)->setWidget(list);
    window->addDockWidget(area, *dock);
    return list;
}

QWidget *addTab(QTabWidget *tabs, const QString &title, const QString &name)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    page->setLayout(new QVBoxLayout);
    tabs->addTab(page, title);
    return page;
}

} // namespace

TEditFrm::TEditFrm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EditFrm"));
    Backup = std::make_unique<TXMaterial>();
    createComponents();
    createMenus();
    FormCreate();
}

TEditFrm::~TEditFrm()
{
    FormDestroy();
    // The components outlive this part of the window: nothing they signal while they are
    // taken down may reach it.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TEditFrm::createComponents()
{
    MainTB = addToolBar(QStringLiteral("Main"));
    MainTB->setObjectName(QStringLiteral("MainTB"));
    MainTB->setMovable(false);
    OpenFileBtn = MainTB->addAction(QStringLiteral("Open"));
    OpenFileBtn->setObjectName(QStringLiteral("OpenFileBtn"));
    OpenFileBtn->setToolTip(QStringLiteral("Open another database"));
    OpenFileBtn->setStatusTip(QStringLiteral("Open another database"));
    connect(OpenFileBtn, &QAction::triggered, this, &TEditFrm::Open1Click);
    SaveFileBtn = MainTB->addAction(QStringLiteral("Save"));
    SaveFileBtn->setObjectName(QStringLiteral("SaveFileBtn"));
    SaveFileBtn->setToolTip(QStringLiteral("Save current database"));
    SaveFileBtn->setStatusTip(QStringLiteral("Save current database"));
    connect(SaveFileBtn, &QAction::triggered, this, &TEditFrm::Save1Click);
    MainTB->addSeparator();
    const auto addEditButton = [this](const QString &text, const QString &name, const QString &hint) {
        QAction *button = MainTB->addAction(text);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        connect(button, &QAction::triggered, this, [this, button] { DoEditButtonState(button); });
        return button;
    };
    EditBtn = addEditButton(QStringLiteral("Edit"), QStringLiteral("EditBtn"), QStringLiteral("Switch to edit mode"));
    PostBtn = addEditButton(QStringLiteral("Update"), QStringLiteral("PostBtn"), QStringLiteral("Save changes"));
    CancelBtn = addEditButton(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), QStringLiteral("Cancel changes"));
    MainTB->addSeparator();
    StatusLabel = new QLabel(MainTB);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    MainTB->addWidget(StatusLabel);

    MatGroupListbox = addDockList(this, Qt::LeftDockWidgetArea, QStringLiteral("Groups"),
                                  QStringLiteral("GroupDP"), QStringLiteral("MatGroupListbox"),
                                  &GroupDP);
    MatListbox = addDockList(this, Qt::LeftDockWidgetArea, QStringLiteral("Materials"),
                             QStringLiteral("MaterialDP"), QStringLiteral("MatListbox"),
                             &MaterialDP);
    connect(MatListbox, &QListWidget::itemChanged, this, &TEditFrm::MatListboxClickCheck);
    PropsListbox = addDockList(this, Qt::RightDockWidgetArea, QStringLiteral("Properties"),
                               QStringLiteral("PropsDP"), QStringLiteral("PropsListbox"),
                               &PropsDP);
    SizeListbox = addDockList(this, Qt::RightDockWidgetArea, QStringLiteral("Sizes"),
                              QStringLiteral("SizeDP"), QStringLiteral("SizeListbox"), &SizeDP);

    MainPC = new QTabWidget(this);
    MainPC->setObjectName(QStringLiteral("MainPC"));
    PropsTab = addTab(MainPC, QStringLiteral("Properties"), QStringLiteral("PropsTab"));
    SizeTab = addTab(MainPC, QStringLiteral("Sizes and costs"), QStringLiteral("SizeTab"));
    InfoTab = addTab(MainPC, QStringLiteral("Pictures and information"), QStringLiteral("InfoTab"));
    setCentralWidget(MainPC);

    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    MatLabel = new QLabel(this);
    MatLabel->setObjectName(QStringLiteral("MatLabel"));
    HintLabel = new QLabel(this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    statusBar()->addWidget(InfoLabel);
    statusBar()->addWidget(MatLabel);
    statusBar()->addWidget(HintLabel, 1);

    createRecordPanes();
}

void TEditFrm::createMenus()
{
    MenuTB = menuBar();
    MenuTB->setObjectName(QStringLiteral("MenuTB"));

    File1 = MenuTB->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = addMenuAction(File1, QStringLiteral("&Open..."), QStringLiteral("Open1"),
                      QStringLiteral("Open a database file"));
    Save1 = addMenuAction(File1, QStringLiteral("&Save"), QStringLiteral("Save1"),
                      QStringLiteral("Save and overwrite the current file"));
    SaveAs1 = addMenuAction(File1, QStringLiteral("Save &As..."), QStringLiteral("SaveAs1"),
                        QStringLiteral("Save the current file with a new file name"));
    Savecopyas1 = addMenuAction(File1, QStringLiteral("Save copy as.."), QStringLiteral("Savecopyas1"));
    Exportselected1 = addMenuAction(File1, QStringLiteral("Export selected"),
                                QStringLiteral("Exportselected1"),
                                QStringLiteral("Export selected (ticked) materials to a new file."));
    File1->addSeparator();
    Databases1 = File1->addMenu(QStringLiteral("Databases"));
    Databases1->setObjectName(QStringLiteral("Databases1"));
    File1->addSeparator();
    Exit1 = addMenuAction(File1, QStringLiteral("E&xit"), QStringLiteral("Exit1"));
    connect(File1, &QMenu::aboutToShow, this, &TEditFrm::File1Click);
    connect(Open1, &QAction::triggered, this, &TEditFrm::Open1Click);
    connect(Save1, &QAction::triggered, this, &TEditFrm::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TEditFrm::SaveAs1Click);
    connect(Savecopyas1, &QAction::triggered, this, &TEditFrm::Savecopyas1Click);
    connect(Exportselected1, &QAction::triggered, this, &TEditFrm::Exportselected1Click);
    connect(Exit1, &QAction::triggered, this, &TEditFrm::Exit1Click);
    connect(Databases1, &QMenu::triggered, this, &TEditFrm::LoadNewDatabase);

    Data1 = MenuTB->addMenu(QStringLiteral("Data"));
    Data1->setObjectName(QStringLiteral("Data1"));
    Checkall1 = addMenuAction(Data1, QStringLiteral("Check all"), QStringLiteral("Checkall1"));
    Uncheckall1 = addMenuAction(Data1, QStringLiteral("Uncheck all"), QStringLiteral("Uncheckall1"));
    connect(Data1, &QMenu::aboutToShow, this, &TEditFrm::Data1Click);
    connect(Checkall1, &QAction::triggered, this, &TEditFrm::CheckAll);
    connect(Uncheckall1, &QAction::triggered, this, &TEditFrm::UncheckAll);

    Alias1 = MenuTB->addMenu(QStringLiteral("Alias"));
    Alias1->setObjectName(QStringLiteral("Alias1"));
    Databasealiases1 = addMenuAction(Alias1, QStringLiteral("Database aliases"),
                                 QStringLiteral("Databasealiases1"));
    connect(Alias1, &QMenu::aboutToShow, this, &TEditFrm::Alias1Click);
    connect(Databasealiases1, &QAction::triggered, this, &TEditFrm::Databasealiases1Click);

    Password1 = MenuTB->addMenu(QStringLiteral("Password"));
    Password1->setObjectName(QStringLiteral("Password1"));
    Changepassword1 = addMenuAction(Password1, QStringLiteral("Change password"),
                                QStringLiteral("Changepassword1"));
    Usepassword1 = addMenuAction(Password1, QStringLiteral("Use password"), QStringLiteral("Usepassword1"));
    Usepassword1->setCheckable(true);
    connect(Password1, &QMenu::aboutToShow, this, &TEditFrm::Password1Click);
    connect(Changepassword1, &QAction::triggered, this, &TEditFrm::Changepassword1Click);
    connect(Usepassword1, &QAction::triggered, this, &TEditFrm::Usepassword1Click);

    Help1 = MenuTB->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = addMenuAction(Help1, QStringLiteral("&Contents"), QStringLiteral("Contents1"));
    SearchforHelpOn1 = addMenuAction(Help1, QStringLiteral("&Search for Help On..."),
                                 QStringLiteral("SearchforHelpOn1"));
    Tutorial1 = addMenuAction(Help1, QStringLiteral("Tutorial"), QStringLiteral("Tutorial1"));
    Contactus1 = addMenuAction(Help1, QStringLiteral("Contact us.."), QStringLiteral("Contactus1"));
    Help1->addSeparator();
    About1 = addMenuAction(Help1, QStringLiteral("&About..."), QStringLiteral("About1"));
    connect(Contents1, &QAction::triggered, this, &TEditFrm::Contents1Click);
    connect(SearchforHelpOn1, &QAction::triggered, this, &TEditFrm::SearchforHelpOn1Click);
    connect(Tutorial1, &QAction::triggered, this, &TEditFrm::Tutorial1Click);
    connect(Contactus1, &QAction::triggered, this, &TEditFrm::Contactus1Click);
    connect(About1, &QAction::triggered, this, &TEditFrm::About1Click);

    createCommands();
    createPropertyCommands();
}

// ---------------------------------------------------------------------------------------
// Start-up and shutdown

void TEditFrm::FormCreate()
{
    ReadSettings();
    SetupSpelling();
    setupPageSpelling();

    guarded(this, [this] {
        Ctx.Config.reset();
        ShownGroup = -1;
        FilterGroup = -1;
        Backup = std::make_unique<TXMaterial>();
        Modified = false;
        ReadCurrency();
        Ctx.Materials.Clear();
        FitToWorkArea();
        LastPictureDir = withoutTrailingSeparator(Ctx.ImagesDir);
        RTEditor->setImagesDir(Ctx.ImagesDir);
        UpdatePropButtons();
        UpdateSizeButtons();
        SetPropGridHeaders();
        SetSizeGridHeaders();
        StatusLabel->clear();
        RTEditor->hide();
        MainPC->setCurrentWidget(PropsTab);
        SizeDP->hide();
        Ctx.AliasManager->LoadFromFile(Paths::resolveIn(Ctx.DataDir, QStringLiteral("DB.dfg")));
        BuildDatabasesMenu();
        const QString master = Paths::resolveIn(Ctx.DataDir, QStringLiteral("masterDB.mdx"));
        if (QFileInfo(master).isFile()) {
            LoadDatabase(master);
            setCurrentFile(master);
        }
    });

    PasswordRequired = ReadUsePassword();
    if (!PasswordRequired)
        Unlocked = true;
    SetCaption(CurrentFile);
    for (QTableWidget *grid : {PropGrid, SizeGrid}) {
        QFont font = grid->font();
        font.setPointSize(10);
        grid->setFont(font);
    }
    Skins::apply(QStringLiteral("Dream"));
    EditorTB->hide();
    UpdateButtons();
    SetupHelp();
}

void TEditFrm::FormShow()
{
    if (m_formShown)
        return;
    m_formShown = true;
    delete SplashFrm;
    SplashFrm = nullptr;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (isVisible())
        FitToWorkArea(); // again, now that the window frame is known
    if (!PasswordRequired)
        return;
    TPWFrm dialog(this, false);
    if (dialog.exec() == QDialog::Accepted)
        Unlocked = true;
    else
        close();
}

bool TEditFrm::FormCloseQuery()
{
    if (!Unlocked)
        return true;
    if (HelpRouter1 && HelpRouter1->window())
        HelpRouter1->window()->close();
    CloseSpellCheck();

    if (Editing) {
        Prompter::information(this, QStringLiteral("You are currently editing a record.\r"
                                                   "Please either update or cancel the edit\r"
                                                   "before closing the program"));
        return false;
    }
    if (Modified)
        return AskToSaveChanges(QStringLiteral("before closing the program?"));
    return Prompter::ask(this, Prompter::Kind::Confirmation, QStringLiteral("Exit program?"),
                         Prompter::Yes | Prompter::Cancel)
           == Prompter::ResultYes;
}

bool TEditFrm::ConfirmDiscardChanges()
{
    return !Modified || AskToSaveChanges(QStringLiteral("before opening another database?"));
}

bool TEditFrm::AskToSaveChanges(const QString &when)
{
    const QString text = QFileInfo(CurrentFile).fileName() + QStringLiteral(" has changed.")
                         + QStringLiteral("\r") + QStringLiteral("Do you want to save the changes")
                         + QStringLiteral("\r") + when;
    switch (Prompter::ask(this, Prompter::Kind::Confirmation, text,
                          Prompter::Yes | Prompter::No | Prompter::Cancel)) {
    case Prompter::ResultYes:
        if (!guarded(this, [this] { SaveDatabase(CurrentFile); }))
            return false;
        Modified = false;
        return true;
    case Prompter::ResultNo:
        return true;
    default:
        return false;
    }
}

void TEditFrm::FormDestroy()
{
    ClearMaterials();
    ClearGroupList();
    ClearPropsList();
    ClearSizeList();
    Ctx.Config.reset();
    Backup.reset();
    ImageStream.reset();
    if (HelpRouter::installed() == HelpRouter1)
        HelpRouter::install(nullptr);
}

void TEditFrm::ReadSettings()
{
    if (SharedSettings::fileExists())
        SharedSettings::readCurrency(Ctx.Currency);
    Ctx.DataDir = SharedSettings::dataFolder();
    Ctx.ImagesDir = SharedSettings::imagesFolder(Ctx.DataDir);
}

void TEditFrm::ReadCurrency()
{
    SharedSettings::readCurrency(Ctx.Currency);
}

bool TEditFrm::ReadUsePassword() const
{
    return SharedSettings::fileExists() && SharedSettings::usePassword();
}

void TEditFrm::WriteUsePassword(bool Value)
{
    SharedSettings::writeUsePassword(Value);
}

void TEditFrm::FitToWorkArea()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || screen->availableGeometry().isEmpty()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QRect area = screen->availableGeometry();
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
    setWindowTitle(QStringLiteral("Quarrix - database editor [") + QFileInfo(FileName).fileName()
                   + QStringLiteral("]"));
}

void TEditFrm::SetupHelp()
{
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
        QTimer::singleShot(0, this, &TEditFrm::FormShow);
    }
}

void TEditFrm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Database files

void TEditFrm::LoadDatabase(const QString &Path)
{
    // Read into fresh objects first: a file that fails anywhere changes nothing. The
    // material rows go before the materials they point at.
    TLoadedDatabase loaded = DatabaseFile::load(Path);
    MatListbox->clear();
    DatabaseFile::install(std::move(loaded), Ctx.Config, Ctx.Materials);
    showLoadedDatabase();

    if (!Ctx.Materials.IsEmpty()) {
        SelectMaterialRow(0);
        ShowRecord(0);
        ShowSizes(0);
        if (PropsListbox->count() > 0)
            PropsListbox->setCurrentRow(0);
        if (SizeListbox->count() > 0)
            SizeListbox->setCurrentRow(0);
        UpdatePropButtons();
        UpdateSizeButtons();
        {
            // Marks "All materials" without listing anew what is listed already.
            const QSignalBlocker blocker(MatGroupListbox);
            MatGroupListbox->setCurrentRow(0);
        }
        StatusLabel->setText(QStringLiteral("Browsing records"));
    }
    // The toolbar's Save follows the new material list (a database without materials
    // has nothing to save).
    UpdateButtons();
}

void TEditFrm::showLoadedDatabase()
{
    MatListbox->clear();
    ClearGroupList();
    ClearPropsList();
    ClearSizeList();
    ShownGroup = -1;
    FilterGroup = -1;
    // The labels named a material of the previous database.
    InfoLabel->clear();
    MatLabel->clear();

    const QSignalBlocker blocker(MatListbox);
    ListFill::append(MatListbox, Ctx.Materials.Count(), [this](int i) {
        auto *item = new QListWidgetItem(Ctx.Materials.Strings(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(Ctx.Materials.Objects(i))));
        return item;
    });
    FillGroupList();
}

void TEditFrm::SaveDatabase(const QString &Path)
{
    if (!Ctx.Config)
        throw Exception(QStringLiteral("No database is loaded."));
    DatabaseFile::save(Path, *Ctx.Config, Ctx.Materials);
}

void TEditFrm::SaveSelected(const QString &Path)
{
    if (!Ctx.Config)
        throw Exception(QStringLiteral("No database is loaded."));
    const TExportSelection selection = selectForExport(*Ctx.Config, Ctx.Materials);
    DatabaseFile::save(Path, selection.Config, selection.Materials);
}

void TEditFrm::FillGroupList()
{
    // "All materials" (ID 0), then every group.
    const int groups = Ctx.Config ? Ctx.Config->GroupCount() : 0;
    ListFill::append(MatGroupListbox, 1 + groups, [this](int i) {
        if (i == 0) {
            auto *all = new QListWidgetItem(QStringLiteral("All materials"));
            all->setData(Qt::UserRole, 0);
            return all;
        }
        auto *item = new QListWidgetItem(Ctx.Config->GroupName(i - 1));
        item->setData(Qt::UserRole, Ctx.Config->GroupID(i - 1));
        return item;
    });
}

QString TEditFrm::DatabasePath(int AliasIndex) const
{
    return AliasFilePath(Ctx.DataDir, Ctx.AliasManager->FileName(AliasIndex));
}

int TEditFrm::AliasIndexOf(const QString &Path) const
{
    if (Path.isEmpty() || !Ctx.AliasManager)
        return -1;
    const auto canonical = [](const QString &path) {
        const QFileInfo info(path);
        const QString real = info.canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
    };
    const QString target = canonical(Path);
    for (int i = 0; i < Ctx.AliasManager->Count(); ++i) {
        const QString fileName = Ctx.AliasManager->FileName(i);
        if (!fileName.isEmpty() && IsAliasFileName(fileName) && canonical(DatabasePath(i)) == target)
            return i;
    }
    return -1;
}

void TEditFrm::setCurrentFile(const QString &Path)
{
    CurrentFile = Path;
    CurrentAlias = AliasIndexOf(Path);
}

void TEditFrm::fillDatabasesMenu(bool existingOnly)
{
    Databases1->clear();
    for (int i = 0; i < Ctx.AliasManager->Count(); ++i) {
        if (existingOnly
            && (Ctx.AliasManager->FileName(i).isEmpty() || !IsAliasFileName(Ctx.AliasManager->FileName(i))
                || !QFileInfo(DatabasePath(i)).isFile()))
            continue;
        QAction *item = Databases1->addAction(Ctx.AliasManager->AliasName(i));
        item->setData(i);
        item->setCheckable(true);
    }
}

void TEditFrm::BuildDatabasesMenu()
{
    fillDatabasesMenu(false);
    CurrentAlias = AliasIndexOf(CurrentFile);
}

void TEditFrm::RebuildDatabasesMenu()
{
    fillDatabasesMenu(true);
}

void TEditFrm::LoadNewDatabase(QAction *Item)
{
    const int tag = Item->data().toInt();
    if (tag == CurrentAlias) {
        Item->setChecked(true);
        Prompter::information(this, DatabasePath(tag) + QStringLiteral("\r") + QStringLiteral(" is the current file"));
        return;
    }
    QString path;
    if (!guarded(this, [&] { path = DatabasePath(tag); })) {
        Item->setChecked(false);
        return;
    }
    if (!ConfirmDiscardChanges()) {
        Item->setChecked(false);
        return;
    }
    guarded(this, [&] {
        LoadDatabase(path);
        CurrentFile = path;
        Modified = false;
        CurrentAlias = tag;
        SetCaption(path);
    });
    File1Click();
}

// ---------------------------------------------------------------------------------------
// File menu

void TEditFrm::File1Click()
{
    const bool canSave = Ctx.Materials.Count() >= 1 && !Editing;
    Save1->setEnabled(canSave);
    SaveAs1->setEnabled(canSave);
    Open1->setEnabled(!Editing);
    Exportselected1->setEnabled(canSave && AnyChecked());
    Databases1->setEnabled(Ctx.AliasManager && Ctx.AliasManager->Count() >= 1 && !Editing);
    for (QAction *item : Databases1->actions())
        item->setChecked(item->data().toInt() == CurrentAlias);
    Savecopyas1->setEnabled(Ctx.Config != nullptr && !Editing);
}

void TEditFrm::Open1Click()
{
    File1Click();
    if (!Open1->isEnabled() || !ConfirmDiscardChanges())
        return;
    const QString path = FileChooser::openFile(this, QStringLiteral("Open a materials database file"),
                                               withoutTrailingSeparator(Ctx.DataDir), MaterialFilter);
    if (path.isEmpty())
        return;
    guarded(this, [&] {
        LoadDatabase(path);
        setCurrentFile(path);
        Modified = false;
        SetCaption(CurrentFile);
    });
}

void TEditFrm::Save1Click()
{
    File1Click();
    if (!Save1->isEnabled())
        return;
    if (QFileInfo(CurrentFile).fileName().toUpper() == QLatin1String("MASTERDB.MDX")
        && Prompter::ask(this, Prompter::Kind::Warning,
                         QStringLiteral("This will overwrite the master database file.\r"
                                        "Are you sure you want to do this?"),
                         Prompter::Yes | Prompter::Cancel)
               != Prompter::ResultYes)
        return;
    guarded(this, [this] {
        SaveDatabase(CurrentFile);
        Modified = false;
    });
}

QString TEditFrm::chooseSaveName(const QString &Caption)
{
    if (m_saveFilter.isEmpty())
        m_saveFilter = NewDatabaseFilter;
    // The dialog does not ask about replacing a file: the name actually written (after the
    // extension rule) is asked about here, once.
    const QString typed = FileChooser::saveFile(this, Caption, withoutTrailingSeparator(Ctx.DataDir),
                                                m_saveFilter, {}, {}, false);
    if (typed.isEmpty())
        return {};
    const QString name = withMdxExtension(typed);
    if (QFileInfo::exists(name)
        && !Prompter::confirm(this, name + QStringLiteral(" already exists.\rDo you want to replace it?"),
                              Prompter::Yes | Prompter::No, Caption))
        return {};
    return name;
}

void TEditFrm::SaveAs1Click()
{
    File1Click();
    if (!SaveAs1->isEnabled())
        return;
    const QString name = chooseSaveName(QStringLiteral("Save database as"));
    if (name.isEmpty())
        return;
    guarded(this, [&] {
        SaveDatabase(name);
        Modified = false;
        setCurrentFile(name);
        SetCaption(name);
    });
}

void TEditFrm::Savecopyas1Click()
{
    File1Click();
    if (!Savecopyas1->isEnabled())
        return;
    const QString name = chooseSaveName(QStringLiteral("Save backup copy as"));
    if (name.isEmpty())
        return;
    guarded(this, [&] { SaveDatabase(name); });
}

void TEditFrm::Exportselected1Click()
{
    File1Click();
    if (!Exportselected1->isEnabled())
        return;
    m_saveFilter = MaterialFilter;
    const QString name = chooseSaveName(QStringLiteral("Export selected materials to a new database file"));
    if (name.isEmpty())
        return;
    guarded(this, [&] { SaveSelected(name); });
}

void TEditFrm::Exit1Click()
{
    close();
}

// ---------------------------------------------------------------------------------------
// Aliases

void TEditFrm::Alias1Click()
{
    Databasealiases1->setEnabled(!Editing);
}

void TEditFrm::Databasealiases1Click()
{
    Alias1Click();
    if (!Databasealiases1->isEnabled())
        return;
    TAliasFrm dialog(Ctx, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RebuildDatabasesMenu();
    CurrentAlias = AliasIndexOf(CurrentFile);
    guarded(this, [this] {
        Ctx.AliasManager->SaveToFile(Paths::resolveIn(Ctx.DataDir, QStringLiteral("DB.dfg")));
    });
}

// ---------------------------------------------------------------------------------------
// Password

void TEditFrm::Password1Click()
{
    Usepassword1->setChecked(PasswordRequired);
}

void TEditFrm::Changepassword1Click()
{
    TPWFrm dialog(this, true);
    dialog.exec();
}

void TEditFrm::Usepassword1Click()
{
    const bool value = !PasswordRequired;
    guarded(this, [&] {
        WriteUsePassword(value);
        PasswordRequired = value;
    });
    Usepassword1->setChecked(PasswordRequired);
}

// ---------------------------------------------------------------------------------------
// Help

void TEditFrm::Contents1Click()
{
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
        TAboutFrm dialog(this, TAboutFrm::Program::Editor);
        dialog.exec();
    });
}
