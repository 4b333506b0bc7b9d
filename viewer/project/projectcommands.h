#pragma once

#include "projectstate.h"
#include "recentfiles.h"

#include <QList>
#include <QObject>
#include <QString>

class PrefStore;
class ProjectPart;
class QAction;
class QMenu;
class ViewerContext;
class ViewerWindow;
struct ProjectData;

// The project of the main window: its file and document state, the commands New, Open,
// Re-open, Save and Save As, the question before unsaved work is dropped, and the
// window's caption, which names the file.
class ProjectCommands : public QObject
{
    Q_OBJECT

public:
    // parts: what the project file holds besides the cutting list, in the order they are
    // gathered and shown.
    ProjectCommands(ViewerContext &ctx, ViewerWindow &window, QList<ProjectPart *> parts,
                    QObject *parent = nullptr);

    // Document state of the project: 0 new and unchanged, 1 new and changed,
    // 2 saved and unchanged, 3 saved and changed.
    DocStateValue DocState = DocNewUnchanged;
    QString FileName = QStringLiteral("untitled");
    // The re-open list (at most four project files, most recent first).
    RecentFiles MRUList;

    // Components (objectName = member name): the File menu's and the main toolbar's.
    QAction *New1, *Open1, *Save1, *SaveAs1;
    QMenu *Reopen1;
    QAction *NewBtn, *OpenFileBtn, *SaveFileBtn;

    // The project named on the command line (none when empty). A failed load shows its
    // message and leaves a new project whose caption names the file.
    void openAtStart(const QString &path);
    // The re-open list as the preferences keep it.
    void LoadMRU(const PrefStore &key);
    void SaveMRU(PrefStore &key) const;

    // True when the window may close; asks about unsaved work first.
    bool ConfirmClose();
    // Marks the project changed and enables "New" and "Save".
    void SetModified();
    // Window caption "Quarrix [" + name + "]".
    void SetCaption(const QString &name);
    // Adds a project path to the top of the re-open list.
    void AddToMRU(const QString &path);

    // Save and Save As return true only when the file was written.
    virtual bool Save1Click();
    virtual bool SaveAs1Click();
    // Reads the file completely and only then shows it; on an error nothing changes.
    virtual void LoadProject(const QString &path);
    void SaveProject(const QString &path);
    // The project as it would be saved, and putting a read project in place.
    ProjectData GatherProject() const;
    void ApplyProject(ProjectData &data);
    // Before New, Open and Re-open: false when the user cancels or a save failed.
    bool ConfirmDiscard();
    // The question about unsaved work shared with ConfirmClose; closing names it.
    bool AskToSave(const QString &question);
    // Opens a project (Open, Re-open and the command line share it).
    void OpenProject(const QString &path);
    // Where the project Open and Save As dialogs start: UserDir, or without one the
    // folder of the project chosen last in either, at first the user's documents folder.
    QString ProjectDialogFolder() const;

public slots:
    void New1Click();
    void Open1Click();
    void MRUListClick(const QString &fileName);
    // The File menu opens: "Re-open" is there when the list has entries.
    void File1Click();

private:
    void RebuildReopenMenu();
    // The project is the file at path, just read or written: caption, folder and state.
    void savedAs(const QString &path);
    // Every part takes an edit in progress into the project.
    void commitEdits();

    ViewerContext &m_ctx;
    ViewerWindow &m_window;
    QList<ProjectPart *> m_parts;
    QString m_lastProjectFolder;
};
