// The record panes of the editor window: browsing groups and materials, the property and
// size grids, the information page, edit mode, and the in-grid editing of names, optional
// fields, property values and size costs.

#include "editfrm.h"

#include "bytestream.h"
#include "configuration.h"
#include "costtexts.h"
#include "editorhelp.h"
#include "helprouter.h"
#include "imagerequest.h"
#include "listfill.h"
#include "listpick.h"
#include "material.h"
#include "pagetext.h"
#include "pageviews.h"
#include "prompter.h"
#include "recordgrids.h"
#include "sharedsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

namespace {

// browseModeMessage shows this text whenever a character key or a cell edit reaches a grid outside
// edit mode.
const QString BrowseModeText = QStringLiteral(
    "You cannot make changes when then  database is in browse mode.\r"
    "Click the edit button to switch into edit mode.");

TXMaterial *materialOf(const QListWidgetItem *item)
{
    // Each row of MatListbox stores a pointer to its TXMaterial as void* under Qt::UserRole; the
    // pointer is borrowed from the entries of Ctx.Materials, which keep the objects. A null item
    // gives null.
    return item ? static_cast<TXMaterial *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell that has no item yet reads as empty text, the same as a cell with an empty item.
    return item ? item->text() : QString();
}

bool idCellEmpty(const QTableWidget *grid, int row)
{
    // In the property grid only the info rows (name and optional fields) have an empty ID cell,
    // and in the size grid only the placeholder row; the editing rules tell those rows apart by
    // it.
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
    // Flags are rebuilt on every call, so a cell made editable once becomes read-only again when
    // it is set without editable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (row > 0 && column > 0)
        flags |= Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    // Flags and text are written only when they differ, so refilling a grid with unchanged values
    // makes no change in the model and no repaint of those cells.
    if (item->flags() != flags)
        item->setFlags(flags);
    if (item->text() != text)
        item->setText(text);
    return item;
}

// A character key as a text field would take it: no shortcut, no Tab.
bool isCharacterKey(const QKeyEvent *key)
{
    // Keys without text, such as arrows and function keys, are no characters.
    if (key->text().isEmpty())
        return false;
    // With Ctrl, Alt or Meta held the key is a shortcut even though it carries text.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Tab and Backtab carry text too, so they are excluded by their key code.
    return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

QTableWidget *makeGrid(QWidget *parent, const QString &name, const QList<int> &widths, const QString &hint,
                       int helpContext)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    // Any name other than "PropGrid" gets the size grid's accessible name.
    grid->setAccessibleName(name == QLatin1String("PropGrid") ? QStringLiteral("Properties of the material")
                                                               : QStringLiteral("Sizes and costs of the material"));
    // One column per width; the grid starts with two rows, row 0 taking the role of the hidden
    // headers and row 1 the first line of data.
    grid->setColumnCount(int(widths.size()));
    grid->setRowCount(2);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No edit triggers at first: setPropGridEditing and setSizeGridEditing switch them on for the
    // cells that may be typed in.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setToolTip(hint);
    grid->setStatusTip(hint);
    // Mouse tracking on the viewport makes MouseMove events arrive with no button held, which the
    // event filter needs for the pointing-hand cursor.
    grid->viewport()->setMouseTracking(true);
    HelpRouter::setHelpContext(grid, helpContext);
    return grid;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Components

QPushButton *TEditFrm::addPanelButton(QDockWidget *dock, const QString &text, const QString &name,
                                      const QString &hint)
{
    // The panel holds its list above a row of buttons.
    QWidget *panel = dock->widget();
    // The first button of a dock finds the bare list as the dock's widget and wraps it in a panel:
    // the list at layout item 0, a row of buttons at item 1. Later buttons find the panel and skip
    // this.
    if (qobject_cast<QListWidget *>(panel)) {
        auto *list = static_cast<QListWidget *>(panel);
        panel = new QWidget(dock);
        panel->setObjectName(dock->objectName() + QStringLiteral("Panel"));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        auto *buttons = new QHBoxLayout;
        buttons->setObjectName(QStringLiteral("buttons"));
        layout->addLayout(buttons);
        dock->setWidget(panel);
    }
    auto *button = new QPushButton(text, panel);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoDefault(false);
    auto *layout = static_cast<QVBoxLayout *>(panel->layout());
    // This relies on the panel built above: item 1 of its vertical layout is the button row, and
    // each button is added at its right end.
    static_cast<QHBoxLayout *>(layout->itemAt(1)->layout())->addWidget(button);
    return button;
}

void TEditFrm::createRecordPanes()
{
    // Buttons appear left to right in the order they are added to each dock.
    GpUpBtn = addPanelButton(GroupDP, QStringLiteral("Up"), QStringLiteral("GpUpBtn"),
                             QStringLiteral("Move selected item up"));
    GpDnBtn = addPanelButton(GroupDP, QStringLiteral("Down"), QStringLiteral("GpDnBtn"),
                             QStringLiteral("Move seleted item down"));
    MatUpBtn = addPanelButton(MaterialDP, QStringLiteral("Up"), QStringLiteral("MatUpBtn"),
                              QStringLiteral("Move selected item up"));
    MatDnBtn = addPanelButton(MaterialDP, QStringLiteral("Down"), QStringLiteral("MatDnBtn"),
                              QStringLiteral("Move selected item down"));
    AddPropBtn = addPanelButton(PropsDP, QStringLiteral("Add"), QStringLiteral("AddPropBtn"),
                                QStringLiteral("Add selected property to the material"));
    RemovePropBtn = addPanelButton(PropsDP, QStringLiteral("Remove"), QStringLiteral("RemovePropBtn"),
                                   QStringLiteral("Remove selected property from the material"));
    AddSizeBtn = addPanelButton(SizeDP, QStringLiteral("Add"), QStringLiteral("AddSizeBtn"),
                                QStringLiteral("Add selected size to the material"));
    RemoveSizeBtn = addPanelButton(SizeDP, QStringLiteral("Remove"), QStringLiteral("RemoveSizeBtn"),
                                   QStringLiteral("Remove selected size from the material"));
    AutoCostBtn = addPanelButton(SizeDP, QStringLiteral("Cost"), QStringLiteral("AutoCostBtn"),
                                 QStringLiteral("Calculate costs"));
    connect(AddPropBtn, &QPushButton::clicked, this, &TEditFrm::AddPropBtnClick);
    connect(RemovePropBtn, &QPushButton::clicked, this, &TEditFrm::RemovePropBtnClick);
    connect(AddSizeBtn, &QPushButton::clicked, this, &TEditFrm::AddSizeBtnClick);
    connect(RemoveSizeBtn, &QPushButton::clicked, this, &TEditFrm::RemoveSizeBtnClick);

    MatListbox->setUniformItemSizes(true);
    connect(MatGroupListbox, &QListWidget::currentRowChanged, this, [this] { MatGroupListboxClick(); });
    // SelectMaterialRow raises m_selectingMaterial, so a row chosen by code shows nothing through
    // MatListboxClick and leaves Backup alone; only a row the user picks goes through it.
    connect(MatListbox, &QListWidget::currentRowChanged, this, [this] {
        if (!m_selectingMaterial)
            MatListboxClick();
    });
    // A side list's row counts once picked: taking the keyboard focus makes the first row
    // current, which is no choice of the user's.
    connect(PropsListbox, &QListWidget::itemSelectionChanged, this, &TEditFrm::PropsListboxClick);
    connect(SizeListbox, &QListWidget::itemSelectionChanged, this, &TEditFrm::SizeListboxClick);
    // The delegates ask, for each row's ID, whether the selected material has that property or
    // size; with no material selected every row counts as missing.
    PropsListbox->setItemDelegate(new SideListDelegate(
        [this](qint32 id) {
            const TXMaterial *m = SelectedMaterial();
            return m && m->HasProp(id);
        },
        PropsListbox));
    SizeListbox->setItemDelegate(new SideListDelegate(
        [this](qint32 id) {
            const TXMaterial *m = SelectedMaterial();
            return m && m->HasSize(id);
        },
        SizeListbox));

    // "Properties": the check box above the property grid.
    AvailableChk = new QCheckBox(QStringLiteral("Available in workshop"), PropsTab);
    AvailableChk->setObjectName(QStringLiteral("AvailableChk"));
    // Column widths in pixels for ID, property name and value; the size grid below has six columns
    // in the order SetSizeGridHeaders names them.
    PropGrid = makeGrid(PropsTab, QStringLiteral("PropGrid"), {50, 216, 123},
                        QStringLiteral("When in edit mode, right click to change values shown in red."),
                        EditorHelp::PropertyGrid);
    PropGrid->verticalHeader()->setMinimumSectionSize(1);
    // Rows are 20 pixels high in the property grid and 24 in the size grid.
    PropGrid->verticalHeader()->setDefaultSectionSize(20);
    // One cell at a time in the property grid; the size grid allows a contiguous block.
    PropGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_propDelegate = new RecordGridDelegate(RecordGridDelegate::Kind::Properties, PropGrid);
    PropGrid->setItemDelegate(m_propDelegate);
    PropsTab->layout()->addWidget(AvailableChk);
    PropsTab->layout()->addWidget(PropGrid);

    // "Sizes and costs".
    SizeGrid = makeGrid(SizeTab, QStringLiteral("SizeGrid"), {40, 101, 63, 72, 73, 75},
                        QStringLiteral("When in edit mode, you can change the values shown in red."),
                        EditorHelp::SizeGrid);
    SizeGrid->verticalHeader()->setDefaultSectionSize(24);
    SizeGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_sizeDelegate = new RecordGridDelegate(RecordGridDelegate::Kind::Sizes, SizeGrid);
    SizeGrid->setItemDelegate(m_sizeDelegate);
    SizeTab->layout()->addWidget(SizeGrid);

    // Key events reach the grid itself and mouse events its viewport, so both are filtered.
    for (QTableWidget *grid : {PropGrid, SizeGrid}) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    connect(PropGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The keyboard's way to a cell opens it for typing as a click does.
        if (Editing)
            setPropGridEditing(column == 2 && row > 0 && idCellEmpty(PropGrid, row));
    });
    // SizeGridSelectCell takes the column first, then the row.
    connect(SizeGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { SizeGridSelectCell(column, row); });
    // Text the delegate reports for a property cell goes into the material through
    // PropGridKeyPress, with its row and column.
    connect(m_propDelegate, &RecordGridDelegate::cellTextEdited, this, &TEditFrm::PropGridKeyPress);
    // A cost reported for a size cell goes to StoreCurrentCost, which keeps the old cost while the
    // text is no amount.
    connect(m_sizeDelegate, &RecordGridDelegate::cellTextEdited, this,
            [this](int, int, const QString &text) { StoreCurrentCost(&text); });
    // A cell edit given up (Escape) leaves the cell's old text, which the material takes back.
    connect(m_propDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Other end hints leave the material as the typed text already set it.
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    PropGridKeyPress(PropGrid->currentRow(), PropGrid->currentColumn(),
                                     cellText(PropGrid, PropGrid->currentRow(), PropGrid->currentColumn()));
            });

