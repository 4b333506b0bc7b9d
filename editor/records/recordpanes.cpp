// The record panes of the editor window: browsing groups and materials, the property and
// size grids, the information page, edit mode, and the in-grid editing of names, optional
// fields, property values and size costs.

#include "recordpanes.h"

#include "bytestream.h"
#include "commandaction.h"
#include "configuration.h"
#include "costtexts.h"
#include "editorcontext.h"
#include "editorhelp.h"
#include "editorshell.h"
#include "pageediting.h"
#include "helprouter.h"
#include "documentbounds.h"
#include "imagerequest.h"
#include "listfill.h"
#include "listpick.h"
#include "material.h"
#include "materiallistview.h"
#include "pagetext.h"
#include "pageviews.h"
#include "prompter.h"
#include "recordgrids.h"
#include "sharedsettings.h"
#include "shownlabel.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Shown by browseModeMessage whenever a grid key press or a typed cell edit arrives outside edit
// mode.
const QString BrowseModeText = QStringLiteral(
    "You cannot make changes when then  database is in browse mode.\r"
    "Click the edit button to switch into edit mode.");

// Shown when an edit begins on a page the page editor cannot edit; StoreInfoPage then never stores
// that page.
const QString PageNotEditable = QStringLiteral(
    "This material's information page is too large or too intricate to be edited here: it is shown as its "
    "text and kept as it is.");

// An absent item reads as an empty text, so callers treat a missing cell and an empty one alike.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Maps the material's Selected flag to the tick shown in the material list.
Qt::CheckState tickOf(const TXMaterial &material)
{
    return material.Selected ? Qt::Checked : Qt::Unchecked;
}

// In the property grid an empty ID marks the Name and optional field rows, and a filled one marks
// a property value row. In the size grid an empty ID marks the "no sizes set" row or a cleared
// row.
bool idCellEmpty(const QTableWidget *grid, int row)
{
    return cellText(grid, row, 0).isEmpty();
}

// Sets the text of a cell, making its item when it has none. Row 0 and column 0 are
// fixed cells: they can be neither selected nor edited.
QTableWidgetItem *setCell(QTableWidget *grid, int row, int column, const QString &text, bool editable = false)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    // Flags are worked out again on every call, so a cell set without editable loses
    // ItemIsEditable. Property value cells are set this way and change only by CyclePropValue.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (row > 0 && column > 0)
        flags |= Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    // Flags and text are written only when they differ, so showing the same record again leaves
    // unchanged items alone.
    if (item->flags() != flags)
        item->setFlags(flags);
    if (item->text() != text)
        item->setText(text);
    return item;
}

