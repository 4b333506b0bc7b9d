/*
 * Holds the viewer window's file commands and the state of the open project. The constructor
 * creates the menu and toolbar actions and the Re-open menu. Every command that could drop or
 * write work first asks each ProjectPart to commit pending edits, then checks DocState, which is
 * new or saved and changed or unchanged. Loading reads the whole file into ProjectData before
 * ApplyProject hands it to the context and the parts, and saving gathers the same data back. The
 * recent-files list lives in MRUList, is stored in preferences and is mirrored in the Re-open
 * menu.
 */
#include "projectcommands.h"

#include "actionitems.h"

#include "cuttinglist.h"
#include "errorguard.h"
#include "filechooser.h"
#include "paths.h"
#include "prefstore.h"
#include "projectfile.h"
#include "projectpart.h"
#include "prompter.h"
#include "showntext.h"
#include "viewercontext.h"
#include "viewerwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>

namespace {

const QString ProjectFilter = QStringLiteral("project files (*.pjx)");

// Each item is copied, so the saved data shares no items with the live cutting list.
std::unique_ptr<TCuttingList> copyOf(const TCuttingList &list)
{
    auto copy = std::make_unique<TCuttingList>();
    for (int i = 0; i < list.Count(); ++i)
        copy->Add(std::make_unique<TCuttingListItem>(*list.GetItem(i)));
    return copy;
}

} // namespace

ProjectCommands::ProjectCommands(ViewerContext &ctx, ViewerWindow &window, QList<ProjectPart *> parts,
                                 QObject *parent)
    : QObject(parent), m_ctx(ctx), m_window(window), m_parts(std::move(parts))
{
    New1 = namedAction(this, "New1", QStringLiteral("&New"));
    connect(New1, &QAction::triggered, this, &ProjectCommands::New1Click);
    Open1 = namedAction(this, "Open1", QStringLiteral("&Open..."));
    connect(Open1, &QAction::triggered, this, &ProjectCommands::Open1Click);
    // The menu is parented to the window frame, not to this object, so it is deleted explicitly
    // when this object is destroyed.
    Reopen1 = new QMenu(QStringLiteral("Re-open"), m_window.frame());
    Reopen1->setObjectName(QStringLiteral("MRUList"));
    connect(this, &QObject::destroyed, Reopen1, [menu = Reopen1] { delete menu; });
    Save1 = namedAction(this, "Save1", QStringLiteral("&Save"));
    // Save1Click and SaveAs1Click return a bool, so lambdas drop the result to fit the triggered
    // signal.
    connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
    SaveAs1 = namedAction(this, "SaveAs1", QStringLiteral("Save &As..."));
    connect(SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });

    NewBtn = namedAction(this, "NewBtn", QStringLiteral("New"), QStringLiteral("Start a new blank file"),
                         QStyle::SP_FileIcon);
    // New and Save start disabled; SetModified and the save and open paths switch them.
    NewBtn->setEnabled(false);
    connect(NewBtn, &QAction::triggered, this, &ProjectCommands::New1Click);
    OpenFileBtn = namedAction(this, "OpenFileBtn", QStringLiteral("Open"), QStringLiteral("Open a file"),
                              QStyle::SP_DialogOpenButton);
    connect(OpenFileBtn, &QAction::triggered, this, &ProjectCommands::Open1Click);
    SaveFileBtn = namedAction(this, "SaveFileBtn", QStringLiteral("Save"), QStringLiteral("Save the current file"),
                              QStyle::SP_DialogSaveButton);
    SaveFileBtn->setEnabled(false);
    connect(SaveFileBtn, &QAction::triggered, this, [this] { Save1Click(); });
}

void ProjectCommands::openAtStart(const QString &path)
{
    // Without a path the project is untitled. If loading fails, the caption still shows the path
    // but DocState keeps its starting value.
    FileName = path.isEmpty() ? QStringLiteral("untitled") : path;
    if (!path.isEmpty()) {
        try {
            LoadProject(path);
            FileName = path;
            m_ctx.UserDir = QFileInfo(FileName).absolutePath();
            DocState = DocSavedUnchanged;
        } catch (...) {
            Prompter::information(m_window.frame(), ErrorGuard::currentMessage(), QStringLiteral("Quarrix"));
        }
    }
    SetCaption(FileName);
}