    // "Pictures and information": the page editor's toolbar above the two page views.
    EditorTB = new QToolBar(QStringLiteral("Page editor"), InfoTab);
    EditorTB->setObjectName(QStringLiteral("EditorTB"));
    viewer = new PageViewer(InfoTab);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->setAccessibleName(QStringLiteral("Information page"));
    QFont arial(QStringLiteral("Arial"));
    viewer->document()->setDefaultFont(arial);
    // Code-like elements of the page use a monospaced font.
    viewer->document()->setDefaultStyleSheet(QStringLiteral("pre, tt, code, kbd, samp { font-family: \"Courier New\"; }"));
    QPalette white = viewer->palette();
    white.setColor(QPalette::Base, Qt::white);
    viewer->setPalette(white);
    // Images of the viewed page are loaded by viewerImageRequest from Ctx.ImagesDir.
    viewer->setImageRequest([this](const QString &source) { return viewerImageRequest(viewer, source); });
    HelpRouter::setHelpContext(viewer, EditorHelp::InformationPage);
    RTEditor = new PageEditor(InfoTab);
    RTEditor->setObjectName(QStringLiteral("RTEditor"));
    RTEditor->setAccessibleName(QStringLiteral("Information page editor"));
    RTEditor->setLineWrapMode(QTextEdit::WidgetWidth);
    RTEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With tabChangesFocus off, Tab types a tab into the page instead of leaving the editor.
    RTEditor->setTabChangesFocus(false);
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPointSize(12);
    RTEditor->document()->setDefaultFont(editorFont);
    HelpRouter::setHelpContext(RTEditor, EditorHelp::PageEditor);
    InfoTab->layout()->addWidget(EditorTB);
    InfoTab->layout()->addWidget(viewer);
    InfoTab->layout()->addWidget(RTEditor);
    // Switching tabs shows only the side panel that belongs to the tab.
    connect(MainPC, &QTabWidget::currentChanged, this, &TEditFrm::MainPCActiveTabChange);
    createPageTools();