// A character key as a text field would take it: no shortcut, no Tab.
bool isCharacterKey(const QKeyEvent *key)
{
    // Modifier keys, arrows and function keys carry no text and pass to the grid's own navigation.
    if (key->text().isEmpty())
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

// The grids' narrowest column widths; a column widens to its texts (fitColumnsToTexts).
const QList<int> PropGridWidths{50, 216, 123};
// One width per column of the size grid, matching the six headers of SetSizeGridHeaders.
const QList<int> SizeGridWidths{40, 101, 63, 72, 73, 75};

QTableWidget *makeGrid(QWidget *parent, const QString &name, const QList<int> &widths, const QString &hint,
                       int helpContext)
{
    // The view's own headers are hidden; row 0 holds the header texts as fixed cells, so a grid
    // starts with a header row and one body row.
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    // Any name other than PropGrid gets the sizes name.
    grid->setAccessibleName(name == QLatin1String("PropGrid") ? QStringLiteral("Properties of the material")
                                                               : QStringLiteral("Sizes and costs of the material"));
    grid->setColumnCount(int(widths.size()));
    grid->setRowCount(2);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    // With Tab navigation off, Tab moves focus out of the grid instead of from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells start closed to typing; setPropGridEditing and setSizeGridEditing open them.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setToolTip(hint);
    grid->setStatusTip(hint);
    // Tracking lets MouseMove reach the event filter without a button held, which drives the
    // pointing hand cursor over property values.
    grid->viewport()->setMouseTracking(true);
    HelpRouter::setHelpContext(grid, helpContext);
    return grid;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Components

RecordPanes::RecordPanes(EditorContext &context, EditorShell &shell, PageEditing &page, QWidget *owner)
    : QObject(owner), Ctx(context), m_shell(shell), m_page(page), m_owner(owner)
{
    setObjectName(QStringLiteral("RecordPanes"));
    // Made before the lists, so that MatListboxClick and Edit can copy the selected material into
    // it.
    Backup = std::make_unique<TXMaterial>();
    createLists();
    createGrids();
    createPageViews();
}

// Defined here, where the types held by unique_ptr are complete.
RecordPanes::~RecordPanes() = default;

bool RecordPanes::editing() const
{
    return m_shell.isEditing();
}

void RecordPanes::createLists()
{
    const auto list = [this](const QString &name) {
        auto *list = new QListWidget(m_owner);
        list->setObjectName(name);
        return list;
    };
    MatGroupListbox = list(QStringLiteral("MatGroupListbox"));
    MatListbox = new MaterialListView(m_owner);
    MatListbox->setObjectName(QStringLiteral("MatListbox"));
    PropsListbox = list(QStringLiteral("PropsListbox"));
    SizeListbox = list(QStringLiteral("SizeListbox"));
    AddPropBtn = makePanelButton(QStringLiteral("Add"), QStringLiteral("AddPropBtn"),
                                 QStringLiteral("Add selected property to the material"), m_owner);
    RemovePropBtn = makePanelButton(QStringLiteral("Remove"), QStringLiteral("RemovePropBtn"),
                                    QStringLiteral("Remove selected property from the material"), m_owner);
    AddSizeBtn = makePanelButton(QStringLiteral("Add"), QStringLiteral("AddSizeBtn"),
                                 QStringLiteral("Add selected size to the material"), m_owner);
    RemoveSizeBtn = makePanelButton(QStringLiteral("Remove"), QStringLiteral("RemoveSizeBtn"),
                                    QStringLiteral("Remove selected size from the material"), m_owner);
    connect(AddPropBtn, &QPushButton::clicked, this, &RecordPanes::AddPropBtnClick);
    connect(RemovePropBtn, &QPushButton::clicked, this, &RecordPanes::RemovePropBtnClick);
    connect(AddSizeBtn, &QPushButton::clicked, this, &RecordPanes::AddSizeBtnClick);
    connect(RemoveSizeBtn, &QPushButton::clicked, this, &RecordPanes::RemoveSizeBtnClick);

    MatListbox->setUniformItemSizes(true);
    // rowChanged gives the row whose check state MatListboxClickCheck copies into that material's
    // Selected flag.
    connect(MatListbox, &MaterialListView::rowChanged, this, &RecordPanes::MatListboxClickCheck);
    connect(MatGroupListbox, &QListWidget::currentRowChanged, this, [this] { MatGroupListboxClick(); });
    // While SelectMaterialRow moves the current row, m_selectingMaterial is set and no record is
    // shown from here; the caller shows it itself.
    connect(MatListbox, &MaterialListView::currentRowChanged, this, [this] {
        if (!m_selectingMaterial)
            MatListboxClick();
    });
    // A side list's row counts once picked: taking the keyboard focus makes the first row
    // current, which is no choice of the user's.
    connect(PropsListbox, &QListWidget::itemSelectionChanged, this, &RecordPanes::PropsListboxClick);
    connect(SizeListbox, &QListWidget::itemSelectionChanged, this, &RecordPanes::SizeListboxClick);
    // The callback looks up the selected material at each paint, so RedrawSideLists' viewport
    // update is enough to refresh the strike-outs.
    PropsListbox->setItemDelegate(new SideListDelegate(
        [this](qint32 id) {
            const TXMaterial *m = SelectedMaterial();
            return m && m->HasProp(id);
        },
        PropsListbox));
    // Same as the property list, but it asks whether the shown material has the size.
    SizeListbox->setItemDelegate(new SideListDelegate(
        [this](qint32 id) {
            const TXMaterial *m = SelectedMaterial();
            return m && m->HasSize(id);
        },
        SizeListbox));
    // The Delete key of the material list.
    MatListbox->installEventFilter(this);

    const auto addEditButton = [this](const QString &text, const QString &name, const QString &hint) {
        QAction *button = makeCommand(this, text, name, hint);
        button->setToolTip(hint);
        // The three edit commands share DoEditButtonState, which tells them apart by the action
        // pointer.
        connect(button, &QAction::triggered, this, [this, button] { DoEditButtonState(button); });
        return button;
    };
    EditBtn = addEditButton(QStringLiteral("Edit"), QStringLiteral("EditBtn"), QStringLiteral("Switch to edit mode"));
    PostBtn = addEditButton(QStringLiteral("Update"), QStringLiteral("PostBtn"), QStringLiteral("Save changes"));
    CancelBtn = addEditButton(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), QStringLiteral("Cancel changes"));
    Checkall1 = makeCommand(this, QStringLiteral("Check all"), QStringLiteral("Checkall1"));
    Uncheckall1 = makeCommand(this, QStringLiteral("Uncheck all"), QStringLiteral("Uncheckall1"));
    connect(Checkall1, &QAction::triggered, this, &RecordPanes::CheckAll);
    connect(Uncheckall1, &QAction::triggered, this, &RecordPanes::UncheckAll);

    StatusLabel = ShownText::label(m_owner, QStringLiteral("StatusLabel"));
    InfoLabel = ShownText::label(m_owner, QStringLiteral("InfoLabel"));
    MatLabel = ShownText::label(m_owner, QStringLiteral("MatLabel"));
}

void RecordPanes::createGrids()
{
    // "Properties": the check box above the property grid.
    AvailableChk = new QCheckBox(QStringLiteral("Available in workshop"), m_owner);
    AvailableChk->setObjectName(QStringLiteral("AvailableChk"));
    PropGrid = makeGrid(m_owner, QStringLiteral("PropGrid"), PropGridWidths,
                        QStringLiteral("When in edit mode, right click to change values shown in red."),
                        EditorHelp::PropertyGrid);
    // With a minimum of 1, the vertical header accepts the 20 pixel default height below.
    PropGrid->verticalHeader()->setMinimumSectionSize(1);
    PropGrid->verticalHeader()->setDefaultSectionSize(20);
    // The property grid selects one cell at a time; the size grid allows a contiguous block.
    PropGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_propDelegate = new RecordGridDelegate(RecordGridDelegate::Kind::Properties, PropGrid);
    PropGrid->setItemDelegate(m_propDelegate);

    // "Sizes and costs".
    SizeGrid = makeGrid(m_owner, QStringLiteral("SizeGrid"), SizeGridWidths,
                        QStringLiteral("When in edit mode, you can change the values shown in red."),
                        EditorHelp::SizeGrid);
    SizeGrid->verticalHeader()->setDefaultSectionSize(24);
    SizeGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_sizeDelegate = new RecordGridDelegate(RecordGridDelegate::Kind::Sizes, SizeGrid);
    SizeGrid->setItemDelegate(m_sizeDelegate);

    // Key events reach the grid itself and mouse events its viewport, so both are filtered. The 10
    // point font is set before any fitColumnsToTexts, which measures in the grid's font.
    for (QTableWidget *grid : {PropGrid, SizeGrid}) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        QFont font = grid->font();
        font.setPointSize(10);
        grid->setFont(font);
    }
    // Outside edit mode the triggers are left as they are. In edit mode only column 2 of rows with
    // an empty ID, which are Name and the optional fields, becomes typeable.
    connect(PropGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The keyboard's way to a cell opens it for typing as a click does.
        if (editing())
            setPropGridEditing(column == 2 && row > 0 && idCellEmpty(PropGrid, row));
    });
    connect(SizeGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { SizeGridSelectCell(column, row); });
    // Every edit in a property grid editor goes straight into the material through
    // PropGridKeyPress, so Cancel relies on Backup to undo it.
    connect(m_propDelegate, &RecordGridDelegate::cellTextEdited, this, &RecordPanes::PropGridKeyPress);
    // The cost is stored from the editor's text but for the size grid's current row, not the row
    // captured in the signal.
    connect(m_sizeDelegate, &RecordGridDelegate::cellTextEdited, this,
            [this](int, int, const QString &text) { StoreCurrentCost(&text); });
    // A cell edit given up (Escape) leaves the cell's old text, which the material takes back.
    connect(m_propDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Because the material took each keystroke, it must be given back the cell's
                // untouched text when the edit is abandoned.
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    PropGridKeyPress(PropGrid->currentRow(), PropGrid->currentColumn(),
                                     cellText(PropGrid, PropGrid->currentRow(), PropGrid->currentColumn()));
            });
}

void RecordPanes::createPageViews()
{
    // "Pictures and information": the page while browsing and while editing.
    viewer = new PageViewer(m_owner);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->setAccessibleName(QStringLiteral("Information page"));
    // The page's plain text is shown in Arial and its code elements in Courier New.
    QFont arial(QStringLiteral("Arial"));
    viewer->document()->setDefaultFont(arial);
    viewer->document()->setDefaultStyleSheet(QStringLiteral("pre, tt, code, kbd, samp { font-family: \"Courier New\"; }"));
    QPalette white = viewer->palette();
    white.setColor(QPalette::Base, Qt::white);
    viewer->setPalette(white);
    // Images named by the page are loaded through viewerImageRequest.
    viewer->setImageRequest([this](const QString &source) { return viewerImageRequest(viewer, source); });
    HelpRouter::setHelpContext(viewer, EditorHelp::InformationPage);
}

QAbstractItemView *RecordPanes::panelList(Panel panel) const
{
    switch (panel) {
    case Panel::Groups:
        return MatGroupListbox;
    case Panel::Materials:
        return MatListbox;
    case Panel::Properties:
        return PropsListbox;
    case Panel::Sizes:
        return SizeListbox;
    }
    // Reached only by a value outside the four panels, since every case returns.
    return nullptr;
}

// Groups and Materials have no panel buttons.
QList<QPushButton *> RecordPanes::panelButtons(Panel panel) const
{
    if (panel == Panel::Properties)
        return {AddPropBtn, RemovePropBtn};
    if (panel == Panel::Sizes)
        return {AddSizeBtn, RemoveSizeBtn};
    return {};
}

QList<QAction *> RecordPanes::editCommands() const
{
    return {EditBtn, PostBtn, CancelBtn};
}

QList<QAction *> RecordPanes::tickCommands() const
{
    return {Checkall1, Uncheckall1};
}

QList<QLabel *> RecordPanes::recordLabels() const
{
    return {InfoLabel, MatLabel};
}

int RecordPanes::gridWidth() const
{
    // Room for every column of the size grid.
    int width = 2 * SizeGrid->frameWidth() + SizeGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < SizeGrid->columnCount(); ++c)
        width += SizeGrid->columnWidth(c);
    return width;
}

void RecordPanes::prepare()
{
    // Sets up an empty pane: the buttons start disabled outside edit mode and the header rows are
    // filled.
    UpdatePropButtons();
    UpdateSizeButtons();
    SetPropGridHeaders();
    SetSizeGridHeaders();
    StatusLabel->clear();
}

