#pragma once

#include "editorcontext.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QWidget;
class HelpRouter;
class SpellChecker;
class TConfiguration;
class TXMaterial;

// The editor's main window: the loaded database, its files and aliases, the password
// lock and help. The record panes (grids, information page) sit in the tabs of MainPC
// and in the side docks PropsDP and SizeDP.
class TEditFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TEditFrm(QWidget *parent = nullptr);
    ~TEditFrm() override;

    // The loaded database, aliases, folders and currency units.
    EditorContext Ctx;

    // Fields shared by the editor's commands.
    bool Editing = false;          // a record is being edited
    bool Modified = false;         // the database changed since it was loaded or saved
    bool Unlocked = false;         // the user may work; false closes without questions
    bool PasswordRequired = false; // the "use password" setting
    QString CurrentFile;           // full path of the database being edited
    int CurrentAlias = -1;         // index in AliasManager of the loaded file's alias, or -1
    std::unique_ptr<TXMaterial> Backup; // copy of the record being edited
    int EditIndex = -1;
    int ShownGroup = -1;  // group shown by the side lists; -1: refill at the next display
    int FilterGroup = -1; // group listed in MatListbox; -1: refill at the next choice
    QString LastPictureDir;
    bool EditorMouseDown = false;

    // Menus and their commands.
    QMenuBar *MenuTB = nullptr;
    QMenu *File1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *Savecopyas1 = nullptr;
    QAction *Exportselected1 = nullptr;
    QMenu *Databases1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Alias1 = nullptr;
    QAction *Databasealiases1 = nullptr;
    QMenu *Password1 = nullptr;
    QAction *Changepassword1 = nullptr;
    QAction *Usepassword1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Contents1 = nullptr;
    QAction *SearchforHelpOn1 = nullptr;
    QAction *Tutorial1 = nullptr;
    QAction *Contactus1 = nullptr;
    QAction *About1 = nullptr;

    // Main toolbar.
    QToolBar *MainTB = nullptr;
    QAction *OpenFileBtn = nullptr;
    QAction *SaveFileBtn = nullptr;
    QLabel *StatusLabel = nullptr;

    // Panels, lists and tabs.
    QDockWidget *GroupDP = nullptr;
    QListWidget *MatGroupListbox = nullptr; // rows carry the group ID (Qt::UserRole)
    QDockWidget *MaterialDP = nullptr;
    QListWidget *MatListbox = nullptr; // checkable rows carry their TXMaterial* (Qt::UserRole)
    QDockWidget *PropsDP = nullptr;
    QListWidget *PropsListbox = nullptr; // rows carry the property ID (Qt::UserRole)
    QDockWidget *SizeDP = nullptr;
    QListWidget *SizeListbox = nullptr; // rows carry the size ID (Qt::UserRole)
    QTabWidget *MainPC = nullptr;
    QWidget *PropsTab = nullptr;
    QWidget *SizeTab = nullptr;
    QWidget *InfoTab = nullptr;

    // Status bar.
    QLabel *InfoLabel = nullptr;
    QLabel *MatLabel = nullptr;
    QLabel *HintLabel = nullptr;

    HelpRouter *HelpRouter1 = nullptr;
    SpellChecker *WPAddSpell = nullptr;

    // Start-up and shutdown.
    void FormCreate();
    // Runs once, when the window is first shown.
    void FormShow();
    bool FormCloseQuery();
    // Before another database replaces the one in memory: asks whether to save unsaved
    // changes; false when the user cancels or the save fails.
    bool ConfirmDiscardChanges();
    // "<file> has changed." with Yes (save; false when the save fails), No and Cancel.
    bool AskToSaveChanges(const QString &when);
    void FormDestroy();
    void ReadSettings();
    void ReadCurrency();
    bool ReadUsePassword() const;
    void WriteUsePassword(bool Value);
    void FitToWorkArea();
    void AppHint(const QString &Hint);
    void SetCaption(const QString &FileName);
    void SetupHelp();
    void SetupSpelling();

    // Database files and aliases.
    void LoadDatabase(const QString &Path);
    void SaveDatabase(const QString &Path);
    void SaveSelected(const QString &Path);
    void FillGroupList();
    void BuildDatabasesMenu();
    void RebuildDatabasesMenu();
    void LoadNewDatabase(QAction *Item);
    // The index of the first alias whose file is Path, or -1.
    int AliasIndexOf(const QString &Path) const;

    // Record browsing used by the file commands.
    void ShowRecord(int Index);
    void ShowSizes(int Index);
    void UpdateButtons();
    void UpdatePropButtons();
    void UpdateSizeButtons();
    void ClearGroupList();
    void ClearPropsList();
    void ClearSizeList();
    bool AnyChecked() const;
    // A tick of MatListbox changed: the row's material takes it as its Selected flag.
    void MatListboxClickCheck(QListWidgetItem *Item);

    // The full path of the file of alias AliasIndex.
    QString DatabasePath(int AliasIndex) const;

public slots:
    void File1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Savecopyas1Click();
    void Exportselected1Click();
    void Exit1Click();
    void Alias1Click();
    void Databasealiases1Click();
    void Password1Click();
    void Changepassword1Click();
    void Usepassword1Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void Tutorial1Click();
    void Contactus1Click();
    void About1Click();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createComponents();
    void createMenus();
    // The save dialog shared by Save As, Save copy as and Export selected: the chosen
    // name with the ".mdx" rule applied, after asking about replacing an existing file;
    // empty when the user cancelled.
    QString chooseSaveName(const QString &Caption);
    void setCurrentFile(const QString &Path);
    // One Databases item per alias (tag = alias index); existingOnly skips aliases whose
    // file is not in the data folder.
    void fillDatabasesMenu(bool existingOnly);
    // Fills the lists and labels anew from the database just loaded.
    void showLoadedDatabase();

    QString m_saveFilter;
    bool m_shown = false;
    bool m_formShown = false;
};