    // Room for every column of the size grid; the panels take what is left.
    int gridWidth = 2 * SizeGrid->frameWidth() + SizeGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < SizeGrid->columnCount(); ++c)
        gridWidth += SizeGrid->columnWidth(c);
    // The tab widget gets 40 pixels beyond the grid's width.
    MainPC->setMinimumWidth(gridWidth + 40);
    // The three docks start at 200 pixels each.
    resizeDocks({GroupDP, PropsDP, SizeDP}, {200, 200, 200}, Qt::Horizontal);
}

// ---------------------------------------------------------------------------------------
// Rows and materials

TXMaterial *TEditFrm::MaterialOfRow(int Row) const
{
    // Rows outside the list, including -1 for no current row, give null.
    return Row >= 0 && Row < MatListbox->count() ? materialOf(MatListbox->item(Row)) : nullptr;
}

TXMaterial *TEditFrm::SelectedMaterial() const
{
    return MaterialOfRow(MatListbox->currentRow());
}

void TEditFrm::SelectMaterialRow(int Row)
{
    // The old value is put back rather than cleared, so a call made while the flag is already up
    // leaves it up.
    const bool was = m_selectingMaterial;
    m_selectingMaterial = true;
    MatListbox->setCurrentRow(Row);
    m_selectingMaterial = was;
}

// ---------------------------------------------------------------------------------------
// Groups and the material list

void TEditFrm::MatGroupListboxClick()
{
    GroupChanged();
    UpdateButtons();
}

void TEditFrm::GroupChanged()
{
    const QListWidgetItem *row = MatGroupListbox->currentItem();
    if (!row)
        return;
    // Each group row stores its group ID; 0 lists every material of Ctx.Materials with the entry's
    // own text instead of the material's name.
    const int group = row->data(Qt::UserRole).toInt();
    // A click on the group already shown refills nothing and keeps the selected material.
    if (group != FilterGroup) {
        if (group == 0) {
            // Signals are blocked while the list is rebuilt so that each new current row does not
            // run MatListboxClick.
            const QSignalBlocker blocker(MatListbox);
            MatListbox->setUpdatesEnabled(false);
            MatListbox->clear();
            for (const auto &entry : Ctx.Materials) {
                auto *item = new QListWidgetItem(entry.Text);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(entry.Object.get())));
                item->setCheckState(entry.Object->Selected ? Qt::Checked : Qt::Unchecked);
                MatListbox->addItem(item);
            }
            MatListbox->setUpdatesEnabled(true);
        } else {
            FilterMaterials(group);
        }
        ShowCheckMarks();
        if (MatListbox->count() > 0) {
            // The first material is selected by code, so Backup is not taken here; its grids are
            // drawn directly.
            SelectMaterialRow(0);
            ShowRecord(0);
            ShowSizes(0);
        } else {
            // A group without materials still gets its property and size side lists.
            ShowEmptyRecord(group);
        }
    }
    FilterGroup = group;
}

void TEditFrm::FilterMaterials(int GroupID)
{
    const QSignalBlocker blocker(MatListbox);
    MatListbox->setUpdatesEnabled(false);
    MatListbox->clear();
    for (const auto &entry : Ctx.Materials) {
        TXMaterial *material = entry.Object.get();
        // Only materials of the group are listed, in the order of Ctx.Materials.
        if (material->GroupID != GroupID)
            continue;
        auto *item = new QListWidgetItem(material->Name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(material)));
        item->setCheckState(material->Selected ? Qt::Checked : Qt::Unchecked);
        MatListbox->addItem(item);
    }
    MatListbox->setUpdatesEnabled(true);
}

void TEditFrm::ShowCheckMarks()
{
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        QListWidgetItem *item = MatListbox->item(i);
        const TXMaterial *material = materialOf(item);
        // Rows whose material is missing show unticked.
        const Qt::CheckState state = material && material->Selected ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
}

void TEditFrm::MatListboxClick()
{
    const int row = MatListbox->currentRow();
    TXMaterial *material = MaterialOfRow(row);
    if (material) {
        // Backup holds the material as it was when picked; Cancel restores it, and the Add buttons
        // read old levels and costs from it.
        Backup->Assign(*material);
        ShowRecord(row);
        ShowSizes(row);
    }
    // The side-list buttons follow the new material, which may or may not have the picked
    // property.
    UpdatePropButtons();
    if (material && Editing)
        StatusLabel->setText(QStringLiteral("Editing: ") + material->Name);
    UpdateButtons();
}

void TEditFrm::MatListboxClickCheck(QListWidgetItem *Item)
{
    if (TXMaterial *material = materialOf(Item))
        material->Selected = Item->checkState() == Qt::Checked;
    UpdateButtons();
}

// ---------------------------------------------------------------------------------------
// The record display

void TEditFrm::ShowRecord(int Index)
{
    showRecord(Index, false);
}

