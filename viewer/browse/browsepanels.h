#pragma once

#include "htmlviewer.h"
#include "materialselection.h"
#include "searchresultslist.h"

#include <QFont>
#include <QObject>

#include <climits>

class MaterialItemDelegate;
class MaterialListView;
class PrefStore;
class QAction;
class QActionGroup;
class QDockWidget;
class QListView;
class QListWidget;
class QMenu;
class QToolBar;
class ViewerContext;
class ViewerWindow;

// The browse view: the database load, the three side panels (groups, materials, stock
// sizes), the information page of the selected material, the information text options
// and the Database menu. The window lays the panels out and puts the viewer in its
// central area.
class BrowsePanels : public QObject, public MaterialSelection, public SearchResultsList
{
    Q_OBJECT

public:
    // The viewer is made in viewerParent; BuildPanels makes the side panels.
    BrowsePanels(ViewerContext &ctx, ViewerWindow &window, QWidget *viewerParent, QObject *parent = nullptr);
    // The three side panels, docks of the window (which lays them out).
    void BuildPanels();

    // ID of the group whose materials are listed; -1 after a database load.
    qint32 CurrentGroup = -1;
    bool ShowingSearchResults = false;

    // Components (objectName = member name).
    HtmlViewer *Viewer;
    QDockWidget *GroupDP, *MaterialsDP, *SizeDP;
    QListWidget *GroupListbox, *SizeListbox;
    MaterialListView *MatListbox;
    MaterialItemDelegate *MatListboxDrawItem;
    QToolBar *StockToolbar;
    QAction *AddStockBtn, *AddCustomBtn;
    // The Options menu's information text items and the File menu's "Database...".
    QMenu *InfoText1 = nullptr, *InformationTextSize1 = nullptr, *Databases1 = nullptr;
    QAction *WhiteBgn1 = nullptr, *BlueBgn1 = nullptr, *YellowBgn1 = nullptr, *N10point1 = nullptr,
        *N12point1 = nullptr, *N14point1 = nullptr, *UserSize = nullptr;

    // Fills the browse view's Options menu, and adds "Database..." to the File menu.
    void buildOptionsMenu(QMenu *options);
    void addDatabasesMenu(QMenu *file);
    // The viewer's font and background as the preferences keep them.
    void loadViewerSettings(const PrefStore &key);
    void saveViewerSettings(PrefStore &key) const;

    void LoadDatabase(const QString &path);
    void ClearListboxes();
    void ClearMaterials();
    void FillGroupList();
    void FilterMaterials(qint32 groupId);
    void SelectGroup(int index);
    void ShowMaterial(int index);
    QString BuildPropertiesTable(int index) const;
    void FillStockSizes(int index);
    void UpdateSizeButtons();
    void BuildDatabasesMenu();
    void LoadNewDatabase(int aliasIndex);
    TXMaterial *MaterialAt(int index) const;
    // Shows the panels and the viewer that view v has.
    void showPanelsFor(int v);
    // The "Default" skin draws selected materials in the highlight colour.
    void setSkinIsDefault(bool isDefault);
    // The widths that the side panels need to show their lists' texts whole (the left
    // column, the right panel), where a width beyond most is any width of at least most;
    // and the height of the groups' panel for its entries. The texts are measured once
    // for what the lists hold and the fonts they are drawn in: asked again, the widths
    // cost the same whatever the size of the database.
    QList<int> panelWidths(int most = INT_MAX) const;
    int groupPanelHeight() const;

    // MaterialSelection.
    TXMaterial *SelectedMaterial() const override;
    std::optional<qint32> selectedSizeId() const override;

    // SearchResultsList.
    void ShowSearchResults(const QList<TSearchResult> &List) override;
    void listGroupAgain() override;
    void EndSearchResults() override;

    // The font dialog behind "Other.." of "Information text" (tests answer it).
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

signals:
    // A database was loaded and the browse view refilled.
    void databaseLoaded();
    // The material on show changed: its place ("3 of 40"), its name and whether it is
    // missing from the workshop (all empty when none is shown).
    void materialShown(const QString &info, const QString &name, bool unavailable);

public slots:
    void GroupListboxClick();
    void MatListboxClick();
    void SizeListboxClick();
    void Databases1Click();
    void InfoText1Click();
    void SetViewerBackground(int tag);
    void InformationTextSize1Click();
    void N8point1Click(int tag);
    void ViewerImageClick(const QString &filePath);

private:
    // The widest texts of the side panels' lists as last measured: the group and
    // material names (measured up to enoughNames, beyond which any width will do) and the
    // stock-size rows of the listed materials; valid until the lists are refilled.
    struct MeasuredTexts
    {
        bool valid = false;
        QFont groupFont, materialFont, sizeFont;
        int enoughNames = 0;
        int names = 0;
        int sizes = 0;
    };

    void setupList(QListView *list, const char *name, const QString &caption, const QString &hint,
                   void (BrowsePanels::*click)());
    void measureAgainWhenChanged(const QListView *list);
    const MeasuredTexts &measuredTexts(int enoughNames) const;

    ViewerContext &m_ctx;
    ViewerWindow &m_window;
    FontChooser m_fontChooser;
    QActionGroup *m_backgroundItems = nullptr;
    QActionGroup *m_textSizeItems = nullptr;
    mutable MeasuredTexts m_measured;
};
