/*
 * Provides the editor's database file commands: open, save, save as, save a copy, export the
 * ticked materials, pick a database by alias from the Databases menu, and manage aliases. Each
 * command first calls File1Click or Alias1Click to set the actions' enabled state, then returns if
 * its own action is off, so a toolbar button or shortcut cannot run a command the menu would
 * refuse. CurrentFile and CurrentAlias record the open file and its alias index; the Databases
 * menu ticks follow them. Steps that can fail run inside guarded, so a failing step shows its
 * error and the steps after it in the same block are skipped.
 */
#include "databasecommands.h"

#include "alias.h"
#include "aliasfrm.h"
#include "commandaction.h"
#include "configuration.h"
#include "databasefile.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "errorguard.h"
#include "exception.h"
#include "exportselection.h"
#include "filechooser.h"
#include "material.h"
#include "mdxfilename.h"
#include "paths.h"
#include "prompter.h"
#include "recordbrowser.h"
#include "showntext.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The filter used for export; the other save dialogs start with NewDatabaseFilter.
const QString MaterialFilter = QStringLiteral("Material database files (*.mdx)");
const QString NewDatabaseFilter = QStringLiteral("New database files (*.mdx)");

} // namespace

DatabaseCommands::DatabaseCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser,
                                   QWidget *owner)
    : EditorFeature(QStringLiteral("DatabaseCommands"), context, shell, browser, owner)
{
    Open1 = makeCommand(this, QStringLiteral("&Open..."), QStringLiteral("Open1"),
                        QStringLiteral("Open a database file"));
    Save1 = makeCommand(this, QStringLiteral("&Save"), QStringLiteral("Save1"),
                        QStringLiteral("Save and overwrite the current file"));
    SaveAs1 = makeCommand(this, QStringLiteral("Save &As..."), QStringLiteral("SaveAs1"),
                          QStringLiteral("Save the current file with a new file name"));
    Savecopyas1 = makeCommand(this, QStringLiteral("Save copy as.."), QStringLiteral("Savecopyas1"));
    Exportselected1 = makeCommand(this, QStringLiteral("Export selected"), QStringLiteral("Exportselected1"),
                                  QStringLiteral("Export selected (ticked) materials to a new file."));
    // The Databases menu is parented to the owner window; fillDatabasesMenu fills its items from
    // the alias list.
    Databases1 = new QMenu(QStringLiteral("Databases"), owner);
    Databases1->setObjectName(QStringLiteral("Databases1"));
    connect(Open1, &QAction::triggered, this, &DatabaseCommands::Open1Click);
    connect(Save1, &QAction::triggered, this, &DatabaseCommands::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &DatabaseCommands::SaveAs1Click);
    connect(Savecopyas1, &QAction::triggered, this, &DatabaseCommands::Savecopyas1Click);
    connect(Exportselected1, &QAction::triggered, this, &DatabaseCommands::Exportselected1Click);
    // One connection serves every item of the menu: LoadNewDatabase reads the alias index from the
    // item's data.
    connect(Databases1, &QMenu::triggered, this, &DatabaseCommands::LoadNewDatabase);

    Databasealiases1 = makeCommand(this, QStringLiteral("Database aliases"), QStringLiteral("Databasealiases1"));
    connect(Databasealiases1, &QAction::triggered, this, &DatabaseCommands::Databasealiases1Click);

    // The toolbar buttons reuse the Open and Save handlers, so they pass through the same
    // File1Click checks.
    OpenFileBtn = makeCommand(this, QStringLiteral("Open"), QStringLiteral("OpenFileBtn"),
                              QStringLiteral("Open another database"));
    OpenFileBtn->setToolTip(QStringLiteral("Open another database"));
    connect(OpenFileBtn, &QAction::triggered, this, &DatabaseCommands::Open1Click);
    SaveFileBtn = makeCommand(this, QStringLiteral("Save"), QStringLiteral("SaveFileBtn"),
                              QStringLiteral("Save current database"));
    SaveFileBtn->setToolTip(QStringLiteral("Save current database"));
    connect(SaveFileBtn, &QAction::triggered, this, &DatabaseCommands::Save1Click);
}

QList<QAction *> DatabaseCommands::fileItems() const
{
    return {Open1, Save1, SaveAs1, Savecopyas1, Exportselected1};
}

QList<QAction *> DatabaseCommands::aliasItems() const
{
    return {Databasealiases1};
}