void TEditFrm::showRecord(int Index, bool keepScreen)
{
    // Negative rows, no materials or an empty list show nothing and leave the grids as they were.
    if (Index < 0 || Ctx.Materials.IsEmpty() || MatListbox->count() == 0)
        return;
    const TXMaterial *material = MaterialOfRow(Index);
    if (!material)
        return;
    // The side lists are refilled only when the group differs from the one shown; otherwise only
    // their marks are redrawn.
    if (ShownGroup != material->GroupID) {
        FillPropsList(material->GroupID);
        FillSizeList(material->GroupID);
    }
    ShownGroup = material->GroupID;
    RedrawSideLists();
    // The position counts over all materials, not the filtered list: ListIndex 4 of 10 materials
    // shows "5 of 10".
    InfoLabel->setText(QString::number(material->ListIndex + 1) + QStringLiteral(" of ")
                       + QString::number(Ctx.Materials.Count()));
    MatLabel->setText(material->Name);
    // keepScreen keeps the box as the user left it after a property was added or removed.
    if (!keepScreen)
        AvailableChk->setChecked(material->Available);

    // Name, the optional fields that have a value, then the property values.
    int rows = 1;
    // Room for the header, the name, both optional fields and every property; the count is cut to
    // the rows used below. With 3 properties and only Field1 set, 7 rows are made and 6 kept.
    PropGrid->setRowCount(material->PropCount() + 4);
    const auto infoRow = [&](InfoRow which, const QString &label, const QString &value) {
        // Info rows leave the ID cell empty and keep their InfoRow kind under Qt::UserRole, which
        // infoRowText reads back; only their value cell is editable.
        QTableWidgetItem *id = setCell(PropGrid, rows, 0, QString());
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
        // Entries with ID -1 get no row; i still counts them, so stored indexes stay positions in
        // Props.
        if (value.PropID == -1)
            continue;
        QString name;
        QString text;
        const bool known = Ctx.Config && Ctx.Config->GetPropLevelText(value, name, text);
        // Text is shown only for levels 1 to 3 of a property the configuration knows.
        if (!known || value.Level < 1 || value.Level > 3) {
            // A property the configuration lacks, or a level it has no text for.
            name.clear();
            text.clear();
        }
        QTableWidgetItem *id = setCell(PropGrid, rows, 0, QString::number(value.PropID));
        // The row keeps the index of its entry in Props, which CyclePropValue tries first; the
        // value cell is not editable, as values change by right click.
        id->setData(Qt::UserRole, i);
        setCell(PropGrid, rows, 1, name);
        setCell(PropGrid, rows, 2, text);
        ++rows;
    }
    PropGrid->setRowCount(rows);

    if (!keepScreen)
        ShowInfoPage(material->InfoPage);
}

void TEditFrm::ShowSizes(int Index)
{
    if (Index < 0 || Ctx.Materials.IsEmpty() || MatListbox->count() == 0)
        return;
    const TXMaterial *material = MaterialOfRow(Index);
    if (!material)
        return;
    const int count = material->SizeCount();
    // A material without sizes gets one placeholder row whose empty ID keeps it out of editing and
    // posting; otherwise row i+1 shows size i.
    SizeGrid->setRowCount(count == 0 ? 2 : count + 1);
    if (count == 0) {
        setCell(SizeGrid, 1, 0, QString());
        setCell(SizeGrid, 1, 1, QStringLiteral("no sizes set"));
        for (int c = 2; c < SizeGrid->columnCount(); ++c)
            setCell(SizeGrid, 1, c, QString());
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        const qint32 id = material->SizeID(i);
        // k is the size's index in the configuration, -1 when it is unknown or there is no
        // configuration.
        const int k = Ctx.Config ? Ctx.Config->IndexOfSize(id) : -1;
        setCell(SizeGrid, row, 0, QString::number(id));
        // The cost cell is the only editable one, and it is filled even for a size the
        // configuration lacks.
        setCell(SizeGrid, row, 2, CostTexts::costCellText(material->SizeCost(i)), true);
        if (k < 0) {
            // A size that the configuration lacks shows its ID and its cost.
            for (int c : {1, 3, 4, 5})
                setCell(SizeGrid, row, c, QString());
            continue;
        }
        // Known sizes add their name, cost unit and maximum length and width in metres.
        const TSizeInfo info = Ctx.Config->GetSizeInfo(k);
        setCell(SizeGrid, row, 1, Ctx.Config->SizeName(k));
        setCell(SizeGrid, row, 3, CostUnitText(info.CostType));
        setCell(SizeGrid, row, 4, CostTexts::metresCellText(info.MaxLength));
        setCell(SizeGrid, row, 5, CostTexts::metresCellText(info.MaxWidth));
    }
}

void TEditFrm::ShowEmptyRecord(int GroupID)
{
    // The side lists show the group even though it has no material to mark them against.
    FillPropsList(GroupID);
    FillSizeList(GroupID);
    UpdatePropButtons();
    UpdateSizeButtons();
    ClearPropGrid();
    ClearSizeGrid();
    // ShownGroup is set so that the next material of this group does not refill the side lists.
    ShownGroup = GroupID;
    // Nothing of the material shown before stays on the screen.
    InfoLabel->clear();
    MatLabel->clear();
    AvailableChk->setChecked(false);
    // An empty page empties the viewer, and the editor too while editing.
    ShowInfoPage(QString());
}

void TEditFrm::ShowInfoPage(const QString &Page)
{
    viewer->setHtml(Page);
    // The page editor is filled when an edit begins; while editing it shows the page too.
    if (Editing) {
        RTEditor->setHtml(Page);
        RTEditor->document()->setModified(false);
        // The editor's own HTML after loading is kept, since toHtml need not match the stored
        // text; StoreInfoPage compares against it to see whether the page changed.
        m_pageAtEdit = RTEditor->toHtml();
    }
}

const QByteArray *TEditFrm::viewerImageRequest(QObject *Sender, const QString &Src)
{
    Q_UNUSED(Sender);
    // One buffer serves every image request and is reused; the pointer returned is that buffer,
    // and null means ViewerImageRequest failed.
    if (!ImageStream)
        ImageStream = std::make_unique<QByteArray>();
    return ViewerImageRequest(Ctx.ImagesDir, Src, *ImageStream) ? ImageStream.get() : nullptr;
}

void TEditFrm::FillPropsList(int GroupID)
{
    ClearPropsList();
    // Group ID 0, an unknown group or no configuration leave the list empty.
    const int group = Ctx.Config && GroupID != 0 ? Ctx.Config->IndexOfGroup(GroupID) : -1;
    if (group < 0)
        return;
    // Signals are blocked so filling does not run PropsListboxClick.
    const QSignalBlocker blocker(PropsListbox);
    const TIntegerArray ids = Ctx.Config->GetGroupPropIDs(group);
    ListFill::append(PropsListbox, int(ids.size()), [&](int i) {
        auto *item = new QListWidgetItem(Ctx.Config->PropertyNameByID(ids[i]));
        item->setData(Qt::UserRole, ids[i]);
        return item;
    });
    // No row is current after a fill, so nothing counts as picked until the user picks.
    PropsListbox->setCurrentRow(-1);
}

void TEditFrm::FillSizeList(int GroupID)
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
    SizeListbox->setCurrentRow(-1);
}