void RecordPanes::clear()
{
    // The list's rows point at materials held by Ctx.Materials, so they are removed before the
    // materials are.
    clearMaterialRows();
    Ctx.Materials.Clear();
    ClearGroupList();
    ClearPropsList();
    ClearSizeList();
    Backup.reset();
    ImageStream.reset();
}

// ---------------------------------------------------------------------------------------
// Rows and materials

TXMaterial *RecordPanes::MaterialOfRow(int Row) const
{
    // A row of -1, as when nothing is current, is passed to the view as it is.
    return MatListbox->material(Row);
}

TXMaterial *RecordPanes::SelectedMaterial() const
{
    return MaterialOfRow(MatListbox->currentRow());
}

void RecordPanes::SelectMaterialRow(int Row)
{
    // The old flag is restored instead of cleared, so a nested call leaves an outer one's
    // suppression in place.
    const bool was = m_selectingMaterial;
    m_selectingMaterial = true;
    MatListbox->setCurrentRow(Row);
    m_selectingMaterial = was;
}

int RecordPanes::currentMaterialRow() const
{
    return MatListbox->currentRow();
}

int RecordPanes::materialRowCount() const
{
    return MatListbox->count();
}

void RecordPanes::appendMaterialRow(TXMaterial *Material)
{
    // Blocked so that adding a row fires no currentRowChanged and shows no record.
    const QSignalBlocker blocker(MatListbox);
    MatListbox->append(Material, Material->Name);
}

void RecordPanes::renameMaterialRow(const TXMaterial *Material)
{
    // Matched by pointer, so two materials with the same name are told apart; only the first
    // matching row is renamed.
    for (int i = 0; i < MatListbox->count(); ++i) {
        if (MaterialOfRow(i) == Material) {
            const QSignalBlocker blocker(MatListbox);
            MatListbox->setText(i, Material->Name);
            return;
        }
    }
}

void RecordPanes::removeMaterialRow(int Row)
{
    const QSignalBlocker blocker(MatListbox);
    MatListbox->removeRow(Row);
}

void RecordPanes::moveMaterialRow(int From, int To)
{
    const QSignalBlocker blocker(MatListbox);
    MatListbox->moveRow(From, To);
}

void RecordPanes::clearMaterialRows()
{
    const QSignalBlocker blocker(MatListbox);
    MatListbox->clear();
}

QList<TXMaterial *> RecordPanes::checkedMaterials() const
{
    // Rows are collected in list order; a checked row without a material is skipped.
    QList<TXMaterial *> checked;
    for (int i = 0; i < MatListbox->count(); ++i)
        if (MatListbox->checkState(i) == Qt::Checked)
            if (TXMaterial *material = MaterialOfRow(i))
                checked.append(material);
    return checked;
}

// ---------------------------------------------------------------------------------------
// Groups and the material list

void RecordPanes::MatGroupListboxClick()
{
    GroupChanged();
    m_shell.UpdateButtons();
}

int RecordPanes::SelectedGroupID() const
{
    const QListWidgetItem *row = MatGroupListbox->currentItem();
    // -1 when no group row is current; 0 is "All materials".
    return row ? row->data(Qt::UserRole).toInt() : -1;
}

QString RecordPanes::selectedGroupName() const
{
    const QListWidgetItem *row = MatGroupListbox->currentItem();
    return row ? row->text() : QString();
}

int RecordPanes::currentGroupRow() const
{
    return MatGroupListbox->currentRow();
}

int RecordPanes::groupRowCount() const
{
    return MatGroupListbox->count();
}

bool RecordPanes::GroupCommandsAllowed() const
{
    return MatGroupListbox->count() > 0 && MatGroupListbox->currentRow() >= 0 && !editing();
}

void RecordPanes::selectGroupRow(int Row)
{
    // Blocked so the list is not filtered here; showGroup calls MatGroupListboxClick itself.
    const QSignalBlocker blocker(MatGroupListbox);
    MatGroupListbox->setCurrentRow(Row);
}

void RecordPanes::appendGroupRow(int GroupID, const QString &Name)
{
    auto *row = new QListWidgetItem(Name);
    row->setData(Qt::UserRole, GroupID);
    const QSignalBlocker blocker(MatGroupListbox);
    MatGroupListbox->addItem(row);
}

void RecordPanes::RenameGroupItem(int GroupID, const QString &Name)
{
    for (int i = 0; i < MatGroupListbox->count(); ++i) {
        QListWidgetItem *row = MatGroupListbox->item(i);
        if (row->data(Qt::UserRole).toInt() == GroupID) {
            row->setText(Name);
            return;
        }
    }
}

void RecordPanes::moveGroupRow(int From, int To)
{
    const QSignalBlocker blocker(MatGroupListbox);
    QListWidgetItem *row = MatGroupListbox->takeItem(From);
    MatGroupListbox->insertItem(To, row);
    // The current row follows the moved group; signals are blocked so the material list is not
    // filtered again.
    MatGroupListbox->setCurrentRow(To);
}

void RecordPanes::refillGroupList()
{
    // Blocked so clearing and refilling do not relist the materials through currentRowChanged.
    const QSignalBlocker blocker(MatGroupListbox);
    ClearGroupList();
    FillGroupList();
}

void RecordPanes::showGroup(int GroupID)
{
    // The group's row, found by its ID (names can repeat).
    for (int i = 0; i < MatGroupListbox->count(); ++i) {
        if (MatGroupListbox->item(i)->data(Qt::UserRole).toInt() == GroupID) {
            selectGroupRow(i);
            break;
        }
    }
    // Both reset to -1 so that GroupChanged relists the materials and showRecord refills the side
    // lists, even when the same group was shown already.
    ShownGroup = -1;
    FilterGroup = -1;
    MatGroupListboxClick();
}

void RecordPanes::relistMaterials()
{
    // Only the material filter is reset, so the current group is listed anew while the side lists
    // stay.
    FilterGroup = -1;
    MatGroupListboxClick();
}

void RecordPanes::FillGroupList()
{
    // "All materials" (ID 0), then every group.
    const int groups = Ctx.Config ? Ctx.Config->GroupCount() : 0;
    // Row i after the first shows configuration group i - 1: with 3 groups there are 4 rows, and
    // row 2 shows group 1. Without a configuration only "All materials" is listed.
    ListFill::append(MatGroupListbox, 1 + groups, [this](int i) {
        if (i == 0) {
            auto *all = new QListWidgetItem(QStringLiteral("All materials"));
            all->setData(Qt::UserRole, 0);
            return all;
        }
        auto *item = new QListWidgetItem(Ctx.Config->GroupName(i - 1));
        item->setData(Qt::UserRole, Ctx.Config->GroupID(i - 1));
        return item;
    });
}