QList<QAction *> DatabaseCommands::toolButtons() const
{
    return {OpenFileBtn, SaveFileBtn};
}

void DatabaseCommands::updateButtons()
{
    const bool e = m_shell.isEditing();
    OpenFileBtn->setEnabled(!e);
    // The toolbar's Save needs at least one listed material row and no record being edited.
    SaveFileBtn->setEnabled(!e && m_browser.materialRowCount() > 0);
}

void DatabaseCommands::OpenAtStart()
{
    // At start the alias list DB.dfg is read and the menu is built from it. The master database
    // loads only if its file exists; otherwise no database is loaded.
    const QString aliases = Paths::resolveIn(Ctx.DataDir, QStringLiteral("DB.dfg"));
    Ctx.AliasManager->Clear();
    Ctx.AliasManager->LoadFromFile(aliases, WithinDataFolder(Ctx.DataDir, aliases));
    BuildDatabasesMenu();
    const QString master = Paths::resolveIn(Ctx.DataDir, QStringLiteral("masterDB.mdx"));
    if (QFileInfo(master).isFile()) {
        LoadDatabase(master);
        // Runs after the load, and links the master file to its alias entry when one names it.
        setCurrentFile(master);
    }
}

bool DatabaseCommands::ConfirmDiscardChanges()
{
    // Returns true at once when nothing has changed; otherwise the user decides.
    return !m_shell.isModified() || AskToSaveChanges(QStringLiteral("before opening another database?"));
}