void TEditFrm::RedrawSideLists()
{
    // The rows that the shown material lacks are struck out, and say so to assistive
    // technology.
    const TXMaterial *material = SelectedMaterial();
    const QString missing = QStringLiteral("not set for this material");
    // Each row's ID is tested against the selected material; with none selected every row counts
    // as missing.
    for (QListWidget *list : {PropsListbox, SizeListbox}) {
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const qint32 id = item->data(Qt::UserRole).toInt();
            const bool has = material && (list == PropsListbox ? material->HasProp(id) : material->HasSize(id));
            const QString description = has ? QString() : missing;
            // The struck-out look comes from the delegate; here only the accessible description
            // changes, written only when it differs, and the viewport repaint makes the delegate
            // draw the marks anew.
            if (item->data(Qt::AccessibleDescriptionRole).toString() != description)
                item->setData(Qt::AccessibleDescriptionRole, description);
        }
        list->viewport()->update();
    }
}

void TEditFrm::ClearGroupList()
{
    const QSignalBlocker blocker(MatGroupListbox);
    MatGroupListbox->clear();
}

void TEditFrm::ClearPropsList()
{
    const QSignalBlocker blocker(PropsListbox);
    PropsListbox->clear();
}

void TEditFrm::ClearSizeList()
{
    const QSignalBlocker blocker(SizeListbox);
    SizeListbox->clear();
}

void TEditFrm::ClearMaterials()
{
    // The rows point at the materials: they go first.
    {
        const QSignalBlocker blocker(MatListbox);
        MatListbox->clear();
    }
    Ctx.Materials.Clear();
}

void TEditFrm::ClearPropGrid()
{
    // An open cell editor is committed and in-place editing turned off before the rows it may sit
    // on go.
    CommitCellEdits();
    PropGrid->setRowCount(2);
    for (int c = 0; c < PropGrid->columnCount(); ++c)
        setCell(PropGrid, 1, c, QString());
}

void TEditFrm::ClearSizeGrid()
{
    CommitCellEdits();
    SizeGrid->setRowCount(2);
    for (int c = 0; c < SizeGrid->columnCount(); ++c)
        setCell(SizeGrid, 1, c, QString());
}

void TEditFrm::SetPropGridHeaders()
{
    // Row 0 holds the headers, so at least two rows must exist.
    if (PropGrid->rowCount() < 2)
        PropGrid->setRowCount(2);
    setCell(PropGrid, 0, 0, QStringLiteral("ID"));
    setCell(PropGrid, 0, 1, QStringLiteral("property name"));
    setCell(PropGrid, 0, 2, QStringLiteral("value"));
}

void TEditFrm::SetSizeGridHeaders()
{
    if (SizeGrid->rowCount() < 2)
        SizeGrid->setRowCount(2);
    // The cost header carries the currency symbol of Ctx.Currency.
    const QStringList headers{QStringLiteral("ID"),
                              QStringLiteral("size"),
                              QStringLiteral("cost (") + Ctx.Currency.CurrencySymbol + QStringLiteral(")"),
                              QStringLiteral("cost type"),
                              QStringLiteral("max length"),
                              QStringLiteral("max width")};
    for (int c = 0; c < headers.size(); ++c)
        setCell(SizeGrid, 0, c, headers[c]);
}

// ---------------------------------------------------------------------------------------
// Buttons, ticks and tabs

void TEditFrm::UpdateButtons()
{
    const bool e = Editing;
    const int n = MatListbox->count();
    const int m = MatListbox->currentRow();
    const int ng = MatGroupListbox->count();
    const int g = MatGroupListbox->currentRow();
    // In edit mode both lists are disabled, so the material being edited cannot change under the
    // edit.
    EditBtn->setEnabled(!e && n > 0);
    PostBtn->setEnabled(e);
    CancelBtn->setEnabled(e);
    MatListbox->setEnabled(!e);
    MatGroupListbox->setEnabled(!e);
    AvailableChk->setEnabled(e);
    OpenFileBtn->setEnabled(!e);
    SaveFileBtn->setEnabled(!e && n > 0);
    // Group row 0 never moves and nothing moves above it: Up needs row 2 or later, Down row 1 up
    // to the second last. With g = 1 of 3 rows, only Down is on.
    GpUpBtn->setEnabled(!e && g > 1);
    GpDnBtn->setEnabled(!e && g > 0 && g < ng - 1);
    // Material rows: Up for any but the first, Down for any but the last.
    MatUpBtn->setEnabled(!e && m > 0);
    MatDnBtn->setEnabled(!e && m >= 0 && m < n - 1);
}

void TEditFrm::UpdatePropButtons()
{
    // Outside edit mode, or with no materials, both buttons are off.
    if (Ctx.Materials.IsEmpty() || MatListbox->count() == 0 || !Editing) {
        AddPropBtn->setEnabled(false);
        RemovePropBtn->setEnabled(false);
        return;
    }
    const TXMaterial *material = SelectedMaterial();
    const QListWidgetItem *row = ListPick::item(PropsListbox);
    // With no material or no picked side-list row the buttons keep their last state.
    if (!material || !row)
        return;
    const bool has = material->HasProp(row->data(Qt::UserRole).toInt());
    RemovePropBtn->setEnabled(has);
    AddPropBtn->setEnabled(!has);
}

void TEditFrm::UpdateSizeButtons()
{
    if (Ctx.Materials.IsEmpty() || MatListbox->count() == 0 || !Editing) {
        AddSizeBtn->setEnabled(false);
        RemoveSizeBtn->setEnabled(false);
        AutoCostBtn->setEnabled(false);
        return;
    }
    const TXMaterial *material = SelectedMaterial();
    const QListWidgetItem *row = ListPick::item(SizeListbox);
    if (!material || !row)
        return;
    const qint32 id = row->data(Qt::UserRole).toInt();
    const bool has = material->HasSize(id);
    RemoveSizeBtn->setEnabled(has);
    AddSizeBtn->setEnabled(!has);
    const int k = Ctx.Config ? Ctx.Config->IndexOfSize(id) : -1;
    // k is -1 without a configuration, so Config is only dereferenced when it exists; Cost needs a
    // known per-metre size that the material has, in a group with a volume size.
    AutoCostBtn->setEnabled(k >= 0 && Ctx.Config->SizeCostType(k) == CostPerMetre && has
                            && Ctx.Config->GroupHasVolumeSize(material->GroupID));
}

bool TEditFrm::AnyChecked() const
{
    // Only the rows shown, the current group's materials, are read.
    for (int i = 0; i < MatListbox->count(); ++i) {
        if (MatListbox->item(i)->checkState() == Qt::Checked)
            return true;
    }
    return false;
}