void RecordPanes::showLoadedDatabase()
{
    clearMaterialRows();
    ClearGroupList();
    ClearPropsList();
    ClearSizeList();
    ShownGroup = -1;
    FilterGroup = -1;
    // The labels named a material of the previous database.
    InfoLabel->clear();
    MatLabel->clear();

    {
        // Blocked while the whole material list is replaced, so no record is shown until row 0 is
        // chosen below.
        const QSignalBlocker blocker(MatListbox);
        std::vector<MaterialListView::Row> rows;
        rows.reserve(size_t(Ctx.Materials.Count()));
        for (int i = 0; i < Ctx.Materials.Count(); ++i)
            rows.push_back({Ctx.Materials.Strings(i), Ctx.Materials.Objects(i)});
        MatListbox->setRows(std::move(rows));
        FillGroupList();
    }

    if (!Ctx.Materials.IsEmpty()) {
        // SelectMaterialRow suppresses MatListboxClick, so the record and its sizes are shown
        // explicitly.
        SelectMaterialRow(0);
        ShowRecord(0);
        ShowSizes(0);
        // The side lists are filled by ShowRecord; making their first rows current here picks them
        // before the button states are worked out.
        if (PropsListbox->count() > 0)
            PropsListbox->setCurrentRow(0);
        if (SizeListbox->count() > 0)
            SizeListbox->setCurrentRow(0);
        UpdatePropButtons();
        UpdateSizeButtons();
        {
            // Marks "All materials" without listing anew what is listed already.
            const QSignalBlocker blocker(MatGroupListbox);
            MatGroupListbox->setCurrentRow(0);
        }
        StatusLabel->setText(QStringLiteral("Browsing records"));
    }
}

void RecordPanes::showDefinitionsAnew()
{
    const int shown = ShownGroup;
    // The -1 makes showRecord refill both side lists on its next call.
    ShownGroup = -1; // the side lists are refilled when a material is next shown
    MatListboxClick();
    // With no material shown, the side lists of the group shown drop the definition now.
    if (!SelectedMaterial() && shown >= 0) {
        FillPropsList(shown);
        FillSizeList(shown);
        ShownGroup = shown;
    }
}

int RecordPanes::selectedSizeID() const
{
    // ListPick decides which size list row counts as picked; -1 when none does.
    const QListWidgetItem *row = ListPick::item(SizeListbox);
    return row ? row->data(Qt::UserRole).toInt() : -1;
}

int RecordPanes::sizeGridRow(int SizeID) const
{
    const TXMaterial *material = SelectedMaterial();
    const int index = material ? material->IndexOfSize(SizeID) : -1;
    // The grid row is the size's index in the material plus one, for the header row. Example:
    // index 2 maps to row 3, but only while row 3's ID cell still shows that ID; otherwise -1.
    const int row = index + 1;
    if (index < 0 || row >= SizeGrid->rowCount() || !SizeGrid->item(row, 0)
        || SizeGrid->item(row, 0)->text() != QString::number(SizeID))
        return -1;
    return row;
}

void RecordPanes::setCostCellText(int Row, const QString &Text)
{
    // Cost cells are always written as editable.
    setCell(SizeGrid, Row, 2, Text, true);
}

void RecordPanes::GroupChanged()
{
    const QListWidgetItem *row = MatGroupListbox->currentItem();
    if (!row)
        return;
    const int group = row->data(Qt::UserRole).toInt();
    // Materials are listed again only when the group differs from the one listed. FilterGroup is
    // updated either way.
    if (group != FilterGroup) {
        // "All materials" shows each entry's own text, while a single group shows the material's
        // Name.
        if (group == 0) {
            std::vector<MaterialListView::Row> rows;
            rows.reserve(size_t(Ctx.Materials.Count()));
            for (const auto &entry : Ctx.Materials)
                rows.push_back({entry.Text, entry.Object.get(), tickOf(*entry.Object)});
            const QSignalBlocker blocker(MatListbox);
            MatListbox->setRows(std::move(rows));
        } else {
            FilterMaterials(group);
        }
        ShowCheckMarks();
        if (MatListbox->count() > 0) {
            SelectMaterialRow(0);
            ShowRecord(0);
            ShowSizes(0);
        } else {
            // A group with no materials still gets its side lists and an emptied record.
            ShowEmptyRecord(group);
        }
    }
    FilterGroup = group;
}

void RecordPanes::FilterMaterials(int GroupID)
{
    std::vector<MaterialListView::Row> rows;
    for (const auto &entry : Ctx.Materials) {
        TXMaterial *material = entry.Object.get();
        // Only materials of that group are listed, in the order of Ctx.Materials.
        if (material->GroupID == GroupID)
            rows.push_back({material->Name, material, tickOf(*material)});
    }
    const QSignalBlocker blocker(MatListbox);
    MatListbox->setRows(std::move(rows));
}

void RecordPanes::ShowCheckMarks()
{
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        const TXMaterial *material = MatListbox->material(i);
        MatListbox->setCheckState(i, material ? tickOf(*material) : Qt::Unchecked);
    }
}

void RecordPanes::MatListboxClick()
{
    const int row = MatListbox->currentRow();
    TXMaterial *material = MaterialOfRow(row);
    if (material) {
        // The backup is taken on every selection, so Add can look up the levels and costs the
        // material had when it was chosen.
        Backup->Assign(*material);
        ShowRecord(row);
        ShowSizes(row);
    }
    // Only the property buttons are updated here; the size buttons follow the size list's own
    // selection changes.
    UpdatePropButtons();
    if (material && editing())
        StatusLabel->setText(QStringLiteral("Editing: ") + material->Name);
    m_shell.UpdateButtons();
}

void RecordPanes::MatListboxClickCheck(int Row)
{
    // The tick is copied from the list into the material, which is where checkedMaterials and the
    // tick commands look.
    if (TXMaterial *material = MatListbox->material(Row))
        material->Selected = MatListbox->checkState(Row) == Qt::Checked;
    m_shell.UpdateButtons();
}

// ---------------------------------------------------------------------------------------
// The record display

void RecordPanes::ShowRecord(int Index)
{
    showRecord(Index, false);
}

void RecordPanes::showRecord(int Index, bool keepScreen)
{
    // Nothing is shown for a negative index or an empty database or list.
    if (Index < 0 || Ctx.Materials.IsEmpty() || MatListbox->count() == 0)
        return;
    const TXMaterial *material = MaterialOfRow(Index);
    if (!material)
        return;
    // The side lists are refilled only when the group changes, so a pick made in them survives
    // moving between materials of one group.
    if (ShownGroup != material->GroupID) {
        FillPropsList(material->GroupID);
        FillSizeList(material->GroupID);
    }
    ShownGroup = material->GroupID;
    RedrawSideLists();
    // ListIndex is zero-based: a material with ListIndex 4 in a database of 12 reads "5 of 12".
    InfoLabel->setText(QString::number(material->ListIndex + 1) + QStringLiteral(" of ")
                       + QString::number(Ctx.Materials.Count()));
    MatLabel->setText(material->Name);
    // With keepScreen, set by Add and Remove of a property, the check box and the info page keep
    // what the user has changed.
    if (!keepScreen)
        AvailableChk->setChecked(material->Available);

    // Name, the optional fields that have a value, then the property values.
    int rows = 1;
    // Room for the header, Name, both optional fields and every property; the count is trimmed to
    // the rows actually used once they are filled.
    PropGrid->setRowCount(material->PropCount() + 4);
    const auto infoRow = [&](InfoRow which, const QString &label, const QString &value) {
        QTableWidgetItem *id = setCell(PropGrid, rows, 0, QString());
        // An info row stores which field it shows in its empty ID cell's Qt::UserRole, which
        // infoRowText reads back.
        id->setData(Qt::UserRole, int(which));
        setCell(PropGrid, rows, 1, label);
        setCell(PropGrid, rows, 2, value, true);
        ++rows;
    };
    infoRow(RowName, QStringLiteral("Name"), material->Name);
    if (!material->Field1Value.isEmpty())
        infoRow(RowField1, material->Field1Name, material->Field1Value);
    if (!material->Field2Value.isEmpty())
        infoRow(RowField2, material->Field2Name, material->Field2Value);
    for (int i = 0; i < material->PropCount(); ++i) {
        const TPropValue &value = material->Props.at(i);
        // Entries with ID -1 get no row, so rows can number fewer than the properties.
        if (value.PropID == -1)
            continue;
        QString name;
        QString text;
        const bool known = Ctx.Config && Ctx.Config->GetPropLevelText(value, name, text);
        // Levels 1 to 3 are the only ones that CyclePropValue produces.
        if (!known || value.Level < 1 || value.Level > 3) {
            // A property the configuration lacks, or a level it has no text for.
            name.clear();
            text.clear();
        }
        QTableWidgetItem *id = setCell(PropGrid, rows, 0, QString::number(value.PropID));
        // The row keeps the index of its entry, so CyclePropValue finds the right one even when
        // two entries share an ID.
        id->setData(Qt::UserRole, i);
        setCell(PropGrid, rows, 1, name);
        setCell(PropGrid, rows, 2, text);
        ++rows;
    }
    PropGrid->setRowCount(rows);
    fitColumnsToTexts(PropGrid, PropGridWidths);

    if (!keepScreen)
        ShowInfoPage(material->InfoPage);
}

