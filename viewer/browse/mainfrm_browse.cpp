// The browse view of the main window: the database load, the three lists, the material
// page, the view switch and the Database menu.

#include "mainfrm.h"

#include "alias.h"
#include "bigpic.h"
#include "browselists.h"
#include "configuration.h"
#include "cutlistview.h"
#include "evaluationview.h"
#include "errorguard.h"
#include "htmlviewer.h"
#include "infopage.h"
#include "materiallist.h"
#include "panelshares.h"
#include "paths.h"
#include "stocksizes.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>

void TMainFrm::LoadDatabase(const QString &path)
{
    // Read into fresh objects first: a file that fails anywhere changes nothing. The
    // search results of before are gone with the materials they pointed at.
    Ctx.LoadDatabase(path);
    ClearListboxes();
    CurrentGroup = -1;

    FillMaterialListbox(MatListbox, MaterialsOfGroup(Ctx.MaterialList, 0));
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
        InfoLabel->clear();
        MatLabel->clear();
        AVseparator->setVisible(false);
        AVLabelAction->setVisible(false);
    }
    UpdateSizeButtons();
    emit databaseLoaded();
}

void TMainFrm::ClearListboxes()
{
    GroupListbox->clear();
    MatListbox->clear();
    SizeListbox->clear();
}

void TMainFrm::ClearMaterials()
{
    Ctx.SearchResults.clear();
    MatListbox->clear();
    Ctx.MaterialList.Clear();
}

void TMainFrm::FillGroupList()
{
    FillGroupListbox(GroupListbox, *Ctx.Config);
}

void TMainFrm::FilterMaterials(qint32 groupId)
{
    FillMaterialListbox(MatListbox, MaterialsOfGroup(Ctx.MaterialList, groupId));
}