void TEditFrm::CheckAll()
{
    // Signals are blocked, so MatListboxClickCheck does not run per row; the materials' Selected
    // is set here instead, and the buttons are updated once.
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        QListWidgetItem *item = MatListbox->item(i);
        item->setCheckState(Qt::Checked);
        if (TXMaterial *material = materialOf(item))
            material->Selected = true;
    }
    UpdateButtons();
}

void TEditFrm::UncheckAll()
{
    const QSignalBlocker blocker(MatListbox);
    for (int i = 0; i < MatListbox->count(); ++i) {
        QListWidgetItem *item = MatListbox->item(i);
        item->setCheckState(Qt::Unchecked);
        if (TXMaterial *material = materialOf(item))
            material->Selected = false;
    }
    UpdateButtons();
}

void TEditFrm::Data1Click()
{
    // Exactly one of Check all and Uncheck all is offered: Uncheck all once any shown row is
    // ticked. In edit mode or with an empty list neither is.
    if (MatListbox->count() > 0 && !Editing) {
        const bool any = AnyChecked();
        Uncheckall1->setEnabled(any);
        Checkall1->setEnabled(!any);
    } else {
        Uncheckall1->setEnabled(false);
        Checkall1->setEnabled(false);
    }
}

void TEditFrm::MainPCActiveTabChange()
{
    // Repaints are held while the docks change visibility.
    setUpdatesEnabled(false);
    QWidget *tab = MainPC->currentWidget();
    if (tab == PropsTab) {
        PropsDP->show();
        SizeDP->hide();
        EditorTB->hide();
    } else if (tab == SizeTab) {
        PropsDP->hide();
        SizeDP->show();
        EditorTB->hide();
    } else if (tab == InfoTab) {
        PropsDP->hide();
        SizeDP->hide();
        // The page editor's toolbar shows on the information tab only in edit mode.
        EditorTB->setVisible(Editing);
    }
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Edit mode

void TEditFrm::DoEditButtonState(QObject *Sender)
{
    const int row = MatListbox->currentRow();
    TXMaterial *material = MaterialOfRow(row);
    // The button that sent the signal chooses the step: Edit opens the selected material, Post
    // stores it, Cancel gives back Backup.
    if (Sender == EditBtn) {
        if (material) {
            // EditIndex is the row selected again when the edit ends.
            EditIndex = row;
            Editing = true;
            StatusLabel->setText(QStringLiteral("Editing: ") + material->Name);
            Backup->Assign(*material);
            RTEditor->setHtml(material->InfoPage);
            RTEditor->document()->setModified(false);
            m_pageAtEdit = RTEditor->toHtml();
            viewer->hide();
            RTEditor->show();
            // Focus and toolbar go to the page editor only when the information tab is open;
            // otherwise MainPCActiveTabChange shows the toolbar later.
            if (MainPC->currentWidget() == InfoTab) {
                RTEditor->setFocus();
                EditorTB->show();
            }
            // Cell typing is armed again for whatever cells are current in the two grids.
            resumeCellEditing();
        }
    } else if (Sender == PostBtn) {
        if (material) {
            CommitCellEdits();
            if (!PostRecord(row))
                return; // the edit stays open with what was typed
        }
        StatusLabel->setText(QStringLiteral("Browsing records"));
        Editing = false;
        RTEditor->hide();
        viewer->show();
        // The grids show the stored values, and the edited row is selected by code, so Backup is
        // not taken again.
        ShowRecord(row);
        ShowSizes(row);
        // Modified is set after every Post, also with no material selected.
        Modified = true;
        SelectMaterialRow(EditIndex);
        EditorTB->hide();
    } else if (Sender == CancelBtn) {
        Editing = false;
        StatusLabel->setText(QStringLiteral("Browsing records"));
        RTEditor->hide();
        viewer->show();
        EditorTB->hide();
        if (material) {
            // The material takes its picked state back before the grids are refilled from it.
            material->Assign(*Backup);
            CommitCellEdits();
            ShowRecord(row);
            ShowSizes(row);
            // Side-list marks follow the restored property and size sets.
            RedrawSideLists();
            SelectMaterialRow(EditIndex);
        }
    }
    // Whenever the edit has ended, cell editing is closed and both grids stop taking keys.
    if (!Editing)
        CommitCellEdits();
    UpdatePropButtons();
    UpdateSizeButtons();
    UpdateButtons();
}

void TEditFrm::CommitCellEdits()
{
    m_propDelegate->commitOpenEditor();
    m_sizeDelegate->commitOpenEditor();
    // Typing stays off until a click, a cell change or resumeCellEditing arms it again.
    setPropGridEditing(false);
    setSizeGridEditing(false);
}

QString *TEditFrm::infoRowText(TXMaterial &Material, int Row) const
{
    // Only rows with an empty ID cell are info rows; the InfoRow kind stored in the ID cell picks
    // the material's field. Headers, property rows and rows out of range give null.
    if (Row <= 0 || Row >= PropGrid->rowCount() || !idCellEmpty(PropGrid, Row))
        return nullptr;
    const QTableWidgetItem *id = PropGrid->item(Row, 0);
    switch (id ? id->data(Qt::UserRole).toInt() : -1) {
    case RowName:
        return &Material.Name;
    case RowField1:
        return &Material.Field1Value;
    case RowField2:
        return &Material.Field2Value;
    default:
        return nullptr;
    }
}

bool TEditFrm::refuseUnencodable(const QString &Text, int Row)
{
    // An empty message means ByteWriter can write the text as it is.
    const QString message = ByteWriter::unencodableMessage(Text);
    if (message.isEmpty())
        return false;
    // The refused cell is brought into view on the Properties tab before the message.
    MainPC->setCurrentWidget(PropsTab);
    PropGrid->setCurrentCell(Row, 2);
    Prompter::information(this, message);
    return true;
}

bool TEditFrm::PostRecord(int R)
{
    TXMaterial *material = MaterialOfRow(R);
    if (!material)
        return false;
    // An open editor's text is in its cell before the checks read the grids.
    CommitCellEdits();

    // Everything is checked before anything is stored.
    for (int row = 1; row < PropGrid->rowCount(); ++row) {
        // Every info row's text must be encodable.
        if (infoRowText(*material, row) && refuseUnencodable(cellText(PropGrid, row, 2), row))
            return false;
    }
    for (int row = 1; row < SizeGrid->rowCount(); ++row) {
        const QString id = cellText(SizeGrid, row, 0);
        // Rows without an ID, and sizes the material lacks, are not checked.
        if (id.isEmpty() || material->IndexOfSize(id.toInt()) < 0)
            continue;
        const QString text = cellText(SizeGrid, row, 2);
        const std::optional<qint32> cost = CostTexts::readCost(text);
        // A cost is refused when it cannot be read or is negative; the message gives the upper
        // limit as the largest qint32 formatted by hundredthsText.
        if (!cost || *cost < 0) {
            QString name = cellText(SizeGrid, row, 1);
            if (name.isEmpty())
                name = id;
            MainPC->setCurrentWidget(SizeTab);
            SizeGrid->setCurrentCell(row, 2);
            Prompter::information(this, QStringLiteral("The cost \"%1\" of the size \"%2\" is not an amount from 0 to %3.")
                                            .arg(text, name, CostTexts::hundredthsText(std::numeric_limits<qint32>::max())));
            // Returning false leaves the material unchanged and the edit open.
            return false;
        }
    }

    // Only once every check passed are the info rows copied into the material.
    for (int row = 1; row < PropGrid->rowCount(); ++row) {
        if (QString *text = infoRowText(*material, row))
            *text = cellText(PropGrid, row, 2);
    }
    material->Available = AvailableChk->isChecked();
    // The page and the grid costs are stored last, after all checks passed.
    StoreInfoPage(*material);
    StoreSizeCosts(*material);

    // The row's new name is shown without firing the list's signals.
    if (QListWidgetItem *item = MatListbox->item(R)) {
        const QSignalBlocker blocker(MatListbox);
        item->setText(material->Name);
    }
    const int entry = Ctx.Materials.IndexOfObject(material);
    // The entry's string is what the list of all materials shows, so it follows the new name.
    if (entry >= 0)
        Ctx.Materials.SetString(entry, material->Name);
    return true;
}

void TEditFrm::StoreInfoPage(TXMaterial &Material)
{
    // A page that this edit did not change keeps its text exactly.
    const QString html = RTEditor->toHtml();
    if (html == m_pageAtEdit)
        return;
    Material.InfoPage = pageTextForStorage(html);
    // The stored page becomes the new reference, so a second Post with no further change keeps it
    // exactly.
    m_pageAtEdit = html;
}

void TEditFrm::StoreSizeCosts(TXMaterial &Material)
{
    for (int row = 1; row < SizeGrid->rowCount(); ++row) {
        const QString id = cellText(SizeGrid, row, 0);
        if (id.isEmpty())
            continue;
        // The cost is read from the grid in the same way PostRecord checked it.
        const int index = Material.IndexOfSize(id.toInt());
        const std::optional<qint32> cost = CostTexts::readCost(cellText(SizeGrid, row, 2));
        // A row whose cost is no amount of 0 or more keeps the material's cost for that size.
        if (index >= 0 && cost && *cost >= 0)
            Material.SetSizeCost(index, *cost);
    }
}

// ---------------------------------------------------------------------------------------
// Typing and clicking in the grids

void TEditFrm::setPropGridEditing(bool on)
{
    // The flag is what the event filter reads to decide whether a key may open the current cell.
    m_propGridEditing = on;
    PropGrid->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
}

void TEditFrm::setSizeGridEditing(bool on)
{
    m_sizeGridEditing = on;
    SizeGrid->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
}

void TEditFrm::resumeCellEditing()
{
    // The same rule as a left click: only the value cell of an info row is typed in; property
    // values are stepped instead.
    setPropGridEditing(Editing && PropGrid->currentColumn() == 2 && PropGrid->currentRow() > 0
                       && idCellEmpty(PropGrid, PropGrid->currentRow()));
    SizeGridSelectCell(SizeGrid->currentColumn(), SizeGrid->currentRow());
}

void TEditFrm::browseModeMessage()
{
    Prompter::information(this, BrowseModeText);
}

void TEditFrm::PropGridMouseDown(Qt::MouseButton Button, int Row, int Column)
{
    if (!Editing)
        return;
    // A left click arms typing only on an info row's value; a right click steps the value of a
    // property row.
    if (Button == Qt::LeftButton)
        setPropGridEditing(Column == 2 && Row > 0 && idCellEmpty(PropGrid, Row));
    else if (Button == Qt::RightButton)
        CyclePropValue(Row);
}

void TEditFrm::CyclePropValue(int Row)
{
    TXMaterial *material = SelectedMaterial();
    // Only property rows of the selected material are stepped: headers, info rows and rows out of
    // range return.
    if (!material || Row <= 0 || Row >= PropGrid->rowCount() || idCellEmpty(PropGrid, Row))
        return;
    const qint32 id = cellText(PropGrid, Row, 0).toInt();
    // The row knows which entry it shows, even when two entries have the same ID.
    int index = PropGrid->item(Row, 0)->data(Qt::UserRole).toInt();
    // The stored index is trusted only while its entry still has the row's ID; otherwise
    // IndexOfProp searches by ID.
    if (index < 0 || index >= material->PropCount() || material->Props.at(index).PropID != id)
        index = material->IndexOfProp(id);
    if (index < 0)
        return;
    QString name, high, low, intermediate;
    // The property's three texts come from the configuration; without them nothing changes.
    if (!Ctx.Config || !Ctx.Config->GetPropertyByID(id, name, high, low, intermediate))
        return;
    const QString shown = cellText(PropGrid, Row, 2);
    // Values cycle high, intermediate, low: low steps to high (level 1), high to intermediate
    // (level 3), and anything else, or high when there is no intermediate, to low (level 2).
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
    // The material changes at once; the cell shows the new text without a redraw of the grid.
    material->SetPropLevel(index, level);
    setCell(PropGrid, Row, 2, text);
}

void TEditFrm::PropGridMouseMove(int Row, int Column)
{
    // The hand shows over value cells of property rows in edit mode, the cells a right click
    // steps. An invalid index gives row -1 and no hand.
    const bool value = Editing && Column == 2 && Row > 0 && !idCellEmpty(PropGrid, Row);
    if (value)
        PropGrid->viewport()->setCursor(Qt::PointingHandCursor);
    else
        PropGrid->viewport()->unsetCursor();
}

void TEditFrm::PropGridKeyPress(int Row, int Column, const QString &Text)
{
    // Outside edit mode the message shows and nothing is stored.
    if (!Editing) {
        browseModeMessage();
        return;
    }
    TXMaterial *material = SelectedMaterial();
    if (!material || Column != 2)
        return;
    // Only info rows take typed text; property rows give null and ignore it.
    if (QString *text = infoRowText(*material, Row))
        *text = Text;
}

void TEditFrm::SizeGridSelectCell(int Col, int Row)
{
    // Only the cost cell of a row with an ID is typed in, and only in edit mode.
    setSizeGridEditing(Editing && Col == 2 && Row > 0 && !idCellEmpty(SizeGrid, Row));
}

bool TEditFrm::SizeGridKeyPress(const QString &Key)
{
    if (!Editing) {
        browseModeMessage();
        return false;
    }
    // A key that is no cost key returns false, and the event filter swallows it.
    return RecordGridDelegate::isCostKey(Key);
}

// With Text null the current cell's own text is read; rows without an ID and sizes the material
// lacks are left alone.
void TEditFrm::StoreCurrentCost(const QString *Text)
{
    TXMaterial *material = SelectedMaterial();
    const int row = SizeGrid->currentRow();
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

void TEditFrm::AddPropBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(PropsListbox);
    // Nothing happens outside edit mode, without a material, or with no side-list row picked.
    if (!Editing || !material || position < 0)
        return;
    const qint32 id = PropsListbox->item(position)->data(Qt::UserRole).toInt();
    // A property the material already has is not added twice.
    if (material->HasProp(id))
        return;
    // A property the material had when it was picked comes back at its old level; a new one starts
    // at level 1.
    const int before = Backup->IndexOfProp(id);
    const qint32 level = before >= 0 ? Backup->PropLevel(before) : 1;
    // An open cell editor is committed before the grid rows are rebuilt.
    CommitCellEdits();
    material->AddProp(id, position, level);
    // keepScreen keeps the Available box and the page as they are mid-edit.
    showRecord(MatListbox->currentRow(), true);
    resumeCellEditing();
    UpdatePropButtons();
    // The strike-out marks change with the material's property set.
    RedrawSideLists();
}

void TEditFrm::RemovePropBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(PropsListbox);
    if (!Editing || !material || position < 0)
        return;
    CommitCellEdits();
    material->RemoveProp(PropsListbox->item(position)->data(Qt::UserRole).toInt());
    showRecord(MatListbox->currentRow(), true);
    resumeCellEditing();
    UpdatePropButtons();
    RedrawSideLists();
}

