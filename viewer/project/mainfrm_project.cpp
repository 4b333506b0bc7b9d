// The project of the main window: its file, the commands New, Open, Re-open, Save and
// Save As, the document state and the question before unsaved work is dropped.

#include "mainfrm.h"

#include "cuttinglist.h"
#include "errorguard.h"
#include "evaluationeditor.h"
#include "filechooser.h"
#include "fontstandins.h"
#include "paths.h"
#include "projectfile.h"
#include "prompter.h"
#include "summaryeditor.h"

#include <QPlainTextEdit>
#include "cutgrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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

ProjectFont projectFont(const QFont &font, qint32 colour)
{
    ProjectFont f;
    f.Name = FontStandIns::storedFamily(font.family());
    f.Size = font.pointSize() > 0 ? font.pointSize() : ProjectFile::pointsFromPixels(font.pixelSize());
    f.Color = colour;
    return f;
}

// A stored size of 0 or less, or an empty name, leaves that part as it was.
QFont applyFont(const ProjectFont &stored, QFont font)
{
    if (!stored.Name.isEmpty())
        font.setFamily(stored.Name);
    if (stored.Size > 0)
        font.setPointSize(stored.Size);
    return font;
}

} // namespace

ProjectData TMainFrm::GatherProject() const
{
    ProjectData data;
    data.Database = Ctx.CurrentDatabase;
    data.View = View;
    data.Summary = RichTextBlock::save(*SrchEditor->document(), SrchEditorExtras);
    data.Evaluation = Editor->saveBlock();
    data.Title = grTitle->toPlainText();
    data.TitleFont = projectFont(grTitle->font(), qint32(TitleFontColor));
    data.GridFont = projectFont(Grid->font(), qint32(GridFontColor));
    data.CuttingList = copyOf(*Ctx.CuttingList);
    return data;
}

void TMainFrm::ApplyProject(ProjectData &data)
{
    Ctx.CurrentDatabase = data.Database;
    View = static_cast<ViewValue>(data.View);
    RichTextBlock::load(data.Summary, *SrchEditor->document(), &SrchEditorExtras);
    SrchEditor->document()->clearUndoRedoStacks();
    Editor->loadBlock(data.Evaluation);
    if (data.HasTitle) {
        SetGridTitle(data.Title);
        QFont title = grTitle->font();
        SetTitleFont(applyFont(data.TitleFont, title), quint32(data.TitleFont.Color));
        QFont grid = Grid->font();
        Grid->setUpdatesEnabled(false);
        SetGridFont(applyFont(data.GridFont, grid), quint32(data.GridFont.Color));
        Grid->setUpdatesEnabled(true);
    }
    Ctx.CuttingList = std::move(data.CuttingList);
    data.CuttingList = std::make_unique<TCuttingList>();
}

void TMainFrm::SaveProject(const QString &path)
{
    CommitGridEdit();
    ProjectFile::save(path, GatherProject());
}

void TMainFrm::LoadProject(const QString &path)
{
    // Everything is read before any of it is shown: a damaged file changes nothing.
    ProjectData data = ProjectFile::load(path);
    const bool current = data.HasTitle;
    ApplyProject(data);
    FillCuttingGrid();
    if (current)
        FitGridToFont();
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
    CommitGridEdit();
    if (DocState == DocNewUnchanged || DocState == DocSavedUnchanged)
        return true;
    return AskToSave(QStringLiteral("Do you want to save the changes?"));
}

void TMainFrm::New1Click()
{
    if (!ConfirmDiscard())
        return;
    Editor->clearDocument();
    Ctx.CuttingList->Clear();
    FillCuttingGrid();
    UpdateGridButtons();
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
    UserDir = QFileInfo(path).absolutePath();
    DocState = DocSavedUnchanged;
    SetCaption(FileName);
    UpdateGridButtons();
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(false);
}

QString TMainFrm::ProjectDialogFolder() const
{
    if (!UserDir.isEmpty())
        return UserDir;
    if (!m_lastProjectFolder.isEmpty())
        return m_lastProjectFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TMainFrm::Open1Click()
{
    if (!ConfirmDiscard())
        return;
    try {
        const QString path = FileChooser::openFile(this, QString(), ProjectDialogFolder(), ProjectFilter);
        if (path.isEmpty())
            return;
        m_lastProjectFolder = QFileInfo(path).absolutePath();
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
    CommitGridEdit();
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
    CommitGridEdit();
    // The dialog does not ask about an existing file: the name may still get its
    // extension, and the question is about the name that is written.
    const QString chosen = FileChooser::saveFile(this, QStringLiteral("Save your work"),
                                                 ProjectDialogFolder(), ProjectFilter, QString(),
                                                 QString(), false);
    if (chosen.isEmpty())
        return false;
    m_lastProjectFolder = QFileInfo(chosen).absolutePath();
    const QString path = ProjectFile::withProjectExtension(chosen);
    if (QFileInfo::exists(path)
        && !Prompter::confirm(this, QDir::toNativeSeparators(path)
                                        + QStringLiteral(" already exists.\rDo you want to replace it?")))
        return false;
    const bool written = guarded(this, [&] { SaveProject(path); });
    if (!written)
        return false;
    FileName = path;
    UserDir = QFileInfo(path).absolutePath();
    DocState = DocSavedUnchanged;
    SetCaption(FileName);
    NewBtn->setEnabled(true);
    SaveFileBtn->setEnabled(false);
    return true;
}