void TMainFrm::SelectGroup(int index)
{
    if (index < 0 || index >= GroupListbox->count())
        return;
    GroupListbox->setCurrentRow(index);
    const qint32 id = ItemID(GroupListbox->item(index));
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

TXMaterial *TMainFrm::MaterialAt(int index) const
{
    if (index < 0 || Ctx.MaterialList.IsEmpty() || index >= MatListbox->count())
        return nullptr;
    return MaterialOfItem(MatListbox->item(index));
}

TXMaterial *TMainFrm::SelectedMaterial() const
{
    const QListWidgetItem *item = MatListbox->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    return MaterialOfItem(item);
}

std::optional<qint32> TMainFrm::SelectedSizeID() const
{
    const QListWidgetItem *entry = SizeListbox->currentItem();
    if (!entry || !entry->isSelected())
        return std::nullopt;
    return ItemID(entry);
}

void TMainFrm::ShowMaterial(int index)
{
    const TXMaterial *material = MaterialAt(index);
    if (!material)
        return;
    Viewer->loadFromString(BuildInfoPage(*material, *Ctx.Config));
    const bool unavailable = !material->Available;
    AVseparator->setVisible(unavailable);
    AVLabelAction->setVisible(unavailable);
    InfoLabel->setText(InfoLabelText(*material, Ctx.MaterialList.Count()));
    MatLabel->setText(material->Name);
}

QString TMainFrm::BuildPropertiesTable(int index) const
{
    const TXMaterial *material = MaterialAt(index);
    return material ? ::BuildPropertiesTable(*material, *Ctx.Config) : QString();
}

void TMainFrm::FillStockSizes(int index)
{
    const TXMaterial *material = MaterialAt(index);
    if (!material)
        return;
    FillSizeListbox(SizeListbox, StockSizeRows(*material, *Ctx.Config, Ctx.Currency));
}

void TMainFrm::UpdateSizeButtons()
{
    const SizeButtonsState state =
        SizeButtonsFor(SelectedMaterial(), !SizeListbox->selectedItems().isEmpty(), *Ctx.Config);
    AddStockBtn->setEnabled(state.StockEnabled);
    AddCustomBtn->setEnabled(state.CustomEnabled);
}

void TMainFrm::GroupListboxClick()
{
    SelectGroup(GroupListbox->currentRow());
}

void TMainFrm::MatListboxClick()
{
    const int index = MatListbox->currentRow();
    ShowMaterial(index);
    FillStockSizes(index);
    UpdateSizeButtons();
}

void TMainFrm::SizeListboxClick()
{
    UpdateSizeButtons();
}

// ---------------------------------------------------------------------------------------
// Views

void TMainFrm::SetView(int v)
{
    if (v < 0 || v > 2)
        return;
    menuBar()->setUpdatesEnabled(false);
    Viewer->setVisible(v == 0);
    CutListTW->setVisible(v == 1);
    EvalTW->setVisible(v == 2);
    GroupDP->setVisible(v != 2 && !ShowingSearchResults);
    MaterialsDP->setVisible(v != 2);
    SizeDP->setVisible(v != 2);
    FileTB->setVisible(v == 2);
    TextFormatTB->setVisible(v == 2);
    TableToolbar->setVisible(v == 2);
    Format1->menuAction()->setVisible(v == 2);
    Insert1->menuAction()->setVisible(v == 2);
    View1->menuAction()->setVisible(v == 0);
    View2->menuAction()->setVisible(v == 2);
    Add1->menuAction()->setVisible(v == 1);
    View = static_cast<ViewValue>(v);
    UpdateEditItems();
    menuBar()->setUpdatesEnabled(true);
}

void TMainFrm::ShowView(int v)
{
    // A project's view number outside 0 to 2 is kept (and saved again); it shows no
    // other view and leaves no button down.
    View = static_cast<ViewValue>(v);
    SetView(v);
    CheckViewButtons(v);
}

void TMainFrm::CheckViewButtons(int v)
{
    // A view number outside 0 to 2 leaves no button down.
    ViewButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    BrowseBtn->setChecked(v == 0);
    CutListBtn->setChecked(v == 1);
    EvalBtn->setChecked(v == 2);
    ViewButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void TMainFrm::BrowseBtnClick(QAction *button)
{
    if (!button)
        return;
    const int v = button->data().toInt();
    button->setChecked(true);
    if (v == View)
        return;
    SetView(v);
}

// ---------------------------------------------------------------------------------------
// Database menu

void TMainFrm::BuildDatabasesMenu()
{
    Databases1->clear();
    for (int i = 0; i < Ctx.Aliases->Count(); ++i) {
        QAction *item = Databases1->addAction(Ctx.Aliases->AliasName(i));
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { LoadNewDatabase(i); });
    }
    Ctx.CurrentDatabase = 0;
}

void TMainFrm::Databases1Click()
{
    const QList<QAction *> items = Databases1->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == Ctx.CurrentDatabase);
}

void TMainFrm::LoadNewDatabase(int aliasIndex)
{
    // The alias of the database in memory loads nothing. CurrentDatabase may name another
    // one after a project was opened: the tick then goes back to the loaded alias.
    if (aliasIndex < 0 || aliasIndex >= Ctx.Aliases->Count())
        return;
    if (aliasIndex == Ctx.LoadedDatabase) {
        Ctx.CurrentDatabase = aliasIndex;
        Databases1Click();
        return;
    }
    const QString path = Paths::resolveIn(Ctx.DataDir, Ctx.Aliases->FileName(aliasIndex));
    guarded(this, [&] {
        LoadDatabase(path);
        Ctx.CurrentDatabase = aliasIndex;
        Ctx.LoadedDatabase = aliasIndex;
    });
    Databases1Click();
}

// ---------------------------------------------------------------------------------------
// Information viewer options and pictures

void TMainFrm::InfoText1Click()
{
    const int tick = InfoBackgroundTick(Viewer->defaultBackgroundValue());
    const QList<QAction *> items = m_backgroundItems->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == tick);
}