void ProjectCommands::LoadMRU(const PrefStore &key)
{
    MRUList.clear();
    const PrefStore mru = key.subKey(QStringLiteral("MRU"));
    // Entries are read from the highest number down to 1, and missing or empty entries are
    // skipped.
    for (int n = RecentFiles::MaxCount; n >= 1; --n) {
        const auto path = mru.readString(QString::number(n));
        if (path && !path->isEmpty())
            MRUList.add(*path);
    }
    RebuildReopenMenu();
}

void ProjectCommands::SaveMRU(PrefStore &key) const
{
    // Preferences that cannot be written are left untouched.
    if (!key.isWritable())
        return;
    PrefStore mru = key.subKey(QStringLiteral("MRU"));
    const QStringList &items = MRUList.items();
    for (int i = 0; i < items.size(); ++i)
        mru.writeString(QString::number(i + 1), items[i]);
    // Numbers above the current count are removed, so a shorter list leaves no stale entries
    // behind.
    for (int n = int(items.size()) + 1; n <= RecentFiles::MaxCount; ++n)
        mru.remove(QString::number(n));
    mru.flush();
}

void ProjectCommands::AddToMRU(const QString &path)
{
    MRUList.add(path);
    RebuildReopenMenu();
}

void ProjectCommands::RebuildReopenMenu()
{
    Reopen1->clear();
    const QStringList &items = MRUList.items();
    for (int i = 0; i < items.size(); ++i) {
        const QString path = items[i];
        QAction *entry = Reopen1->addAction(RecentFiles::menuCaption(i, path));
        // Each entry's lambda holds its own copy of the path, so it opens that file until the menu
        // is rebuilt.
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { MRUListClick(path); });
    }
    Reopen1->setEnabled(!items.isEmpty());
}

void ProjectCommands::File1Click()
{
    Reopen1->setEnabled(MRUList.count() > 0);
}

void ProjectCommands::SetModified()
{
    // Only the two unchanged states move to their changed counterparts; changed states stay put.
    // The buttons are enabled in every case.
    if (DocState == DocNewUnchanged)
        DocState = DocNewChanged;
    else if (DocState == DocSavedUnchanged)
        DocState = DocSavedChanged;
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(true);
}

void ProjectCommands::SetCaption(const QString &name)
{
    m_window.frame()->setWindowTitle(ShownText::caption(QStringLiteral("Quarrix [") + name + QLatin1Char(']')));
}

bool ProjectCommands::ConfirmClose()
{
    // Edits still open in the parts are committed first, so they belong to the check and to any
    // save it leads to.
    commitEdits();
    if (DocState == DocNewChanged || DocState == DocSavedChanged)
        return AskToSave(QStringLiteral("Do you want to save the changes before closing?"));
    // Even with nothing unsaved, leaving the program has to be confirmed.
    return Prompter::confirm(m_window.frame(), QStringLiteral("Exit program"));
}

ProjectData ProjectCommands::GatherProject() const
{
    ProjectData data;
    data.Database = m_ctx.CurrentDatabase;
    data.View = m_window.currentView();
    for (const ProjectPart *part : m_parts)
        part->saveTo(data);
    data.CuttingList = copyOf(*m_ctx.CuttingList);
    return data;
}

void ProjectCommands::ApplyProject(ProjectData &data)
{
    m_ctx.CurrentDatabase = data.Database;
    // The cutting list moves into the context, and data gets a fresh empty list, so the parts
    // loading next never see a moved-from pointer.
    m_ctx.CuttingList = std::move(data.CuttingList);
    data.CuttingList = std::make_unique<TCuttingList>();
    for (ProjectPart *part : m_parts)
        part->loadFrom(data);
    // The view is shown last, after every part holds the loaded data.
    m_window.showView(data.View);
}

void ProjectCommands::commitEdits()
{
    for (ProjectPart *part : m_parts)
        part->commitEdits();
}

void ProjectCommands::SaveProject(const QString &path)
{
    commitEdits();
    ProjectFile::save(path, GatherProject());
}

void ProjectCommands::LoadProject(const QString &path)
{
    // Everything is read before any of it is shown: a damaged file changes nothing.
    ProjectData data = ProjectFile::load(path);
    ApplyProject(data);
}

bool ProjectCommands::AskToSave(const QString &question)
{
    const Prompter::Result answer = Prompter::ask(
        m_window.frame(), Prompter::Kind::Information, FileName + QStringLiteral(" has changed.\r") + question,
        Prompter::Yes | Prompter::No | Prompter::Cancel);
    if (answer == Prompter::ResultYes) {
        // The command goes on only when the project was written: a cancelled Save As
        // dialog or a failed save keeps the work and acts as Cancel.
        bool written = false;
        // A new project opens Save As; a saved one is written to FileName by Save1Click.
        guarded(m_window.frame(), [&] { written = DocState == DocNewChanged ? SaveAs1Click() : Save1Click(); });
        return written;
    }
    // No lets the command go on without saving; Cancel or any other answer returns false.
    return answer == Prompter::ResultNo;
}

