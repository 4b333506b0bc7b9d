#pragma once

#include "editorfeature.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// The database files and their aliases: File > "Open...", "Save", "Save As...", "Save
// copy as..", "Export selected" and the "Databases" list of aliases, the toolbar's Open and
// Save, and Alias > "Database aliases". It keeps the name of the file being edited.
class DatabaseCommands : public EditorFeature
{
    Q_OBJECT
public:
    DatabaseCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner);

    // What the window places: the items of the File menu above "Exit" (Open1, Save1,
    // SaveAs1, Savecopyas1, Exportselected1, then the Databases1 submenu), of the Alias
    // menu (Databasealiases1) and of the toolbar (OpenFileBtn, SaveFileBtn).
    QList<QAction *> fileItems() const;
    QMenu *databasesMenu() const { return Databases1; }
    QList<QAction *> aliasItems() const;
    QList<QAction *> toolButtons() const;
    // The toolbar's buttons follow the material list and the edit state.
    void updateButtons();

    // Start-up: the alias list of the data folder, then its master database when there is one.
    void OpenAtStart();
    // The full path of the database being edited, and the index of its alias (-1: none).
    QString currentFile() const { return CurrentFile; }
    int currentAlias() const { return CurrentAlias; }
    // Path becomes the file being edited, with the index of its alias.
    void setCurrentFile(const QString &Path);

    // Before another database replaces the one in memory: asks whether to save unsaved
    // changes; false when the user cancels or the save fails.
    bool ConfirmDiscardChanges();
    // "<file> has changed." with Yes (save; false when the save fails), No and Cancel.
    bool AskToSaveChanges(const QString &when);
    void LoadDatabase(const QString &Path);
    void SaveDatabase(const QString &Path);
    void SaveSelected(const QString &Path);
    void BuildDatabasesMenu();
    void RebuildDatabasesMenu();
    void LoadNewDatabase(QAction *Item);
    // The index of the first alias whose file is Path, or -1.
    int AliasIndexOf(const QString &Path) const;
    // The full path of the file of alias AliasIndex.
    QString DatabasePath(int AliasIndex) const;

public slots:
    void File1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Savecopyas1Click();
    void Exportselected1Click();
    void Alias1Click();
    void Databasealiases1Click();

private:
    // The save dialog shared by Save As, Save copy as and Export selected: the chosen
    // name with the ".mdx" rule applied, after asking about replacing an existing file;
    // empty when the user cancelled.
    QString chooseSaveName(const QString &Caption);
    // One Databases item per alias (tag = alias index); existingOnly skips aliases whose
    // file is not in the data folder.
    void fillDatabasesMenu(bool existingOnly);

    QString CurrentFile; // full path of the database being edited
    int CurrentAlias = -1; // index in AliasManager of the loaded file's alias, or -1
    QString m_saveFilter;

    QAction *Open1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *Savecopyas1 = nullptr;
    QAction *Exportselected1 = nullptr;
    QMenu *Databases1 = nullptr;
    QAction *Databasealiases1 = nullptr;
    QAction *OpenFileBtn = nullptr;
    QAction *SaveFileBtn = nullptr;
};