bool DatabaseCommands::AskToSaveChanges(const QString &when)
{
    const QString text = QFileInfo(CurrentFile).fileName() + QStringLiteral(" has changed.")
                         + QStringLiteral("\r") + QStringLiteral("Do you want to save the changes")
                         + QStringLiteral("\r") + when;
    switch (Prompter::ask(m_owner, Prompter::Kind::Confirmation, text,
                          Prompter::Yes | Prompter::No | Prompter::Cancel)) {
    // Yes saves to the current file. A failed save returns false, so the caller drops its action
    // and the modified flag stays set.
    case Prompter::ResultYes:
        if (!guarded(m_owner, [this] { SaveDatabase(CurrentFile); }))
            return false;
        m_shell.setModified(false);
        return true;
    case Prompter::ResultNo:
        return true;
    // Cancel, or closing the box, returns false as well.
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Database files

void DatabaseCommands::LoadDatabase(const QString &Path)
{
    // Read into fresh objects first: a file that fails anywhere changes nothing. The
    // material rows go before the materials they point at.
    TLoadedDatabase loaded = DatabaseFile::load(Path, WithinDataFolder(Ctx.DataDir, Path));
    m_browser.clearMaterialRows();
    // The loaded configuration and materials are moved into the context only after the rows that
    // point at the old materials are gone.
    DatabaseFile::install(std::move(loaded), Ctx.Config, Ctx.Materials);
    m_browser.showLoadedDatabase();
    // The toolbar's Save follows the new material list (a database without materials
    // has nothing to save).
    m_shell.UpdateButtons();
}

void DatabaseCommands::SaveDatabase(const QString &Path)
{
    // With no configuration loaded there is nothing to write; the exception reaches the caller's
    // guarded block.
    if (!Ctx.Config)
        throw Exception(QStringLiteral("No database is loaded."));
    DatabaseFile::save(Path, *Ctx.Config, Ctx.Materials, WithinDataFolder(Ctx.DataDir, Path));
}

void DatabaseCommands::SaveSelected(const QString &Path)
{
    if (!Ctx.Config)
        throw Exception(QStringLiteral("No database is loaded."));
    const QStringList within = WithinDataFolder(Ctx.DataDir, Path);
    // selectForExport builds a separate configuration and material list, and that pair is written;
    // the database in the context is not changed.
    const TExportSelection selection = selectForExport(*Ctx.Config, Ctx.Materials);
    DatabaseFile::save(Path, selection.Config, selection.Materials, within);
}

QString DatabaseCommands::DatabasePath(int AliasIndex) const
{
    return AliasFilePath(Ctx.DataDir, Ctx.AliasManager->FileName(AliasIndex));
}

int DatabaseCommands::AliasIndexOf(const QString &Path) const
{
    // -1 means no alias matches: the path is empty or there is no alias manager.
    if (Path.isEmpty() || !Ctx.AliasManager)
        return -1;
    // Paths are compared in canonical form, so that different spellings of the same file match. A
    // file that does not exist has no canonical path, so its cleaned absolute path is used
    // instead.
    const auto canonical = [](const QString &path) {
        const QFileInfo info(path);
        const QString real = info.canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
    };
    const QString target = canonical(Path);
    for (int i = 0; i < Ctx.AliasManager->Count(); ++i) {
        const QString fileName = Ctx.AliasManager->FileName(i);
        // Entries with empty or rejected file names are skipped before DatabasePath is asked for
        // their path.
        if (!fileName.isEmpty() && IsAliasFileName(Ctx.DataDir, fileName) && canonical(DatabasePath(i)) == target)
            return i;
    }
    return -1;
}

void DatabaseCommands::setCurrentFile(const QString &Path)
{
    // The index is looked up again so that the menu ticks the matching item, or none when no alias
    // names the file (-1).
    CurrentFile = Path;
    CurrentAlias = AliasIndexOf(Path);
}

void DatabaseCommands::fillDatabasesMenu(bool existingOnly)
{
    // Each item stores its alias index in its data because skipped entries leave gaps, so an
    // item's position in the menu need not equal its index.
    Databases1->clear();
    for (int i = 0; i < Ctx.AliasManager->Count(); ++i) {
        if (existingOnly
            && (Ctx.AliasManager->FileName(i).isEmpty() || !IsAliasFileName(Ctx.DataDir, Ctx.AliasManager->FileName(i))
                || !QFileInfo(DatabasePath(i)).isFile()))
            continue;
        QAction *item = Databases1->addAction(ShownText::menuItem(Ctx.AliasManager->AliasName(i)));
        item->setData(i);
        item->setCheckable(true);
    }
}

void DatabaseCommands::BuildDatabasesMenu()
{
    // The first build lists every alias, including those whose file is missing.
    fillDatabasesMenu(false);
    CurrentAlias = AliasIndexOf(CurrentFile);
}

void DatabaseCommands::RebuildDatabasesMenu()
{
    // After the alias dialog, only aliases whose file exists inside the data folder are listed.
    fillDatabasesMenu(true);
}

void DatabaseCommands::LoadNewDatabase(QAction *Item)
{
    const int tag = Item->data().toInt();
    // Choosing the database already open restores its tick and only informs the user; nothing is
    // reloaded.
    if (tag == CurrentAlias) {
        Item->setChecked(true);
        Prompter::information(m_owner, DatabasePath(tag) + QStringLiteral("\r") + QStringLiteral(" is the current file"));
        return;
    }
    QString path;
    // A file name that DatabasePath rejects clears the tick that the click has just set.
    if (!guarded(m_owner, [&] { path = DatabasePath(tag); })) {
        Item->setChecked(false);
        return;
    }
    if (!ConfirmDiscardChanges()) {
        Item->setChecked(false);
        return;
    }
    // If loading throws, the remaining steps are skipped, so the current file, alias and caption
    // still name the previous database.
    guarded(m_owner, [&] {
        LoadDatabase(path);
        CurrentFile = path;
        m_shell.setModified(false);
        CurrentAlias = tag;
        m_shell.SetCaption(path);
    });
    // Resets every tick so that only the current alias is checked, whether or not the load
    // succeeded.
    File1Click();
}

// ---------------------------------------------------------------------------------------
// File menu

void DatabaseCommands::File1Click()
{
    // Save and Save As need at least one material and no record being edited; export also needs a
    // ticked row.
    const bool canSave = Ctx.Materials.Count() >= 1 && !m_shell.isEditing();
    Save1->setEnabled(canSave);
    SaveAs1->setEnabled(canSave);
    Open1->setEnabled(!m_shell.isEditing());
    Exportselected1->setEnabled(canSave && m_browser.AnyChecked());
    // The Databases menu needs an alias manager with at least one alias.
    Databases1->setEnabled(Ctx.AliasManager && Ctx.AliasManager->Count() >= 1 && !m_shell.isEditing());
    for (QAction *item : Databases1->actions())
        item->setChecked(item->data().toInt() == CurrentAlias);
    // Save copy needs only a loaded configuration, so a database without materials can still be
    // copied.
    Savecopyas1->setEnabled(Ctx.Config != nullptr && !m_shell.isEditing());
}

void DatabaseCommands::Open1Click()
{
    File1Click();
    // Stops when a record is being edited, or when the user cancels at the unsaved-changes prompt.
    if (!Open1->isEnabled() || !ConfirmDiscardChanges())
        return;
    const QString path = FileChooser::openFile(m_owner, QStringLiteral("Open a materials database file"),
                                               withoutTrailingSeparator(Ctx.DataDir), MaterialFilter);
    // An empty path means the file chooser was cancelled.
    if (path.isEmpty())
        return;
    guarded(m_owner, [&] {
        LoadDatabase(path);
        setCurrentFile(path);
        m_shell.setModified(false);
        m_shell.SetCaption(CurrentFile);
    });
}

void DatabaseCommands::Save1Click()
{
    File1Click();
    if (!Save1->isEnabled())
        return;
    // Overwriting the master file, named in any letter case, needs an explicit Yes.
    if (QFileInfo(CurrentFile).fileName().toUpper() == QLatin1String("MASTERDB.MDX")
        && Prompter::ask(m_owner, Prompter::Kind::Warning,
                         QStringLiteral("This will overwrite the master database file.\r"
                                        "Are you sure you want to do this?"),
                         Prompter::Yes | Prompter::Cancel)
               != Prompter::ResultYes)
        return;
    // The modified flag clears only when the save succeeds.
    guarded(m_owner, [this] {
        SaveDatabase(CurrentFile);
        m_shell.setModified(false);
    });
}

QString DatabaseCommands::chooseSaveName(const QString &Caption)
{
    // The filter is kept between calls; after an export it stays MaterialFilter for later saves.
    if (m_saveFilter.isEmpty())
        m_saveFilter = NewDatabaseFilter;
    // The dialog does not ask about replacing a file: the name actually written (after the
    // extension rule) is asked about here, once.
    const QString typed = FileChooser::saveFile(m_owner, Caption, withoutTrailingSeparator(Ctx.DataDir),
                                                m_saveFilter, {}, {}, false);
    if (typed.isEmpty())
        return {};
    // The extension rule runs before the existence check, and the name it returns is the one asked
    // about and written.
    const QString name = withMdxExtension(typed);
    if (QFileInfo::exists(name)
        && !Prompter::confirm(m_owner, name + QStringLiteral(" already exists.\rDo you want to replace it?"),
                              Prompter::Yes | Prompter::No, Caption))
        return {};
    return name;
}

void DatabaseCommands::SaveAs1Click()
{
    File1Click();
    if (!SaveAs1->isEnabled())
        return;
    const QString name = chooseSaveName(QStringLiteral("Save database as"));
    if (name.isEmpty())
        return;
    // The new name becomes the current file and caption only after the write succeeds.
    guarded(m_owner, [&] {
        SaveDatabase(name);
        m_shell.setModified(false);
        setCurrentFile(name);
        m_shell.SetCaption(name);
    });
}

void DatabaseCommands::Savecopyas1Click()
{
    File1Click();
    if (!Savecopyas1->isEnabled())
        return;
    const QString name = chooseSaveName(QStringLiteral("Save backup copy as"));
    if (name.isEmpty())
        return;
    // Saving a copy changes neither the current file nor the modified flag.
    guarded(m_owner, [&] { SaveDatabase(name); });
}

void DatabaseCommands::Exportselected1Click()
{
    File1Click();
    if (!Exportselected1->isEnabled())
        return;
    m_saveFilter = MaterialFilter;
    const QString name = chooseSaveName(QStringLiteral("Export selected materials to a new database file"));
    if (name.isEmpty())
        return;
    guarded(m_owner, [&] { SaveSelected(name); });
}

// ---------------------------------------------------------------------------------------
// Aliases

void DatabaseCommands::Alias1Click()
{
    // Aliases can be managed only while no record is being edited.
    Databasealiases1->setEnabled(!m_shell.isEditing());
}

void DatabaseCommands::Databasealiases1Click()
{
    Alias1Click();
    if (!Databasealiases1->isEnabled())
        return;
    TAliasFrm dialog(Ctx, m_owner);
    // Cancel leaves the menu and the alias file untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The menu is rebuilt from the changed list, and the current file is matched again because
    // alias indexes may have shifted.
    RebuildDatabasesMenu();
    CurrentAlias = AliasIndexOf(CurrentFile);
    guarded(m_owner, [this] {
        // The accepted list is written back to DB.dfg; a failed write is reported, and the rebuilt
        // menu stays as it is.
        const QString aliases = Paths::resolveIn(Ctx.DataDir, QStringLiteral("DB.dfg"));
        Ctx.AliasManager->SaveToFile(aliases, WithinDataFolder(Ctx.DataDir, aliases));
    });
}

