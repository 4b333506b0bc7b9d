/*
 * Builds and drives the browse view: the HTML viewer for a material's information page, three
 * docked lists for groups, materials and stock sizes, the information-text options and the
 * Database menu. A database load refills the lists and selects the first group and material,
 * showing that material's page and stock sizes. Clicks and keyboard moves in the lists go through
 * SelectGroup or MatListboxClick, and each path ends in UpdateSizeButtons. Search results replace
 * the material list and hide the groups panel, and ShowingSearchResults makes the next SelectGroup
 * list a group again. The widths the panels need are measured once and kept in m_measured until
 * the lists' rows or fonts change.
 */
#include "browsepanels.h"

#include "actionitems.h"

#include "alias.h"
#include "bigpic.h"
#include "browselists.h"
#include "configuration.h"
#include "errorguard.h"
#include "helprouter.h"
#include "htmlviewer.h"
#include "infopage.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "paths.h"
#include "prefstore.h"
#include "showntext.h"
#include "skins.h"
#include "stocksizes.h"
#include "viewercontext.h"
#include "viewerwindow.h"
#include "widesttext.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>


BrowsePanels::BrowsePanels(ViewerContext &ctx, ViewerWindow &window, QWidget *viewerParent, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_window(window)
{
    Viewer = new HtmlViewer(viewerParent);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    HelpRouter::setHelpContext(Viewer, HtmlViewer::HelpContext);
    // Clicking a picture on the information page opens it enlarged through ViewerImageClick.
    connect(Viewer, &HtmlViewer::pictureClicked, this, &BrowsePanels::ViewerImageClick);
}

void BrowsePanels::addDatabasesMenu(QMenu *file)
{
    Databases1 = addSubMenu(file, "Databases1", QStringLiteral("Database..."));
    connect(Databases1, &QMenu::aboutToShow, this, &BrowsePanels::Databases1Click);
}

void BrowsePanels::setupList(QListView *list, const char *name, const QString &caption, const QString &hint,
                             void (BrowsePanels::*click)())
{
    // A click, or moving through a list with the keyboard, runs the list's click handler.
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(caption);
    setupBrowseListbox(list);
    list->setToolTip(hint);
    list->setStatusTip(hint);
    connect(list, &QAbstractItemView::clicked, this, [this, click](const QModelIndex &index) {
        if (index.isValid())
            (this->*click)();
    });
    // Keyboard moves run the handler through the current-row signal, but only while the list has
    // focus and no mouse button is held. A mouse click already runs it through clicked, and rows
    // set from code while the list lacks focus run nothing.
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, list, click](const QModelIndex &current) {
                if (current.isValid() && list->hasFocus() && QApplication::mouseButtons() == Qt::NoButton)
                    (this->*click)();
            });
}

void BrowsePanels::measureAgainWhenChanged(const QListView *list)
{
    // What the panels' widths were measured for is gone with the rows.
    const QAbstractItemModel *rows = list->model();
    // Invalidation only clears the flag; the texts are measured again when measuredTexts is next
    // asked.
    const auto forget = [this] { m_measured.valid = false; };
    connect(rows, &QAbstractItemModel::modelReset, this, forget);
    connect(rows, &QAbstractItemModel::rowsInserted, this, forget);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(rows, &QAbstractItemModel::rowsMoved, this, forget);
    connect(rows, &QAbstractItemModel::dataChanged, this, forget);
    connect(rows, &QAbstractItemModel::layoutChanged, this, forget);
}