void RecordPanes::ShowSizes(int Index)
{
    if (Index < 0 || Ctx.Materials.IsEmpty() || MatListbox->count() == 0)
        return;
    const TXMaterial *material = MaterialOfRow(Index);
    if (!material)
        return;
    const int count = material->SizeCount();
    // A material without sizes gets one placeholder row. Its empty ID keeps SizeGridSelectCell
    // from opening it, so it is never typed into.
    SizeGrid->setRowCount(count == 0 ? 2 : count + 1);
    if (count == 0) {
        setCell(SizeGrid, 1, 0, QString());
        setCell(SizeGrid, 1, 1, QStringLiteral("no sizes set"));
        for (int c = 2; c < SizeGrid->columnCount(); ++c)
            setCell(SizeGrid, 1, c, QString());
        fitColumnsToTexts(SizeGrid, SizeGridWidths);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        const qint32 id = material->SizeID(i);
        const int k = Ctx.Config ? Ctx.Config->IndexOfSize(id) : -1;
        setCell(SizeGrid, row, 0, QString::number(id));
        setCell(SizeGrid, row, 2, CostTexts::costCellText(material->SizeCost(i)), true);
        // A size missing from the configuration keeps its ID and cost, and the other cells are
        // emptied of an earlier material's texts.
        if (k < 0) {
            // A size that the configuration lacks shows its ID and its cost.
            for (int c : {1, 3, 4, 5})
                setCell(SizeGrid, row, c, QString());
            continue;
        }
        const TSizeInfo info = Ctx.Config->GetSizeInfo(k);
        setCell(SizeGrid, row, 1, Ctx.Config->SizeName(k));
        setCell(SizeGrid, row, 3, CostUnitText(info.CostType));
        setCell(SizeGrid, row, 4, CostTexts::metresCellText(info.MaxLength));
        setCell(SizeGrid, row, 5, CostTexts::metresCellText(info.MaxWidth));
    }
    fitColumnsToTexts(SizeGrid, SizeGridWidths);
}

void RecordPanes::ShowEmptyRecord(int GroupID)
{
    FillPropsList(GroupID);
    FillSizeList(GroupID);
    UpdatePropButtons();
    UpdateSizeButtons();
    ClearPropGrid();
    ClearSizeGrid();
    // Recorded so the next material of this group does not refill the side lists.
    ShownGroup = GroupID;
    // Nothing of the material shown before stays on the screen.
    InfoLabel->clear();
    MatLabel->clear();
    AvailableChk->setChecked(false);
    ShowInfoPage(QString());
}

void RecordPanes::ShowInfoPage(const QString &Page)
{
    // A page beyond what Qt reads and lays out in good time shows as its text.
    DocumentBounds::setHtml(*viewer->document(), Page);
    viewer->moveCursor(QTextCursor::Start);
    // The page editor is filled when an edit begins; while editing it shows the page too.
    if (editing()) {
        m_page.setPage(Page);
        // The editor's own form of the page is kept, so StoreInfoPage can tell whether the edit
        // changed it.
        m_pageAtEdit = m_page.page();
    }
}

const QByteArray *RecordPanes::viewerImageRequest(QObject *Sender, const QString &Src)
{
    Q_UNUSED(Sender);
    // One buffer serves all requests, so the pointer returned stays valid only until the next
    // request. nullptr means the image could not be read.
    if (!ImageStream)
        ImageStream = std::make_unique<QByteArray>();
    return ViewerImageRequest(Ctx.ImagesDir, Src, *ImageStream) ? ImageStream.get() : nullptr;
}

void RecordPanes::FillPropsList(int GroupID)
{
    ClearPropsList();
    // "All materials" (ID 0), a missing configuration and an unknown group all leave the list
    // empty.
    const int group = Ctx.Config && GroupID != 0 ? Ctx.Config->IndexOfGroup(GroupID) : -1;
    if (group < 0)
        return;
    const QSignalBlocker blocker(PropsListbox);
    const TIntegerArray ids = Ctx.Config->GetGroupPropIDs(group);
    ListFill::append(PropsListbox, int(ids.size()), [&](int i) {
        auto *item = new QListWidgetItem(Ctx.Config->PropertyNameByID(ids[i]));
        item->setData(Qt::UserRole, ids[i]);
        return item;
    });
    // No row is current after filling, so no property counts as picked until the user chooses one.
    PropsListbox->setCurrentRow(-1);
}

void RecordPanes::FillSizeList(int GroupID)
{
    ClearSizeList();
    const int group = Ctx.Config && GroupID != 0 ? Ctx.Config->IndexOfGroup(GroupID) : -1;
    if (group < 0)
        return;
    const QSignalBlocker blocker(SizeListbox);
    const TIntegerArray ids = Ctx.Config->GetGroupSizeIDs(group);
    ListFill::append(SizeListbox, int(ids.size()), [&](int i) {
        auto *item = new QListWidgetItem(Ctx.Config->SizeNameByID(ids[i]));
        item->setData(Qt::UserRole, ids[i]);
        return item;
    });
    // As for the property list, no size counts as picked until the user chooses one.
    SizeListbox->setCurrentRow(-1);
}

void RecordPanes::RedrawSideLists()
{
    // The rows that the shown material lacks are struck out, and say so to assistive
    // technology.
    const TXMaterial *material = SelectedMaterial();
    const QString missing = QStringLiteral("not set for this material");
    for (QListWidget *list : {PropsListbox, SizeListbox}) {
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const qint32 id = item->data(Qt::UserRole).toInt();
            const bool has = material && (list == PropsListbox ? material->HasProp(id) : material->HasSize(id));
            const QString description = has ? QString() : missing;
            // Written only on a change, so redrawing after each action does not touch unchanged
            // items.
            if (item->data(Qt::AccessibleDescriptionRole).toString() != description)
                item->setData(Qt::AccessibleDescriptionRole, description);
        }
        // The strike-out comes from SideListDelegate asking about the material, so a repaint is
        // all it needs.
        list->viewport()->update();
    }
}

void RecordPanes::ClearGroupList()
{
    const QSignalBlocker blocker(MatGroupListbox);
    MatGroupListbox->clear();
}

void RecordPanes::ClearPropsList()
{
    const QSignalBlocker blocker(PropsListbox);
    PropsListbox->clear();
}

void RecordPanes::ClearSizeList()
{
    const QSignalBlocker blocker(SizeListbox);
    SizeListbox->clear();
}

void RecordPanes::ClearPropGrid()
{
    // Any open editor writes its text and closes before its row can vanish, and the grids stop
    // taking keys.
    CommitCellEdits();
    PropGrid->setRowCount(2);
    for (int c = 0; c < PropGrid->columnCount(); ++c)
        setCell(PropGrid, 1, c, QString());
    fitColumnsToTexts(PropGrid, PropGridWidths);
}