void TEditFrm::AddSizeBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(SizeListbox);
    if (!Editing || !material || position < 0)
        return;
    const qint32 id = SizeListbox->item(position)->data(Qt::UserRole).toInt();
    if (material->HasSize(id))
        return;
    const int before = Backup->IndexOfSize(id);
    // The cost comes back from Backup for a size the material had, else 0.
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

void TEditFrm::RemoveSizeBtnClick()
{
    TXMaterial *material = SelectedMaterial();
    const int position = ListPick::row(SizeListbox);
    if (!Editing || !material || position < 0)
        return;
    CommitCellEdits();
    // Typed costs reach the material before the grid is refilled without the removed size.
    StoreSizeCosts(*material);
    material->RemoveSize(SizeListbox->item(position)->data(Qt::UserRole).toInt());
    ShowSizes(MatListbox->currentRow());
    resumeCellEditing();
    UpdateSizeButtons();
    RedrawSideLists();
}

void TEditFrm::PropsListboxClick()
{
    UpdatePropButtons();
}

void TEditFrm::SizeListboxClick()
{
    UpdateSizeButtons();
}

// ---------------------------------------------------------------------------------------
// Events of the grids

bool TEditFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The grid and its viewport count as the same grid; PropGrid is tested for null before its
    // viewport is asked for.
    const bool propGrid = watched == PropGrid || (PropGrid && watched == PropGrid->viewport());
    const bool sizeGrid = watched == SizeGrid || (SizeGrid && watched == SizeGrid->viewport());
    if (!propGrid && !sizeGrid)
        return materialListKey(watched, event) || QMainWindow::eventFilter(watched, event);
    QTableWidget *grid = propGrid ? PropGrid : SizeGrid;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Non-character keys, such as arrows, go on to the grid's normal handling.
        if (!isCharacterKey(key))
            break;
        if (!Editing) {
            browseModeMessage();
            return true; // no search, no editing
        }
        // In the size grid a key that is no cost key is swallowed.
        if (sizeGrid && !SizeGridKeyPress(key->text()))
            return true;
        // A key opens the current cell for typing when in-place editing is on; otherwise
        // it has no effect.
        const bool open = propGrid ? m_propGridEditing : m_sizeGridEditing;
        const QTableWidgetItem *current = grid->currentItem();
        if (!open || !current || !(current->flags() & Qt::ItemIsEditable))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        // Only a press, not a double-click, reaches PropGridMouseDown: the second press of a fast
        // double click arrives as MouseButtonDblClick, so a right double-click steps the value
        // once.
        if (propGrid && index.isValid() && event->type() == QEvent::MouseButtonPress)
            PropGridMouseDown(mouse->button(), index.row(), index.column());
        // The right button only steps property values; it selects nothing.
        if (mouse->button() == Qt::RightButton)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The right button's release is swallowed too, so the view never sees a right click.
        if (mouse->button() == Qt::RightButton)
            return true;
        // Left releases outside edit mode get the grid's normal handling.
        if (mouse->button() != Qt::LeftButton || !Editing)
            break;
        // A click on a cell open for typing starts typing at once.
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        const bool open = propGrid ? m_propGridEditing : m_sizeGridEditing;
        QTableWidgetItem *item = grid->itemFromIndex(index);
        if (open && item && item == grid->currentItem() && (item->flags() & Qt::ItemIsEditable)) {
            const int row = index.row();
            const int column = index.column();
            // Opening is queued until the view has handled the release; by then the cell must
            // still be current, editable and without an open persistent editor.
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
            // Only the property grid changes its cursor.
            PropGridMouseMove(index.row(), index.column());
        }
        break;
    case QEvent::ContextMenu:
        // The menu key steps the property value of the current row.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard && propGrid
            && Editing)
            CyclePropValue(PropGrid->currentRow());
        // Every context menu event of the grids is swallowed, so no menu opens.
        return true;
    default:
        break;
    }
    // Events not swallowed above get the window's normal filtering.
    return QMainWindow::eventFilter(watched, event);
}