void BrowsePanels::BuildPanels()
{
    QWidget *frame = m_window.frame();
    // Without DockWidgetClosable the user cannot close the panels; their visibility follows
    // showPanelsFor and the search-result methods.
    const QDockWidget::DockWidgetFeatures features =
        QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

    GroupListbox = new QListWidget(frame);
    setupList(GroupListbox, "GroupListbox", QStringLiteral("Groups"), QStringLiteral("Click to select a material group"),
              &BrowsePanels::GroupListboxClick);
    measureAgainWhenChanged(GroupListbox);
    GroupDP = new QDockWidget(QStringLiteral("Groups"), frame);
    GroupDP->setObjectName(QStringLiteral("GroupDP"));
    GroupDP->setFeatures(features);
    GroupDP->setWidget(GroupListbox);
    GroupDP->setMinimumWidth(101);

    MatListbox = new MaterialListView(frame, MaterialListView::Ticks::None);
    setupList(MatListbox, "MatListbox", QStringLiteral("Materials"), QStringLiteral("Click to select a material"),
              &BrowsePanels::MatListboxClick);
    measureAgainWhenChanged(MatListbox);
    MatListboxDrawItem = new MaterialItemDelegate(MatListbox);
    MatListboxDrawItem->setObjectName(QStringLiteral("MatListboxDrawItem"));
    MatListboxDrawItem->setSkinIsDefault(Skins::current() == QLatin1String("Default"));
    MatListbox->setItemDelegate(MatListboxDrawItem);
    MaterialsDP = new QDockWidget(QStringLiteral("Materials"), frame);
    MaterialsDP->setObjectName(QStringLiteral("MaterialsDP"));
    MaterialsDP->setFeatures(features);
    MaterialsDP->setWidget(MatListbox);
    MaterialsDP->setMinimumWidth(101);

    // "Stock sizes" in the right-hand dock: its toolbar above the list.
    auto *sizePanel = new QWidget(frame);
    sizePanel->setObjectName(QStringLiteral("SizePanel"));
    auto *sizeLayout = new QVBoxLayout(sizePanel);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(0);
    StockToolbar = new QToolBar(QStringLiteral("Stock sizes"), sizePanel);
    StockToolbar->setObjectName(QStringLiteral("StockToolbar"));
    StockToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both size buttons start disabled; UpdateSizeButtons enables them from the selection.
    const auto sizeButton = [this](const char *name, const QString &caption, const QString &hint) {
        QAction *action = addToolButton(StockToolbar, name, caption, hint, QStyle::SP_ArrowRight);
        action->setEnabled(false);
        return action;
    };
    AddStockBtn = sizeButton("AddStockBtn", QStringLiteral("Stock size"),
                             QStringLiteral("Add a stock size to the cutting list"));
    AddCustomBtn = sizeButton("AddCustomBtn", QStringLiteral("Custom size"),
                              QStringLiteral("Add a custom size to the cutting list"));
    SizeListbox = new QListWidget(frame);
    setupList(SizeListbox, "SizeListbox", QStringLiteral("Stock sizes"), QStringLiteral("Click to select a size"),
              &BrowsePanels::SizeListboxClick);
    sizeLayout->addWidget(StockToolbar);
    sizeLayout->addWidget(SizeListbox);
    SizeDP = new QDockWidget(QStringLiteral("Stock sizes"), frame);
    SizeDP->setObjectName(QStringLiteral("SizeDP"));
    SizeDP->setFeatures(features);
    SizeDP->setWidget(sizePanel);
}