void RecordPanes::ClearSizeGrid()
{
    CommitCellEdits();
    SizeGrid->setRowCount(2);
    for (int c = 0; c < SizeGrid->columnCount(); ++c)
        setCell(SizeGrid, 1, c, QString());
    fitColumnsToTexts(SizeGrid, SizeGridWidths);
}

void RecordPanes::SetPropGridHeaders()
{
    // Grows to two rows so that a body row exists below the headers.
    if (PropGrid->rowCount() < 2)
        PropGrid->setRowCount(2);
    setCell(PropGrid, 0, 0, QStringLiteral("ID"));
    setCell(PropGrid, 0, 1, QStringLiteral("property name"));
    setCell(PropGrid, 0, 2, QStringLiteral("value"));
    fitColumnsToTexts(PropGrid, PropGridWidths);
}

void RecordPanes::SetSizeGridHeaders()
{
    if (SizeGrid->rowCount() < 2)
        SizeGrid->setRowCount(2);
    // The cost header carries the currency symbol, for example "cost ($)".
    const QStringList headers{QStringLiteral("ID"),
                              QStringLiteral("size"),
                              QStringLiteral("cost (") + Ctx.Currency.CurrencySymbol + QStringLiteral(")"),
                              QStringLiteral("cost type"),
                              QStringLiteral("max length"),
                              QStringLiteral("max width")};
    for (int c = 0; c < headers.size(); ++c)
        setCell(SizeGrid, 0, c, headers[c]);
    fitColumnsToTexts(SizeGrid, SizeGridWidths);
}

// ---------------------------------------------------------------------------------------
// Buttons, ticks and tabs

void RecordPanes::updateButtons()
{
    const bool e = editing();
    EditBtn->setEnabled(!e && MatListbox->count() > 0);
    PostBtn->setEnabled(e);
    CancelBtn->setEnabled(e);
    // The material and group lists are locked while editing, so the selected material cannot
    // change mid-edit.
    MatListbox->setEnabled(!e);
    MatGroupListbox->setEnabled(!e);
    AvailableChk->setEnabled(e);
}

void RecordPanes::UpdatePropButtons()
{
    if (Ctx.Materials.IsEmpty() || MatListbox->count() == 0 || !editing()) {
        AddPropBtn->setEnabled(false);
        RemovePropBtn->setEnabled(false);
        return;
    }
    const TXMaterial *material = SelectedMaterial();
    const QListWidgetItem *row = ListPick::item(PropsListbox);
    // With no pick in the side list, the buttons keep their present state.
    if (!material || !row)
        return;
    const bool has = material->HasProp(row->data(Qt::UserRole).toInt());
    RemovePropBtn->setEnabled(has);
    AddPropBtn->setEnabled(!has);
}

void RecordPanes::UpdateSizeButtons()
{
    if (Ctx.Materials.IsEmpty() || MatListbox->count() == 0 || !editing()) {
        AddSizeBtn->setEnabled(false);
        RemoveSizeBtn->setEnabled(false);
    } else if (const TXMaterial *material = SelectedMaterial(); material && ListPick::item(SizeListbox)) {
        const bool has = material->HasSize(ListPick::item(SizeListbox)->data(Qt::UserRole).toInt());
        RemoveSizeBtn->setEnabled(has);
        AddSizeBtn->setEnabled(!has);
    }
    // Sent on every call, whichever branch ran.
    emit sizeButtonsUpdated();
}

bool RecordPanes::AnyChecked() const
{
    for (int i = 0; i < MatListbox->count(); ++i) {
        if (MatListbox->checkState(i) == Qt::Checked)
            return true;
    }
    return false;
}

void RecordPanes::CheckAll()
{
    // Blocked so MatListboxClickCheck is not called per row; the Selected flags are set here
    // directly.
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        MatListbox->setCheckState(i, Qt::Checked);
        if (TXMaterial *material = MatListbox->material(i))
            material->Selected = true;
    }
    m_shell.UpdateButtons();
}

void RecordPanes::UncheckAll()
{
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        MatListbox->setCheckState(i, Qt::Unchecked);
        if (TXMaterial *material = MatListbox->material(i))
            material->Selected = false;
    }
    m_shell.UpdateButtons();
}

