/*
 * Gives tests a handle on every part of the editor window. After TEditFrm has built its children,
 * the constructor fills the public fields of TestEditor: widgets, actions and menus are looked up
 * by object name with part, and the single feature objects by class with feature. A lookup that
 * finds nothing ends the test program through qFatal with the missing name, so a renamed or
 * retyped object shows up at construction rather than as a null pointer later. The state members
 * are bound as references into the window and into PageTools, so a test that writes them changes
 * the window's live state.
 */
#include "testeditor.h"

#include "helprouter.h"
#include "pageeditor.h"
#include "pageviews.h"
#include "richtexttools.h"
#include "spellchecker.h"
#include "spellhighlighter.h"
#include "textattributecontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// The one child of window of class T named name; a test fails at once when there is none.
template <typename T>
T *part(QObject *window, const char *name)
{
    // findChild searches all descendants, not only direct children, and matches both the class T
    // and the object name; an object with the right name but another class is not found.
    T *found = window->findChild<T *>(QLatin1String(name));
    // qFatal stops the whole test program, not only the current test function, so later tests in
    // the same run do not execute.
    if (!found)
        qFatal("The editor window has no %s", name);
    return found;
}

// Finds a feature by class alone, whatever its object name; this suits objects that the window
// makes once, such as the command objects and the help router.
template <typename T>
T *feature(QObject *window)
{
    T *found = window->findChild<T *>();
    // The class name comes from T's meta object, so T has to be a QObject class with Q_OBJECT for
    // this to compile.
    if (!found)
        qFatal("The editor window has no %s", T::staticMetaObject.className());
    return found;
}

} // namespace