void BrowsePanels::buildOptionsMenu(QMenu *options)
{
    InfoText1 = addSubMenu(options, "InfoText1", QStringLiteral("Information text background"));
    connect(InfoText1, &QMenu::aboutToShow, this, &BrowsePanels::InfoText1Click);
    m_backgroundItems = new QActionGroup(this);
    // With no exclusion the group does not tick items itself: each trigger goes to
    // SetViewerBackground, which sets every tick again from the viewer's actual background.
    m_backgroundItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const InfoBackgroundItem &bg : InfoBackgrounds) {
        QAction *item = addMenuItem(InfoText1, bg.objectName, QLatin1String(bg.caption));
        item->setCheckable(true);
        const int tag = bg.tag;
        connect(item, &QAction::triggered, this, [this, tag] { SetViewerBackground(tag); });
        m_backgroundItems->addAction(item);
    }
    // The items are taken by position in InfoBackgrounds order, so that table needs at least three
    // entries, just as InfoTextSizes needs four below.
    WhiteBgn1 = m_backgroundItems->actions().at(0);
    BlueBgn1 = m_backgroundItems->actions().at(1);
    YellowBgn1 = m_backgroundItems->actions().at(2);
    InformationTextSize1 = addSubMenu(options, "InformationTextSize1", QStringLiteral("Information text"));
    connect(InformationTextSize1, &QMenu::aboutToShow, this, &BrowsePanels::InformationTextSize1Click);
    m_textSizeItems = new QActionGroup(this);
    m_textSizeItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const InfoTextSizeItem &size : InfoTextSizes) {
        QAction *item = addMenuItem(InformationTextSize1, size.objectName, QLatin1String(size.caption));
        item->setCheckable(true);
        const int tag = size.tag;
        connect(item, &QAction::triggered, this, [this, tag] { N8point1Click(tag); });
        m_textSizeItems->addAction(item);
    }
    N10point1 = m_textSizeItems->actions().at(0);
    N12point1 = m_textSizeItems->actions().at(1);
    N14point1 = m_textSizeItems->actions().at(2);
    UserSize = m_textSizeItems->actions().at(3);
}

void BrowsePanels::loadViewerSettings(const PrefStore &key)
{
    QString fontName = Viewer->defaultFontName();
    int fontSize = Viewer->defaultFontSize();
    // Only a non-empty font name and a positive size replace the viewer's defaults, and the font
    // is set only when one of them differs.
    if (const auto name = key.readString(QStringLiteral("Fontname")); name && !name->isEmpty())
        fontName = *name;
    if (const auto size = key.readInt(QStringLiteral("FontSize")); size && *size > 0)
        fontSize = *size;
    if (fontName != Viewer->defaultFontName() || fontSize != Viewer->defaultFontSize())
        Viewer->setDefaultFont(fontName, fontSize);
    if (const auto colour = key.readInt(QStringLiteral("HTMLColor")))
        Viewer->setDefaultBackgroundValue(quint32(*colour) & 0xFFFFFFu);
}

void BrowsePanels::saveViewerSettings(PrefStore &key) const
{
    key.writeString(QStringLiteral("Fontname"), Viewer->defaultFontName());
    key.writeInt(QStringLiteral("FontSize"), Viewer->defaultFontSize());
    key.writeInt(QStringLiteral("HTMLColor"), qint32(Viewer->defaultBackgroundValue()));
}

void BrowsePanels::showPanelsFor(int v)
{
    // The viewer shows only in the browse view; the groups panel also stays hidden while search
    // results are listed, and all three panels are hidden in the evaluation view.
    Viewer->setVisible(v == ViewBrowse);
    GroupDP->setVisible(v != ViewEvaluation && !ShowingSearchResults);
    MaterialsDP->setVisible(v != ViewEvaluation);
    SizeDP->setVisible(v != ViewEvaluation);
}

void BrowsePanels::setSkinIsDefault(bool isDefault)
{
    MatListboxDrawItem->setSkinIsDefault(isDefault);
    MatListbox->viewport()->update();
}

int BrowsePanels::groupPanelHeight() const
{
    // The group list stands above the material list, as tall as its entries.
    return 16 * GroupListbox->count() + 30;
}

void BrowsePanels::LoadDatabase(const QString &path)
{
    // Read into fresh objects first: a file that fails anywhere changes nothing. The
    // search results of before are gone with the materials they pointed at.
    m_ctx.LoadDatabase(path);
    ClearListboxes();
    // With -1 as the current group, the next SelectGroup filters the materials anew for any group
    // id other than -1.
    CurrentGroup = -1;

    MatListbox->setMaterials(materialsOfGroup(m_ctx.MaterialList, 0));
    FillGroupList();
    if (GroupListbox->count() > 0)
        GroupListbox->setCurrentRow(0);
    if (MatListbox->count() > 0) {
        MatListbox->setCurrentRow(0);
        ShowMaterial(0);
        FillStockSizes(0);
    } else {
        // A database without materials: no page of the previous database stays.
        Viewer->loadFromString(QString());
        emit materialShown(QString(), QString(), false);
    }
    UpdateSizeButtons();
    emit databaseLoaded();
}