bool ProjectCommands::ConfirmDiscard()
{
    commitEdits();
    if (DocState == DocNewUnchanged || DocState == DocSavedUnchanged)
        return true;
    return AskToSave(QStringLiteral("Do you want to save the changes?"));
}

void ProjectCommands::New1Click()
{
    if (!ConfirmDiscard())
        return;
    for (ProjectPart *part : m_parts)
        part->clear();
    DocState = DocNewUnchanged;
    FileName = QStringLiteral("untitled");
    SetCaption(FileName);
    NewBtn->setEnabled(false);
    SaveFileBtn->setEnabled(false);
}

void ProjectCommands::OpenProject(const QString &path)
{
    LoadProject(path);
    // After loading, the opened file becomes the current, unchanged project, just as after a save.
    savedAs(path);
}

void ProjectCommands::savedAs(const QString &path)
{
    FileName = path;
    m_ctx.UserDir = QFileInfo(path).absolutePath();
    DocState = DocSavedUnchanged;
    SetCaption(FileName);
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(false);
}

QString ProjectCommands::ProjectDialogFolder() const
{
    // The dialogs start in the current project's folder, then the folder of the last dialog
    // choice, then Documents if it exists, else the home folder.
    if (!m_ctx.UserDir.isEmpty())
        return m_ctx.UserDir;
    if (!m_lastProjectFolder.isEmpty())
        return m_lastProjectFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ProjectCommands::Open1Click()
{
    if (!ConfirmDiscard())
        return;
    try {
        const QString path =
            FileChooser::openFile(m_window.frame(), QString(), ProjectDialogFolder(), ProjectFilter);
        if (path.isEmpty())
            return;
        // The folder is remembered before loading, so it is offered next time even if the open
        // fails, whenever UserDir is empty.
        m_lastProjectFolder = QFileInfo(path).absolutePath();
        OpenProject(path);
        // Only a successful open reaches AddToMRU; a load exception skips it and shows the
        // message.
        AddToMRU(path);
    } catch (...) {
        Prompter::information(m_window.frame(), ErrorGuard::currentMessage(), QStringLiteral("Quarrix"));
    }
}

void ProjectCommands::MRUListClick(const QString &fileName)
{
    if (!ConfirmDiscard())
        return;
    // A Re-open entry that fails to load is reported by guarded and stays in the list.
    guarded(m_window.frame(), [&] { OpenProject(fileName); });
}

bool ProjectCommands::Save1Click()
{
    commitEdits();
    // A project never saved has no file to write to, so Save becomes Save As.
    if (DocState == DocNewUnchanged || DocState == DocNewChanged)
        return SaveAs1Click();
    // If writing fails, DocState and the buttons stay as they were, so the work still counts as
    // unsaved.
    const bool written = guarded(m_window.frame(), [&] { SaveProject(FileName); });
    if (written) {
        DocState = DocSavedUnchanged;
        NewBtn->setEnabled(true);
        SaveFileBtn->setEnabled(false);
    }
    return written;
}

bool ProjectCommands::SaveAs1Click()
{
    commitEdits();
    // The dialog does not ask about an existing file: the name may still get its
    // extension, and the question is about the name that is written.
    const QString chosen = FileChooser::saveFile(m_window.frame(), QStringLiteral("Save your work"),
                                                 ProjectDialogFolder(), ProjectFilter, QString(), QString(), false);
    if (chosen.isEmpty())
        return false;
    // The chosen folder is remembered even when the replace question is then declined.
    m_lastProjectFolder = QFileInfo(chosen).absolutePath();
    const QString path = ProjectFile::withProjectExtension(chosen);
    // The existence check and the question use the name as withProjectExtension returns it, which
    // is the name that is written.
    if (QFileInfo::exists(path)
        && !Prompter::confirm(m_window.frame(), QDir::toNativeSeparators(path)
                                                    + QStringLiteral(" already exists.\rDo you want to replace it?")))
        return false;
    const bool written = guarded(m_window.frame(), [&] { SaveProject(path); });
    if (!written)
        return false;
    savedAs(path);
    return true;
}