void RecordPanes::Data1Click()
{
    // Browsing a non-empty list, exactly one command is enabled: "Uncheck all" when any row is
    // ticked, else "Check all".
    if (MatListbox->count() > 0 && !editing()) {
        const bool any = AnyChecked();
        Uncheckall1->setEnabled(any);
        Checkall1->setEnabled(!any);
    } else {
        Uncheckall1->setEnabled(false);
        Checkall1->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------
// Edit mode

void RecordPanes::DoEditButtonState(QObject *Sender)
{
    const int row = MatListbox->currentRow();
    TXMaterial *material = MaterialOfRow(row);
    if (Sender == EditBtn) {
        if (material) {
            // Remembered so that Update and Cancel can select this row again.
            EditIndex = row;
            m_shell.setEditing(true);
            StatusLabel->setText(QStringLiteral("Editing: ") + material->Name);
            Backup->Assign(*material);
            m_page.setPage(material->InfoPage);
            m_pageAtEdit = m_page.page();
            // The edit still begins, but StoreInfoPage will leave the page as it was.
            if (!m_page.pageEditable())
                Prompter::information(m_owner, PageNotEditable);
            viewer->hide();
            m_page.showEditor(true);
            if (m_shell.currentPane() == EditorPane::Page)
                m_page.focusEditor();
            // The grids take keys again only if their current cells are typeable.
            resumeCellEditing();
        }
    } else if (Sender == PostBtn) {
        if (material) {
            CommitCellEdits();
            // On failure the whole ending below, the button updates included, is skipped.
            if (!PostRecord(row))
                return; // the edit stays open with what was typed
        }
        StatusLabel->setText(QStringLiteral("Browsing records"));
        m_shell.setEditing(false);
        m_page.showEditor(false);
        viewer->show();
        ShowRecord(row);
        ShowSizes(row);
        // Set after any Update, even one that changed nothing.
        m_shell.setModified(true);
        // Re-selected with MatListboxClick suppressed, so Backup keeps what it held.
        SelectMaterialRow(EditIndex);
    } else if (Sender == CancelBtn) {
        m_shell.setEditing(false);
        StatusLabel->setText(QStringLiteral("Browsing records"));
        m_page.showEditor(false);
        viewer->show();
        if (material) {
            // The material is restored first; ShowRecord then fills the grids from it, replacing
            // whatever the closed editors committed to the cells.
            material->Assign(*Backup);
            CommitCellEdits();
            ShowRecord(row);
            ShowSizes(row);
            RedrawSideLists();
            SelectMaterialRow(EditIndex);
        }
    }
    // Whichever command ran, leaving edit mode closes editors and typing triggers.
    if (!editing())
        CommitCellEdits();
    UpdatePropButtons();
    UpdateSizeButtons();
    m_shell.UpdateButtons();
}

void RecordPanes::CommitCellEdits()
{
    m_propDelegate->commitOpenEditor();
    m_sizeDelegate->commitOpenEditor();
    // After this no key opens a cell until currentCellChanged, a left click or resumeCellEditing
    // opens it again.
    setPropGridEditing(false);
    setSizeGridEditing(false);
}

QString *RecordPanes::infoRowText(TXMaterial &Material, int Row) const
{
    // Only body rows with an empty ID cell, which are Name and the optional fields, map to a text;
    // property rows, the header row and rows out of range give nullptr.
    if (Row <= 0 || Row >= PropGrid->rowCount() || !idCellEmpty(PropGrid, Row))
        return nullptr;
    const QTableWidgetItem *id = PropGrid->item(Row, 0);
    switch (id ? id->data(Qt::UserRole).toInt() : -1) {
    case RowName:
        // The pointer goes into the material, so callers can both read and assign the field
        // through it.
        return &Material.Name;
    case RowField1:
        return &Material.Field1Value;
    case RowField2:
        return &Material.Field2Value;
    default:
        return nullptr;
    }
}

bool RecordPanes::refuseUnencodable(const QString &Text, int Row)
{
    const QString message = ByteWriter::unencodableMessage(Text);
    // An empty message means the text can be encoded.
    if (message.isEmpty())
        return false;
    // The Properties pane is shown and the offending value selected before the user is told.
    m_shell.showPane(EditorPane::Properties);
    PropGrid->setCurrentCell(Row, 2);
    Prompter::information(m_owner, message);
    return true;
}

bool RecordPanes::PostRecord(int R)
{
    TXMaterial *material = MaterialOfRow(R);
    if (!material)
        return false;
    // Editors are closed first, so the checks below read the cells' final texts.
    CommitCellEdits();

    // Everything is checked before anything is stored.
    for (int row = 1; row < PropGrid->rowCount(); ++row) {
        // Only Name and the optional fields are checked; property values come from the
        // configuration's texts.
        if (infoRowText(*material, row) && refuseUnencodable(cellText(PropGrid, row, 2), row))
            return false;
    }
    for (int row = 1; row < SizeGrid->rowCount(); ++row) {
        const QString id = cellText(SizeGrid, row, 0);
        // The placeholder row and rows whose size the material no longer has are skipped.
        if (id.isEmpty() || material->IndexOfSize(id.toInt()) < 0)
            continue;
        const QString text = cellText(SizeGrid, row, 2);
        const std::optional<qint32> cost = CostTexts::readCost(text);
        // A cost must read as a number and not be negative. The upper bound named in the message
        // is the largest qint32, written by hundredthsText.
        if (!cost || *cost < 0) {
            QString name = cellText(SizeGrid, row, 1);
            // A size the configuration lacks has no name, so its ID stands in the message.
            if (name.isEmpty())
                name = id;
            m_shell.showPane(EditorPane::Sizes);
            SizeGrid->setCurrentCell(row, 2);
            Prompter::information(m_owner, QStringLiteral("The cost \"%1\" of the size \"%2\" is not an amount from 0 to %3.")
                                            .arg(text, name, CostTexts::hundredthsText(std::numeric_limits<qint32>::max())));
            return false;
        }
    }

    for (int row = 1; row < PropGrid->rowCount(); ++row) {
        if (QString *text = infoRowText(*material, row))
            *text = cellText(PropGrid, row, 2);
    }
    material->Available = AvailableChk->isChecked();
    StoreInfoPage(*material);
    // StoreSizeCosts does not check the costs again; the loop above has already refused any bad
    // one.
    StoreSizeCosts(*material);

    if (R >= 0 && R < MatListbox->count()) {
        const QSignalBlocker blocker(MatListbox);
        MatListbox->setText(R, material->Name);
    }
    // The stored entry text is what "All materials" lists, so it must follow a rename.
    const int entry = Ctx.Materials.IndexOfObject(material);
    if (entry >= 0)
        Ctx.Materials.SetString(entry, material->Name);
    return true;
}

void RecordPanes::StoreInfoPage(TXMaterial &Material)
{
    // A page that this edit did not change keeps its text exactly; one the editor only
    // shows as its text is never stored from it.
    if (!m_page.pageEditable())
        return;
    const QString html = m_page.page();
    if (html == m_pageAtEdit)
        return;
    Material.InfoPage = pageTextForStorage(html);
    // After storing, a second Update without changes does not store the page again.
    m_pageAtEdit = html;
}

void RecordPanes::StoreSizeCosts(TXMaterial &Material)
{
    for (int row = 1; row < SizeGrid->rowCount(); ++row) {
        const QString id = cellText(SizeGrid, row, 0);
        if (id.isEmpty())
            continue;
        const int index = Material.IndexOfSize(id.toInt());
        const std::optional<qint32> cost = CostTexts::readCost(cellText(SizeGrid, row, 2));
        // Rows with an unknown size or an unreadable or negative cost leave the material's cost as
        // it was.
        if (index >= 0 && cost && *cost >= 0)
            Material.SetSizeCost(index, *cost);
    }
}

// ---------------------------------------------------------------------------------------
// Typing and clicking in the grids

void RecordPanes::setPropGridEditing(bool on)
{
    // The flag gates typed keys in eventFilter as well as setting the view's triggers.
    m_propGridEditing = on;
    PropGrid->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
}

void RecordPanes::setSizeGridEditing(bool on)
{
    m_sizeGridEditing = on;
    SizeGrid->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
}

void RecordPanes::resumeCellEditing()
{
    // Worked out again from the current cells after an edit begins or a grid is refilled, since no
    // cell change signal comes then.
    setPropGridEditing(editing() && PropGrid->currentColumn() == 2 && PropGrid->currentRow() > 0
                       && idCellEmpty(PropGrid, PropGrid->currentRow()));
    SizeGridSelectCell(SizeGrid->currentColumn(), SizeGrid->currentRow());
}

void RecordPanes::browseModeMessage()
{
    Prompter::information(m_owner, BrowseModeText);
}

void RecordPanes::PropGridMouseDown(Qt::MouseButton Button, int Row, int Column)
{
    if (!editing())
        return;
    // A left click opens only Name and the optional fields for typing; a right click steps a
    // property value.
    if (Button == Qt::LeftButton)
        setPropGridEditing(Column == 2 && Row > 0 && idCellEmpty(PropGrid, Row));
    else if (Button == Qt::RightButton)
        CyclePropValue(Row);
}

void RecordPanes::CyclePropValue(int Row)
{
    TXMaterial *material = SelectedMaterial();
    // Rows with an empty ID (Name and the optional fields) and the header row are not stepped.
    if (!material || Row <= 0 || Row >= PropGrid->rowCount() || idCellEmpty(PropGrid, Row))
        return;
    const qint32 id = cellText(PropGrid, Row, 0).toInt();
    // The row knows which entry it shows, even when two entries have the same ID.
    int index = PropGrid->item(Row, 0)->data(Qt::UserRole).toInt();
    // A stale index, left from before the material changed, falls back to the first entry with
    // that ID.
    if (index < 0 || index >= material->PropCount() || material->Props.at(index).PropID != id)
        index = material->IndexOfProp(id);
    if (index < 0)
        return;
    QString name, high, low, intermediate;
    if (!Ctx.Config || !Ctx.Config->GetPropertyByID(id, name, high, low, intermediate))
        return;
    const QString shown = cellText(PropGrid, Row, 2);
    // Stepping from the shown text: high (level 1) goes to intermediate (level 3) when there is
    // one, else to low (level 2); low goes to high; anything else, intermediate included, goes to
    // low. Without an intermediate text, high and low alternate.
    qint32 level = 2;
    QString text = low;
    if (shown == high) {
        if (!intermediate.isEmpty()) {
            level = 3;
            text = intermediate;
        }
    } else if (shown == low) {
        level = 1;
        text = high;
    }
    material->SetPropLevel(index, level);
    setCell(PropGrid, Row, 2, text);
}

void RecordPanes::PropGridMouseMove(int Row, int Column)
{
    // The pointing hand marks the cells that a right click steps. An invalid index gives row -1
    // and unsets the cursor.
    const bool value = editing() && Column == 2 && Row > 0 && !idCellEmpty(PropGrid, Row);
    if (value)
        PropGrid->viewport()->setCursor(Qt::PointingHandCursor);
    else
        PropGrid->viewport()->unsetCursor();
}

void RecordPanes::PropGridKeyPress(int Row, int Column, const QString &Text)
{
    if (!editing()) {
        browseModeMessage();
        return;
    }
    TXMaterial *material = SelectedMaterial();
    // Only column 2 carries a value that the material can take.
    if (!material || Column != 2)
        return;
    if (QString *text = infoRowText(*material, Row))
        *text = Text;
}

void RecordPanes::SizeGridSelectCell(int Col, int Row)
{
    // Only the cost cell of a row that shows a size opens for typing, and only in edit mode.
    setSizeGridEditing(editing() && Col == 2 && Row > 0 && !idCellEmpty(SizeGrid, Row));
}

bool RecordPanes::SizeGridKeyPress(const QString &Key)
{
    if (!editing()) {
        browseModeMessage();
        return false;
    }
    // In edit mode only digits, "." and Backspace reach a cost cell.
    return RecordGridDelegate::isCostKey(Key);
}

void RecordPanes::StoreCurrentCost(const QString *Text)
{
    TXMaterial *material = SelectedMaterial();
    const int row = SizeGrid->currentRow();
    // Nothing is stored for the header row or a row without a size ID.
    if (!material || row <= 0 || idCellEmpty(SizeGrid, row))
        return;
    const int index = material->IndexOfSize(cellText(SizeGrid, row, 0).toInt());
    if (index < 0)
        return;
    // Text that is no amount (yet) leaves the cost as it was; Update refuses it.
    const std::optional<qint32> cost = CostTexts::readCost(Text ? *Text : cellText(SizeGrid, row, 2));
    if (cost && *cost >= 0)
        material->SetSizeCost(index, *cost);
}

void RecordPanes::AddPropBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(PropsListbox);
    if (!editing() || !material || position < 0)
        return;
    const qint32 id = PropsListbox->item(position)->data(Qt::UserRole).toInt();
    if (material->HasProp(id))
        return;
    // A property the material had when it was selected comes back at that level; a new one starts
    // at level 1.
    const int before = Backup->IndexOfProp(id);
    const qint32 level = before >= 0 ? Backup->PropLevel(before) : 1;
    CommitCellEdits();
    // The side list row is passed on as the position for the new entry.
    material->AddProp(id, position, level);
    // keepScreen keeps the check box and page edits the user has not stored yet.
    showRecord(MatListbox->currentRow(), true);
    resumeCellEditing();
    UpdatePropButtons();
    RedrawSideLists();
}

void RecordPanes::RemovePropBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(PropsListbox);
    if (!editing() || !material || position < 0)
        return;
    CommitCellEdits();
    material->RemoveProp(PropsListbox->item(position)->data(Qt::UserRole).toInt());
    showRecord(MatListbox->currentRow(), true);
    resumeCellEditing();
    UpdatePropButtons();
    RedrawSideLists();
}