void BrowsePanels::ClearListboxes()
{
    GroupListbox->clear();
    MatListbox->clear();
    SizeListbox->clear();
}

void BrowsePanels::ClearMaterials()
{
    // The search results and the list view hold material pointers, so both are emptied before the
    // material list itself is cleared.
    m_ctx.SearchResults.clear();
    MatListbox->clear();
    m_ctx.MaterialList.Clear();
}

void BrowsePanels::FillGroupList()
{
    fillGroupListbox(GroupListbox, *m_ctx.Config);
}

void BrowsePanels::FilterMaterials(qint32 groupId)
{
    MatListbox->setMaterials(materialsOfGroup(m_ctx.MaterialList, groupId));
}

void BrowsePanels::SelectGroup(int index)
{
    // A row out of range, such as -1 when nothing is current, changes nothing, not even
    // ShowingSearchResults.
    if (index < 0 || index >= GroupListbox->count())
        return;
    GroupListbox->setCurrentRow(index);
    const qint32 id = ItemID(GroupListbox->item(index));
    // Clicking the group already listed keeps the material selection; the list is refiltered only
    // for another group or to replace search results.
    if (id != CurrentGroup || ShowingSearchResults) {
        FilterMaterials(id);
        if (MatListbox->count() > 0) {
            MatListbox->setCurrentRow(0);
            ShowMaterial(0);
            FillStockSizes(0);
        }
    }
    CurrentGroup = id;
    ShowingSearchResults = false;
    UpdateSizeButtons();
}

TXMaterial *BrowsePanels::MaterialAt(int index) const
{
    // Returns null for a negative row, as currentRow gives with no current item, or when no
    // materials are held.
    if (index < 0 || m_ctx.MaterialList.IsEmpty())
        return nullptr;
    return MatListbox->material(index);
}

TXMaterial *BrowsePanels::SelectedMaterial() const
{
    const int row = MatListbox->currentRow();
    // A current row that is not also selected counts as no selection, so the size buttons and the
    // relayout in N8point1Click see none.
    if (row < 0 || !MatListbox->selectionModel()->isRowSelected(row))
        return nullptr;
    return MatListbox->material(row);
}

std::optional<qint32> BrowsePanels::selectedSizeId() const
{
    const QListWidgetItem *entry = SizeListbox->currentItem();
    if (!entry || !entry->isSelected())
        return std::nullopt;
    return ItemID(entry);
}

void BrowsePanels::ShowMaterial(int index)
{
    const TXMaterial *material = MaterialAt(index);
    if (!material)
        return;
    Viewer->loadFromString(buildInfoPage(*material, *m_ctx.Config));
    emit materialShown(infoLabelText(*material, m_ctx.MaterialList.Count()), material->Name, !material->Available);
}

QString BrowsePanels::BuildPropertiesTable(int index) const
{
    const TXMaterial *material = MaterialAt(index);
    // The leading :: calls the free function of the same name; no material gives an empty string.
    return material ? ::BuildPropertiesTable(*material, *m_ctx.Config) : QString();
}

void BrowsePanels::FillStockSizes(int index)
{
    const TXMaterial *material = MaterialAt(index);
    if (!material)
        return;
    fillSizeListbox(SizeListbox, stockSizeRows(*material, *m_ctx.Config, m_ctx.Currency));
}

void BrowsePanels::UpdateSizeButtons()
{
    // A size counts as chosen when any row is selected, unlike selectedSizeId, which also needs
    // that row to be current.
    const SizeButtonsState state =
        sizeButtonsFor(SelectedMaterial(), !SizeListbox->selectedItems().isEmpty(), *m_ctx.Config);
    AddStockBtn->setEnabled(state.stockEnabled);
    AddCustomBtn->setEnabled(state.customEnabled);
}

void BrowsePanels::GroupListboxClick()
{
    SelectGroup(GroupListbox->currentRow());
}

