#pragma once

#include "editorcontext.h"
#include "editorshell.h"

#include <QMainWindow>
#include <QString>

class DatabaseCommands;
class GroupCommands;
class HelpRouter;
class MaterialCommands;
class MoneyCommands;
class PageTools;
class PasswordCommands;
class PropertyCommands;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QWidget;
class RecordPanes;
class SpellChecker;

// The editor's main window: it holds the program's state (the context), builds the frame
// (menus, toolbar, side panels, tabs, status bar), creates the features that do the work
// and wires them, and keeps the document state: the password lock, a record being edited,
// unsaved changes. Help and the spell checker belong to the window.
class TEditFrm : public QMainWindow, public EditorShell
{
    Q_OBJECT
public:
    explicit TEditFrm(QWidget *parent = nullptr);
    ~TEditFrm() override;

    // The loaded database, aliases, folders and currency units.
    EditorContext &context() { return Ctx; }
    // The user may work; false closes without questions.
    bool isUnlocked() const { return Unlocked; }

    // EditorShell
    bool isEditing() const override { return Editing; }
    void setEditing(bool on) override;
    bool isModified() const override { return Modified; }
    void setModified(bool on) override { Modified = on; }
    void SetCaption(const QString &FileName) override;
    void UpdateButtons() override;
    EditorPane currentPane() const override;
    void showPane(EditorPane pane) override;

    // Start-up and shutdown.
    void FormCreate();
    // Runs once, when the window is first shown.
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void ReadSettings();
    void ReadCurrency();
    void FitToWorkArea();
    void AppHint(const QString &Hint);
    void SetupHelp();
    void SetupSpelling();

public slots:
    void Exit1Click();
    void Edit1Click();
    void New2Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void Tutorial1Click();
    void Contactus1Click();
    void About1Click();
    void MainPCActiveTabChange();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

protected:
    // The document state.
    bool Editing = false;  // a record is being edited
    bool Modified = false; // the database changed since it was loaded or saved
    bool Unlocked = false; // the user may work; false closes without questions

private:
    void createFeatures();
    void createFrame();
    void createMenus();
    void wireFeatures();

    EditorContext Ctx;
    bool m_shown = false;
    bool m_formShown = false;

    // The features.
    RecordPanes *m_records = nullptr;
    DatabaseCommands *m_files = nullptr;
    GroupCommands *m_groups = nullptr;
    MaterialCommands *m_materials = nullptr;
    PropertyCommands *m_properties = nullptr;
    MoneyCommands *m_money = nullptr;
    PageTools *m_pages = nullptr;
    PasswordCommands *m_password = nullptr;

    // The frame: menus, the main toolbar, the side panels, the tabs and the status bar.
    QMenuBar *MenuTB = nullptr;
    QMenu *File1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Edit1 = nullptr;
    QMenu *New2 = nullptr;
    QMenu *Data1 = nullptr;
    QMenu *SortAZ1 = nullptr;
    QMenu *Currency1 = nullptr;
    QMenu *Alias1 = nullptr;
    QMenu *Password1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Contents1 = nullptr;
    QAction *SearchforHelpOn1 = nullptr;
    QAction *Tutorial1 = nullptr;
    QAction *Contactus1 = nullptr;
    QAction *About1 = nullptr;
    QToolBar *MainTB = nullptr;
    QDockWidget *GroupDP = nullptr;
    QDockWidget *MaterialDP = nullptr;
    QDockWidget *PropsDP = nullptr;
    QDockWidget *SizeDP = nullptr;
    QTabWidget *MainPC = nullptr;
    QWidget *PropsTab = nullptr;
    QWidget *SizeTab = nullptr;
    QWidget *InfoTab = nullptr;
    QLabel *HintLabel = nullptr;

    HelpRouter *HelpRouter1 = nullptr;
    SpellChecker *WPAddSpell = nullptr;
};