void RecordPanes::AddSizeBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(SizeListbox);
    if (!editing() || !material || position < 0)
        return;
    const qint32 id = SizeListbox->item(position)->data(Qt::UserRole).toInt();
    if (material->HasSize(id))
        return;
    const int before = Backup->IndexOfSize(id);
    // A size the material had when it was selected comes back at that cost; a new one starts at 0.
    const qint32 cost = before >= 0 ? Backup->SizeCost(before) : 0;
    CommitCellEdits();
    // The grid is filled again from the material: the costs it shows (typed or
    // calculated) go there first. Cancel still gives the material back as it was.
    StoreSizeCosts(*material);
    material->AddSize(id, position, cost);
    ShowSizes(MatListbox->currentRow());
    resumeCellEditing();
    UpdateSizeButtons();
    RedrawSideLists();
}

void RecordPanes::RemoveSizeBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(SizeListbox);
    if (!editing() || !material || position < 0)
        return;
    CommitCellEdits();
    // As in Add, the costs shown go into the material before the grid is filled again.
    StoreSizeCosts(*material);
    material->RemoveSize(SizeListbox->item(position)->data(Qt::UserRole).toInt());
    ShowSizes(MatListbox->currentRow());
    resumeCellEditing();
    UpdateSizeButtons();
    RedrawSideLists();
}

void RecordPanes::PropsListboxClick()
{
    UpdatePropButtons();
}

void RecordPanes::SizeListboxClick()
{
    UpdateSizeButtons();
}

// ---------------------------------------------------------------------------------------
// Events of the grids

bool RecordPanes::eventFilter(QObject *watched, QEvent *event)
{
    const bool propGrid = watched == PropGrid || (PropGrid && watched == PropGrid->viewport());
    const bool sizeGrid = watched == SizeGrid || (SizeGrid && watched == SizeGrid->viewport());
    if (!propGrid && !sizeGrid)
    {
        // The material list's Delete key only emits materialDeleteKey and goes no further.
        if (watched == MatListbox && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            emit materialDeleteKey();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    QTableWidget *grid = propGrid ? PropGrid : SizeGrid;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isCharacterKey(key))
            break;
        // Outside edit mode a character key shows the browse mode message and is swallowed, so it
        // neither searches nor edits.
        if (!editing()) {
            browseModeMessage();
            return true; // no search, no editing
        }
        // Keys that are no cost keys are swallowed before they can open a cost cell; keys typed
        // into an open editor are judged by the delegate instead.
        if (sizeGrid && !SizeGridKeyPress(key->text()))
            return true;
        // A key opens the current cell for typing when in-place editing is on; otherwise
        // it has no effect.
        const bool open = propGrid ? m_propGridEditing : m_sizeGridEditing;
        const QTableWidgetItem *current = grid->currentItem();
        // A key is swallowed when the current cell is closed to typing, so the view does not use
        // it to search or move.
        if (!open || !current || !(current->flags() & Qt::ItemIsEditable))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        // Only a press steps a value; the double click event that follows a press does not step it
        // a second time.
        if (propGrid && index.isValid() && event->type() == QEvent::MouseButtonPress)
            PropGridMouseDown(mouse->button(), index.row(), index.column());
        // The right button only steps property values; it selects nothing.
        if (mouse->button() == Qt::RightButton)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            return true;
        if (mouse->button() != Qt::LeftButton || !editing())
            break;
        // A click on a cell open for typing starts typing at once.
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        const bool open = propGrid ? m_propGridEditing : m_sizeGridEditing;
        QTableWidgetItem *item = grid->itemFromIndex(index);
        if (open && item && item == grid->currentItem() && (item->flags() & Qt::ItemIsEditable)) {
            const int row = index.row();
            const int column = index.column();
            // Queued, so the editor opens after the view has finished with the release. The cell
            // is checked again then, since it may no longer be current or editable, or may already
            // have an editor open.
            QMetaObject::invokeMethod(
                grid,
                [grid, row, column] {
                    QTableWidgetItem *cell = grid->item(row, column);
                    if (cell && cell == grid->currentItem() && (cell->flags() & Qt::ItemIsEditable)
                        && !grid->isPersistentEditorOpen(cell))
                        grid->editItem(cell);
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::MouseMove:
        if (propGrid) {
            const QModelIndex index = grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            PropGridMouseMove(index.row(), index.column());
        }
        break;
    case QEvent::ContextMenu:
        // The menu key steps the property value of the current row.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard && propGrid
            && editing())
            CyclePropValue(PropGrid->currentRow());
        // Every context menu event on a grid is swallowed, so the grids never show a menu.
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