void BrowsePanels::MatListboxClick()
{
    const int index = MatListbox->currentRow();
    ShowMaterial(index);
    FillStockSizes(index);
    UpdateSizeButtons();
}

void BrowsePanels::SizeListboxClick()
{
    UpdateSizeButtons();
}

// ---------------------------------------------------------------------------------------
// Database menu

void BrowsePanels::BuildDatabasesMenu()
{
    // Rebuilt from the alias list: each item keeps its alias index as data and in its captured
    // slot, so the items are in alias order.
    Databases1->clear();
    for (int i = 0; i < m_ctx.Aliases->Count(); ++i) {
        QAction *item = Databases1->addAction(ShownText::menuItem(m_ctx.Aliases->AliasName(i)));
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { LoadNewDatabase(i); });
    }
    // After a rebuild the tick goes to the first alias.
    m_ctx.CurrentDatabase = 0;
}

void BrowsePanels::Databases1Click()
{
    const QList<QAction *> items = Databases1->actions();
    // Run as the menu opens: ticks the item at CurrentDatabase's position, which matches its alias
    // index because BuildDatabasesMenu adds the items in order.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == m_ctx.CurrentDatabase);
}

void BrowsePanels::LoadNewDatabase(int aliasIndex)
{
    // The alias of the database in memory loads nothing. CurrentDatabase may name another
    // one after a project was opened: the tick then goes back to the loaded alias.
    if (aliasIndex < 0 || aliasIndex >= m_ctx.Aliases->Count())
        return;
    // Triggering a checkable item toggles it, so even this early return re-ticks the menu.
    if (aliasIndex == m_ctx.LoadedDatabase) {
        m_ctx.CurrentDatabase = aliasIndex;
        Databases1Click();
        return;
    }
    // The two indices change only after LoadDatabase returns, so a load that throws skips both
    // assignments and leaves the previous alias in CurrentDatabase and LoadedDatabase.
    guarded(m_window.frame(), [&] {
        LoadDatabase(AliasFilePath(m_ctx.DataDir, m_ctx.Aliases->FileName(aliasIndex)));
        m_ctx.CurrentDatabase = aliasIndex;
        m_ctx.LoadedDatabase = aliasIndex;
    });
    Databases1Click();
}

// ---------------------------------------------------------------------------------------
// Information viewer options and pictures

void BrowsePanels::InfoText1Click()
{
    // A tick index outside the items, such as -1, leaves every item unticked.
    const int tick = InfoBackgroundTick(Viewer->defaultBackgroundValue());
    const QList<QAction *> items = m_backgroundItems->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == tick);
}

void BrowsePanels::SetViewerBackground(int tag)
{
    // An unknown tag leaves the background as it is; the ticks are set again either way, undoing
    // the toggle the trigger made.
    if (const auto colour = InfoBackgroundForTag(tag))
        Viewer->setDefaultBackgroundValue(*colour);
    InfoText1Click();
}

void BrowsePanels::InformationTextSize1Click()
{
    const int tick = InfoTextSizeTick(Viewer->defaultFontSize());
    const QList<QAction *> items = m_textSizeItems->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == tick);
}

void BrowsePanels::N8point1Click(int tag)
{
    const bool changed = ApplyInfoTextSize(*Viewer, tag, m_fontChooser);
    InformationTextSize1Click();
    // When tag 0 changes nothing, the page stays as it is; any other tag lays the page out again
    // even when unchanged, but only when a material is selected.
    if (!changed && tag == 0)
        return;
    // Lay the page out anew with the new size.
    if (SelectedMaterial())
        ShowMaterial(MatListbox->currentRow());
}

void BrowsePanels::ViewerImageClick(const QString &filePath)
{
    // Exceptions from ShowBigPicture, for a refused or undecodable picture, are left to guarded.
    guarded(m_window.frame(), [&] { ShowBigPicture(m_ctx.ImagesDir, filePath, m_window.frame()); });
}