// Members are initialised in declaration order, not in the order of this list: the feature
// pointers are declared before the state references, so pages is already set when LastPictureDir
// and EditorMouseDown are bound to its fields. Moving the feature declarations below the state in
// the header would bind them through an unset pointer.
TestEditor::TestEditor()
    : records(feature<RecordPanes>(this)),
      files(feature<DatabaseCommands>(this)),
      groups(feature<GroupCommands>(this)),
      materials(feature<MaterialCommands>(this)),
      properties(feature<PropertyCommands>(this)),
      money(feature<MoneyCommands>(this)),
      pages(feature<PageTools>(this)),
      password(feature<PasswordCommands>(this)),
      Ctx(context()),
      Editing(TEditFrm::Editing),
      Modified(TEditFrm::Modified),
      Unlocked(TEditFrm::Unlocked),
      LastPictureDir(pages->LastPictureDir),
      EditorMouseDown(pages->EditorMouseDown)
{
    // The menu bar and menus are part of the frame that TEditFrm builds itself, so they can be
    // looked up here, in the body, after the base class is complete.
    MenuTB = part<QMenuBar>(this, "MenuTB");
    File1 = part<QMenu>(this, "File1");
    Databases1 = part<QMenu>(this, "Databases1");
    Edit1 = part<QMenu>(this, "Edit1");
    New2 = part<QMenu>(this, "New2");
    Data1 = part<QMenu>(this, "Data1");
    SortAZ1 = part<QMenu>(this, "SortAZ1");
    Alias1 = part<QMenu>(this, "Alias1");
    Password1 = part<QMenu>(this, "Password1");
    Contents1 = part<QAction>(this, "Contents1");
    SearchforHelpOn1 = part<QAction>(this, "SearchforHelpOn1");
    Tutorial1 = part<QAction>(this, "Tutorial1");
    MainTB = part<QToolBar>(this, "MainTB");
    PropsDP = part<QDockWidget>(this, "PropsDP");
    SizeDP = part<QDockWidget>(this, "SizeDP");
    MainPC = part<QTabWidget>(this, "MainPC");
    PropsTab = part<QWidget>(this, "PropsTab");
    SizeTab = part<QWidget>(this, "SizeTab");
    InfoTab = part<QWidget>(this, "InfoTab");
    HintLabel = part<QLabel>(this, "HintLabel");
    // The help router and spell checker are found by class, not by name, like the features in the
    // initialiser list.
    HelpRouter1 = feature<HelpRouter>(this);
    WPAddSpell = feature<SpellChecker>(this);

    Open1 = part<QAction>(this, "Open1");
    Save1 = part<QAction>(this, "Save1");
    SaveAs1 = part<QAction>(this, "SaveAs1");
    Savecopyas1 = part<QAction>(this, "Savecopyas1");
    Exportselected1 = part<QAction>(this, "Exportselected1");
    Databasealiases1 = part<QAction>(this, "Databasealiases1");
    OpenFileBtn = part<QAction>(this, "OpenFileBtn");
    SaveFileBtn = part<QAction>(this, "SaveFileBtn");
    EditBtn = part<QAction>(this, "EditBtn");
    PostBtn = part<QAction>(this, "PostBtn");
    CancelBtn = part<QAction>(this, "CancelBtn");
    Changepassword1 = part<QAction>(this, "Changepassword1");
    Usepassword1 = part<QAction>(this, "Usepassword1");
    Checkall1 = part<QAction>(this, "Checkall1");
    Uncheckall1 = part<QAction>(this, "Uncheckall1");
    EditGrpProps = part<QAction>(this, "EditGrpProps");
    EditGrpSizes = part<QAction>(this, "EditGrpSizes");
    Groups1 = part<QAction>(this, "Groups1");
    Properties1 = part<QAction>(this, "Properties1");
    Sizes1 = part<QAction>(this, "Sizes1");
    Deleteproperty1 = part<QAction>(this, "Deleteproperty1");
    Deletesize1 = part<QAction>(this, "Deletesize1");
    Material1 = part<QAction>(this, "Material1");
    Deletematerial1 = part<QAction>(this, "Deletematerial1");
    Moveselected1 = part<QAction>(this, "Moveselected1");
    NewGroup = part<QAction>(this, "NewGroup");
    NewMat1 = part<QAction>(this, "NewMat1");
    NewProp1 = part<QAction>(this, "NewProp1");
    NewSize1 = part<QAction>(this, "NewSize1");
    groups2 = part<QAction>(this, "groups2");
    materials1 = part<QAction>(this, "materials1");
    Setcurrencyunits1 = part<QAction>(this, "Setcurrencyunits1");
    Convertcosts1 = part<QAction>(this, "Convertcosts1");
    // MatListbox is looked up as MaterialListView; if the object of that name were a plain list
    // widget, the lookup would fail and stop the program.
    MatGroupListbox = part<QListWidget>(this, "MatGroupListbox");
    MatListbox = part<MaterialListView>(this, "MatListbox");
    PropsListbox = part<QListWidget>(this, "PropsListbox");
    SizeListbox = part<QListWidget>(this, "SizeListbox");
    GpUpBtn = part<QPushButton>(this, "GpUpBtn");
    GpDnBtn = part<QPushButton>(this, "GpDnBtn");
    MatUpBtn = part<QPushButton>(this, "MatUpBtn");
    MatDnBtn = part<QPushButton>(this, "MatDnBtn");
    AddPropBtn = part<QPushButton>(this, "AddPropBtn");
    RemovePropBtn = part<QPushButton>(this, "RemovePropBtn");
    AddSizeBtn = part<QPushButton>(this, "AddSizeBtn");
    RemoveSizeBtn = part<QPushButton>(this, "RemoveSizeBtn");
    AutoCostBtn = part<QPushButton>(this, "AutoCostBtn");
    AvailableChk = part<QCheckBox>(this, "AvailableChk");
    PropGrid = part<QTableWidget>(this, "PropGrid");
    SizeGrid = part<QTableWidget>(this, "SizeGrid");
    viewer = part<PageViewer>(this, "viewer");
    RTEditor = part<PageEditor>(this, "RTEditor");
    StatusLabel = part<QLabel>(this, "StatusLabel");
    InfoLabel = part<QLabel>(this, "InfoLabel");
    MatLabel = part<QLabel>(this, "MatLabel");
    EditorTB = part<QToolBar>(this, "EditorTB");
    RTEditorTools = part<RichTextTools>(this, "RTEditorTools");
    // The text attribute controls are found by class, while the rich text tools next to them are
    // found by name.
    RTEditorAttributes = feature<TextAttributeControls>(this);
    FontSizeSE = part<QSpinBox>(this, "FontSizeSE");
    ColorBtn = part<QAction>(this, "ColorBtn");
    TBXColorPalette = part<QMenu>(this, "TBXColorPalette");
    SpTBXItem4 = part<QAction>(this, "SpTBXItem4");
    SpTBXItem5 = part<QAction>(this, "SpTBXItem5");
    SpTBXItem8 = part<QAction>(this, "SpTBXItem8");
    SpTBXItem9 = part<QAction>(this, "SpTBXItem9");
    SpTBXItem10 = part<QAction>(this, "SpTBXItem10");
    // The live spelling highlighter is looked up by name as SpellHighlighter; it is the last
    // lookup, so every other part is known to exist once the constructor returns.
    LiveSpelling = part<SpellHighlighter>(this, "LiveSpelling");
}