void TMainFrm::SetViewerBackground(int tag)
{
    if (const auto colour = InfoBackgroundForTag(tag))
        Viewer->setDefaultBackgroundValue(*colour);
    InfoText1Click();
}

void TMainFrm::InformationTextSize1Click()
{
    const int tick = InfoTextSizeTick(Viewer->defaultFontSize());
    const QList<QAction *> items = m_textSizeItems->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == tick);
}

void TMainFrm::N8point1Click(int tag)
{
    const bool changed = ApplyInfoTextSize(*Viewer, tag, m_fontChooser);
    InformationTextSize1Click();
    if (!changed && tag == 0)
        return;
    // Lay the page out anew with the new size.
    if (SelectedMaterial())
        ShowMaterial(MatListbox->currentRow());
}

void TMainFrm::ViewerImageClick(const QString &filePath)
{
    guarded(this, [&] { ShowBigPicture(filePath, this); });
}

void TMainFrm::FitPanelsToContent()
{
    // At most this share of the window for each side, so that the page keeps the most.
    constexpr double MostOfWindow = 0.3;
    const int most = int(width() * MostOfWindow);

    QList<const TXMaterial *> materials;
    int widestName = 0;
    const QFontMetrics names(MatListbox->font());
    QFont italic = MatListbox->font();
    italic.setItalic(true); // materials out of stock are listed in italics
    const QFontMetrics italicNames(italic);
    for (int i = 0; i < MatListbox->count(); ++i) {
        const QListWidgetItem *item = MatListbox->item(i);
        widestName = qMax(widestName, qMax(names.horizontalAdvance(item->text()),
                                           italicNames.horizontalAdvance(item->text())));
        if (const TXMaterial *material = MaterialOfItem(item))
            materials << material;
    }
    const QFontMetrics groups(GroupListbox->font());
    for (int i = 0; i < GroupListbox->count(); ++i)
        widestName = qMax(widestName, groups.horizontalAdvance(GroupListbox->item(i)->text()));
    const int left = PanelShares::listWidthFor(MatListbox, widestName);

    int widestSize = 0;
    if (Ctx.Config) {
        const QFontMetrics sizes(SizeListbox->font());
        for (const QString &text : WidestStockSizeTexts(materials, *Ctx.Config, Ctx.Currency))
            widestSize = qMax(widestSize, sizes.horizontalAdvance(text));
    }
    const int right = qMax(StockToolbar->sizeHint().width(), PanelShares::listWidthFor(SizeListbox, widestSize));

    // The left column (groups over materials) takes the width of the groups' panel.
    m_panelShares->setSizes({GroupDP, SizeDP}, {qMin(left, most), qMin(right, most)}, Qt::Horizontal);
}

// ---------------------------------------------------------------------------------------
// Search results

void TMainFrm::ShowSearchResults(const QList<TSearchResult> &List)
{
    GroupDP->setVisible(false);
    QList<TXMaterial *> materials;
    materials.reserve(List.size());
    for (const TSearchResult &result : List)
        materials.append(result.Material);
    FillMaterialListbox(MatListbox, materials);
    if (MatListbox->count() > 0)
        MatListbox->setCurrentRow(0);
    ShowMaterial(0);
    FillStockSizes(0);
    UpdateSizeButtons();
    ShowingSearchResults = true;
}

void TMainFrm::ListGroupAgain()
{
    // The evaluation view keeps the "Groups" panel hidden; SetView shows it again there.
    if (View != ViewEvaluation)
        GroupDP->setVisible(true);
    // While ShowingSearchResults is still true, SelectGroup lists the group anew.
    SelectGroup(GroupListbox->currentRow());
    ShowingSearchResults = false;
}

void TMainFrm::EndSearchResults()
{
    // The material list, which the load has refilled, no longer shows results.
    ShowingSearchResults = false;
    GroupDP->setVisible(View != ViewEvaluation);
}