QList<int> BrowsePanels::panelWidths(int most) const
{
    // A side needs no text measured beyond the width that fills its most.
    const MeasuredTexts &texts = measuredTexts(most - listWidthFor(MatListbox, 0));
    const int left = listWidthFor(MatListbox, texts.names);
    // The right panel is as wide as the wider of its toolbar and its size list.
    const int right = qMax(StockToolbar->sizeHint().width(), listWidthFor(SizeListbox, texts.sizes));
    return {left, right};
}

const BrowsePanels::MeasuredTexts &BrowsePanels::measuredTexts(int enoughNames) const
{
    // Names measured up to a smaller room than asked for now, and cut short there, are
    // measured again; measured whole, they serve any room.
    if (m_measured.valid && m_measured.groupFont == GroupListbox->font() && m_measured.materialFont == MatListbox->font()
        && m_measured.sizeFont == SizeListbox->font()
        && (m_measured.names < m_measured.enoughNames || enoughNames <= m_measured.enoughNames))
        return m_measured;

    // Group names are always measured whole; they join the material names in the left column's
    // width.
    int widestName = 0;
    const QFontMetrics groups(GroupListbox->font());
    for (int i = 0; i < GroupListbox->count(); ++i)
        widestName = qMax(widestName, groups.horizontalAdvance(GroupListbox->item(i)->text()));

    // One pass over the listed materials: the bounds of their names' widths (the row
    // shows the name, in italics when the material is out of stock) and their stock sizes.
    const bool namesWanted = widestName < enoughNames;
    WidestText names(MatListbox->font());
    std::optional<WidestStockSizeTexts> sizes;
    // Without a configuration no stock sizes are measured, and their width stays 0.
    if (m_ctx.Config)
        sizes.emplace(*m_ctx.Config);
    const int count = MatListbox->count();
    if (namesWanted)
        names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const TXMaterial *material = MatListbox->material(i);
        if (namesWanted)
            names.add(material->Name, !material->Available);
        if (sizes)
            sizes->add(*material);
    }
    if (namesWanted) {
        const auto nameAt = [this](qsizetype i) -> QStringView { return MatListbox->material(int(i))->Name; };
        widestName = qMax(widestName, names.widest(nameAt, enoughNames));
    }

    int widestSize = 0;
    if (sizes) {
        const QFontMetrics sizeMetrics(SizeListbox->font());
        for (const QString &text : sizes->texts(m_ctx.Currency))
            widestSize = qMax(widestSize, sizeMetrics.horizontalAdvance(text));
    }

    // m_measured is mutable so this const method can keep the result, stored with the limit it was
    // measured for.
    m_measured = {true, GroupListbox->font(), MatListbox->font(), SizeListbox->font(), enoughNames, widestName, widestSize};
    return m_measured;
}

// ---------------------------------------------------------------------------------------
// Search results

void BrowsePanels::ShowSearchResults(const QList<TSearchResult> &List)
{
    GroupDP->setVisible(false);
    QList<TXMaterial *> materials;
    materials.reserve(List.size());
    for (const TSearchResult &result : List)
        materials.append(result.Material);
    MatListbox->setMaterials(materials);
    if (MatListbox->count() > 0)
        MatListbox->setCurrentRow(0);
    ShowMaterial(0);
    FillStockSizes(0);
    UpdateSizeButtons();
    // The flag is set last; the next SelectGroup then lists its group anew even if it is the
    // current one.
    ShowingSearchResults = true;
}

void BrowsePanels::listGroupAgain()
{
    // The evaluation view keeps the "Groups" panel hidden; SetView shows it again there.
    if (m_window.currentView() != ViewEvaluation)
        GroupDP->setVisible(true);
    // While ShowingSearchResults is still true, SelectGroup lists the group anew.
    SelectGroup(GroupListbox->currentRow());
    // SelectGroup returns early for a row out of range, such as -1, leaving the flag set; it is
    // cleared here in every case.
    ShowingSearchResults = false;
}

void BrowsePanels::EndSearchResults()
{
    // The material list, which the load has refilled, no longer shows results.
    ShowingSearchResults = false;
    GroupDP->setVisible(m_window.currentView() != ViewEvaluation);
}
