// The project of the main window: its file, the commands New, Open, Re-open, Save and
// Save As, the document state and the question before unsaved work is dropped.

#include "mainfrm.h"

#include "cuttinglist.h"
#include "errorguard.h"
#include "evaluationeditor.h"
#include "filechooser.h"
#include "paths.h"
#include "projectfile.h"
#include "prompter.h"
#include "evaluationview.h"

#include <QPlainTextEdit>
#include "cutlistview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>

namespace {

const QString ProjectFilter = QStringLiteral("project files (*.pjx)");

std::unique_ptr<TCuttingList> copyOf(const TCuttingList &list)
{
    auto copy = std::make_unique<TCuttingList>();
    for (int i = 0; i < list.Count(); ++i)
        copy->Add(std::make_unique<TCuttingListItem>(*list.GetItem(i)));
    return copy;
}

} // namespace

ProjectData TMainFrm::GatherProject() const
{
    ProjectData data;
    data.Database = Ctx.CurrentDatabase;
    data.View = View;
    EvalTW->SaveTo(data);
    CutListTW->SaveTo(data);
    data.CuttingList = copyOf(*Ctx.CuttingList);
    return data;
}

void TMainFrm::ApplyProject(ProjectData &data)
{
    Ctx.CurrentDatabase = data.Database;
    View = static_cast<ViewValue>(data.View);
    EvalTW->LoadFrom(data);
    Ctx.CuttingList = std::move(data.CuttingList);
    data.CuttingList = std::make_unique<TCuttingList>();
    CutListTW->LoadFrom(data);
}

void TMainFrm::SaveProject(const QString &path)
{
    ProjectFile::save(path, GatherProject());
}

void TMainFrm::LoadProject(const QString &path)
{
    // Everything is read before any of it is shown: a damaged file changes nothing.
    ProjectData data = ProjectFile::load(path);
    ApplyProject(data);
    SetView(View);
    CheckViewButtons(View);
}

bool TMainFrm::AskToSave(const QString &question)
{
    const Prompter::Result answer = Prompter::ask(
        this, Prompter::Kind::Information, FileName + QStringLiteral(" has changed.\r") + question,
        Prompter::Yes | Prompter::No | Prompter::Cancel);
    if (answer == Prompter::ResultYes) {
        // The command goes on only when the project was written: a cancelled Save As
        // dialog or a failed save keeps the work and acts as Cancel.
        bool written = false;
        guarded(this, [&] { written = DocState == DocNewChanged ? SaveAs1Click() : Save1Click(); });
        return written;
    }
    return answer == Prompter::ResultNo;
}

bool TMainFrm::ConfirmDiscard()
{
    if (DocState == DocNewUnchanged || DocState == DocSavedUnchanged)
        return true;
    return AskToSave(QStringLiteral("Do you want to save the changes?"));
}

void TMainFrm::New1Click()
{
    if (!ConfirmDiscard())
        return;
    EvalTW->Clear();
    CutListTW->Clear();
    DocState = DocNewUnchanged;
    FileName = QStringLiteral("untitled");
    SetCaption(FileName);
    NewBtn->setEnabled(false);
    SaveFileBtn->setEnabled(false);
}

void TMainFrm::OpenProject(const QString &path)
{
    LoadProject(path);
    FileName = path;
    Ctx.UserDir = QFileInfo(path).absolutePath();
    DocState = DocSavedUnchanged;
    SetCaption(FileName);
    CutListTW->UpdateGridButtons();
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(false);
}

void TMainFrm::Open1Click()
{
    if (!ConfirmDiscard())
        return;
    try {
        const QString path = FileChooser::openFile(this, QString(), Ctx.UserDir, ProjectFilter);
        if (path.isEmpty())
            return;
        OpenProject(path);
        AddToMRU(path);
    } catch (...) {
        Prompter::information(this, ErrorGuard::currentMessage(), QStringLiteral("Quarrix"));
    }
}

void TMainFrm::MRUListClick(const QString &fileName)
{
    if (!ConfirmDiscard())
        return;
    guarded(this, [&] { OpenProject(fileName); });
}

bool TMainFrm::Save1Click()
{
    if (DocState == DocNewUnchanged || DocState == DocNewChanged)
        return SaveAs1Click();
    const bool written = guarded(this, [&] { SaveProject(FileName); });
    if (written) {
        DocState = DocSavedUnchanged;
        NewBtn->setEnabled(true);
        SaveFileBtn->setEnabled(false);
    }
    return written;
}

bool TMainFrm::SaveAs1Click()
{
    // The dialog does not ask about an existing file: the name may still get its
    // extension, and the question is about the name that is written.
    const QString chosen = FileChooser::saveFile(this, QStringLiteral("Save your work"), Ctx.UserDir,
                                                 ProjectFilter, QString(), QString(), false);
    if (chosen.isEmpty())
        return false;
    const QString path = ProjectFile::withProjectExtension(chosen);
    if (QFileInfo::exists(path)
        && !Prompter::confirm(this, QDir::toNativeSeparators(path)
                                        + QStringLiteral(" already exists.\rDo you want to replace it?")))
        return false;
    const bool written = guarded(this, [&] { SaveProject(path); });
    if (!written)
        return false;
    FileName = path;
    Ctx.UserDir = QFileInfo(path).absolutePath();
    DocState = DocSavedUnchanged;
    SetCaption(FileName);
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(false);
    return true;
}
