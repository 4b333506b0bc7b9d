// The cutting-list view of the main window: the grid of the list with its toolbar and
// title, the in-place edits of descriptions and quantities, and the commands that add,
// edit, delete, clear, move and copy rows and set the two fonts.

#include "cutlistview.h"

#include "actionitems.h"
#include "commandicons.h"
#include "fontstandins.h"

#include "addextra.h"
#include "codepage.h"
#include "configuration.h"
#include "cutdialog.h"
#include "cutgrid.h"
#include "errorguard.h"
#include "helprouter.h"
#include "material.h"
#include "materialselection.h"
#include "numberentry.h"
#include "projectfile.h"
#include "prompter.h"
#include "sharedsettings.h"
#include "stocksizes.h"
#include "viewercontext.h"
#include "viewerhelp.h"
#include "viewerwindow.h"
#include "windowscolour.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ten columns, one per entry of Captions.
constexpr int ColumnCount = 10;
constexpr int DescriptionColumn = CutGridDelegate::DescriptionColumn;
constexpr int QuantityColumn = CutGridDelegate::QuantityColumn;
constexpr int UnitCostColumn = 8;
constexpr int TotalCostColumn = 9;
// Smallest row height; FitGridToFont raises rows above it for larger fonts, never below it.
constexpr int RowHeight = 21;
constexpr int SizingGap = 5;
constexpr int MinimumTitleHeight = 30;
// Background that marks the editable description and quantity cells.
const QColor EditableCellColour(0xFF, 0xFF, 0xE0);

// Each caption ends in a space, which is counted when columns are sized to their captions and is
// kept in the text copied by GridText.
const char *const Captions[ColumnCount] = {"part no ",   "description ", "material ", "no. off ",
                                           "size/item ", "length ",      "width ",    "thickness ",
                                           "unit cost ", "total cost "};

// The colour of a Windows colour value; none for a system colour ($FFxxxxxx), which
// shows as the palette's own colour.
std::optional<QColor> textColour(quint32 value)
{
    // A nonzero top byte marks a system colour. For example, 0x80000005 gives none, while
    // 0x000000FF has a zero top byte and is converted.
    if ((value & 0xFF000000u) != 0)
        return std::nullopt;
    return colorFromWindowsValue(value);
}

void applyTextColour(QWidget *widget, quint32 value)
{
    // Starting from the widget's own palette keeps its other roles. For a system colour each role
    // returns to the application palette's colour, which undoes an earlier custom colour.
    QPalette palette = widget->palette();
    const QPalette standard = QApplication::palette(widget);
    const std::optional<QColor> colour = textColour(value);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, colour ? *colour : standard.color(role));
    widget->setPalette(palette);
}

// The horizontal room a cell's text needs besides the text itself.
int cellPadding(const QWidget *grid)
{
    // One focus-frame margin plus one pixel on each side of the text.
    return 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Building

CutListView::CutListView(ViewerContext &ctx, ViewerWindow &window, const MaterialSelection &selection,
                         QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_window(window), m_selection(selection)
{
    QWidget *panel = this;
    panel->setObjectName(QStringLiteral("CutListTW"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    gridToolbar = new QToolBar(QStringLiteral("Cutting list"), panel);
    gridToolbar->setObjectName(QStringLiteral("gridToolbar"));
    gridToolbar->setIconSize(QSize(24, 24));
    gridToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    grCopy = addToolButton(gridToolbar, "grCopy", QStringLiteral("Copy"), QStringLiteral("Copy grid"),
                           CommandIcons::copy());
    connect(grCopy, &QAction::triggered, this, &CutListView::Copygrid1Click);
    grPrint = addToolButton(gridToolbar, "grPrint", QStringLiteral("Print"), QStringLiteral("Print grid"),
                            CommandIcons::print());
    connect(grPrint, &QAction::triggered, this, &CutListView::printRequested);
    grDelete = addToolButton(gridToolbar, "grDelete", QStringLiteral("Delete"),
                             QStringLiteral("Delete the current row"), QStyle::SP_TrashIcon);
    connect(grDelete, &QAction::triggered, this, &CutListView::cgDeleteBtnClick);
    grClear = addToolButton(gridToolbar, "grClear", QStringLiteral("Clear all"),
                            QStringLiteral("Clear the entire cutting list"), QStyle::SP_DialogResetButton);
    connect(grClear, &QAction::triggered, this, &CutListView::cgClearBtnClick);
    grEdit = addToolButton(gridToolbar, "grEdit", QStringLiteral("Edit"), QStringLiteral("Edit selected item"),
                           QStyle::SP_FileDialogContentsView);
    connect(grEdit, &QAction::triggered, this, &CutListView::cgEditBtnClick);
    grMoveUp = addToolButton(gridToolbar, "grMoveUp", QStringLiteral("Move up"), QStringLiteral("Move entry up"),
                             QStyle::SP_ArrowUp);
    // One handler serves both directions; its flag chooses moving down.
    connect(grMoveUp, &QAction::triggered, this, [this] { grMoveUpClick(false); });
    grMoveDown = addToolButton(gridToolbar, "grMoveDown", QStringLiteral("Move down"),
                               QStringLiteral("Move entry down"), QStyle::SP_ArrowDown);
    connect(grMoveDown, &QAction::triggered, this, [this] { grMoveUpClick(true); });

    grFont = addToolButton(gridToolbar, "grFont", QString(), QStringLiteral("Set font"), CommandIcons::font());
    grFont->setIconText(QString());
    auto *fontMenu = new QMenu(panel);
    fontMenu->setObjectName(QStringLiteral("grFontMenu"));
    grGridFont = fontMenu->addAction(QStringLiteral("Grid font"));
    grGridFont->setObjectName(QStringLiteral("grGridFont"));
    connect(grGridFont, &QAction::triggered, this, [this] { grGridFontClick(false); });
    grTitleFont = fontMenu->addAction(QStringLiteral("Title font"));
    grTitleFont->setObjectName(QStringLiteral("grTitleFont"));
    connect(grTitleFont, &QAction::triggered, this, [this] { grGridFontClick(true); });
    grFont->setMenu(fontMenu);
    if (auto *button = qobject_cast<QToolButton *>(gridToolbar->widgetForAction(grFont))) {
        // With an instant popup, a click opens the menu at once and does not trigger the action
        // itself.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAccessibleName(QStringLiteral("Set font"));
        // The pointer is on the menu, then perhaps in the font dialog, when they close.
        connect(fontMenu, &QMenu::aboutToHide, this, &CutListView::dropFontButtonHover);
    }

    SpTBXItem5 = addToolButton(gridToolbar, "SpTBXItem5", QString(), QStringLiteral("Add a non-stock item"),
                               QStyle::SP_FileDialogNewFolder);
    SpTBXItem5->setIconText(QString());
    if (QWidget *button = gridToolbar->widgetForAction(SpTBXItem5))
        button->setAccessibleName(QStringLiteral("Add a non-stock item"));
    connect(SpTBXItem5, &QAction::triggered, this, &CutListView::CLAdduserClick);

    // The row commands from the keyboard, wherever the focus is in this view.
    const std::pair<QAction *, QKeySequence> keys[] = {
        {grDelete, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {grEdit, QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {grMoveUp, QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {grMoveDown, QKeySequence(Qt::CTRL | Qt::Key_Down)},
    };
    // Each shortcut is added to the panel with WidgetWithChildrenShortcut, so it works while focus
    // is anywhere inside this view and not elsewhere in the window.
    for (const auto &[action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        panel->addAction(action);
    }

    grSplitter = new QSplitter(Qt::Vertical, panel);
    grSplitter->setObjectName(QStringLiteral("grSplitter"));
    // Neither the title nor the grid can be dragged down to nothing.
    grSplitter->setChildrenCollapsible(false);

    grTitle = new QPlainTextEdit(grSplitter);
    grTitle->setObjectName(QStringLiteral("grTitle"));
    grTitle->setAccessibleName(QStringLiteral("Title of the cutting list"));
    grTitle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus to the grid rather than putting a tab into the title.
    grTitle->setTabChangesFocus(true);
    grTitle->setMinimumHeight(MinimumTitleHeight);
    QTextOption centred = grTitle->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    grTitle->document()->setDefaultTextOption(centred);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(13);
    grTitle->setFont(titleFont);
    // setPlainText also fires textChanged; grTitleChange skips those through m_settingTitle.
    connect(grTitle, &QPlainTextEdit::textChanged, this, &CutListView::grTitleChange);

    Grid = new CutGrid(grSplitter);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setAccessibleName(QStringLiteral("Cutting list"));
    HelpRouter::setHelpContext(Grid, ViewerHelp::CuttingList);
    Grid->setColumnCount(ColumnCount);
    QStringList captions;
    for (const char *caption : Captions)
        captions << QLatin1String(caption);
    Grid->setHorizontalHeaderLabels(captions);
    Grid->verticalHeader()->hide();
    // Rows cannot be resized by the user; their height comes from RowHeight or FitGridToFont.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab and Shift+Tab move between cells instead of leaving the grid.
    Grid->setTabKeyNavigation(true);
    // Editing starts at the first click on an editable cell.
    Grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    // The delegate is owned by the grid. CutGrid's finishEditing and discardEditing rely on it
    // being a CutGridDelegate.
    auto *delegate = new CutGridDelegate(Grid);
    delegate->setObjectName(QStringLiteral("GridDelegate"));
    Grid->setItemDelegate(delegate);
    // Each handler receives its column constant and ignores any other column.
    connect(delegate, &CutGridDelegate::descriptionEdited, this,
            [this](int row, const QString &text) { GridEditChange(DescriptionColumn, row, text); });
    connect(delegate, &CutGridDelegate::quantityStepped, this,
            [this](int row, int value) { GridSpinClick(QuantityColumn, row, value); });
    connect(delegate, &CutGridDelegate::quantityEntered, this,
            [this](int row, const QString &text) { GridCellEditDone(QuantityColumn, row, text); });
    connect(delegate, &CutGridDelegate::editorTextChanged, this, &CutListView::WidenGridColumn);
    connect(Grid, &CutGrid::mousePressed, this, &CutListView::GridMouseDown);
    // The commands follow the selected row, however it moved.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { UpdateGridButtons(); });

    grSplitter->addWidget(grTitle);
    grSplitter->addWidget(Grid);
    // Extra height goes to the grid; the title keeps its height.
    grSplitter->setStretchFactor(0, 0);
    grSplitter->setStretchFactor(1, 1);
    // Initial heights in pixels: 60 for the title and 400 for the grid.
    grSplitter->setSizes({60, 400});

    layout->addWidget(gridToolbar);
    layout->addWidget(grSplitter, 1);

    // This action is not put on the toolbar here; it runs the same handler as the toolbar's add
    // button.
    CLAdduser = new QAction(QStringLiteral("Add non-stock item to cutting list"), this);
    CLAdduser->setObjectName(QStringLiteral("CLAdduser"));
    connect(CLAdduser, &QAction::triggered, this, &CutListView::CLAdduserClick);
}

// ---------------------------------------------------------------------------------------
// Filling

void CutListView::InitGrid()
{
    // An open edit reaches the list before FillCuttingGrid, which discards any editor still open.
    Grid->finishEditing();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    // The stored colour must be set before SetGridFont, which stores and applies the colour it is
    // given.
    GridFontColor = DefaultFontColor;
    SetGridFont(font, GridFontColor);
    FillCuttingGrid();
    // Rows made from here on get RowHeight again, replacing a taller height FitGridToFont may have
    // set.
    Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    AutoSizeGridColumns();
    GridPrint = GridPrintSettings();
    // SetGridTitle suppresses grTitleChange, so the default title does not mark the project
    // modified.
    SetGridTitle(QStringLiteral("Enter a title for the cutting list"));
    UpdateGridButtons();
}

void CutListView::SetGridCell(int row, int column, const QString &text, bool editable)
{
    // Items are reused, and their text, flags and background are set only when they differ, so an
    // unchanged refill changes nothing in the table.
    QTableWidgetItem *item = Grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem(text);
        Grid->setItem(row, column, item);
    } else if (item->text() != text) {
        item->setText(text);
    }
    // Cells that cannot be edited stay selectable and enabled, so the current row can still sit on
    // them.
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled
        | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
    if (item->flags() != flags)
        item->setFlags(flags);
    // A default QBrush means no background of its own, so the palette shows.
    const QBrush background = editable ? QBrush(EditableCellColour) : QBrush();
    if (item->background() != background)
        item->setBackground(background);
}

void CutListView::FillCuttingGrid()
{
    // Every command takes an open cell edit into the list before it changes or replaces
    // the list; an editor still open here may belong to a list that is gone.
    Grid->discardEditing();
    TCuttingList &list = *m_ctx.CuttingList;
    const CurrencyUnits &units = m_ctx.Currency;
    const int n = list.Count();
    // Painting stays off until the rebuild ends, so the grid is drawn once.
    Grid->setUpdatesEnabled(false);
    // Rows that go or come move the current cell: that opens no editor.
    const QAbstractItemView::EditTriggers triggers = Grid->editTriggers();
    // Without CurrentChanged, row insertions, removals and setCurrentCell cannot open an editor;
    // the saved triggers are restored below.
    Grid->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    // One row per item plus the last row: 3 items fill rows 0 to 2, and row 3 is the Total row.
    Grid->setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        // Part numbers count from 1.
        SetGridCell(i, 0, QString::number(i + 1));
        SetGridCell(i, 1, list.Description(i), true);
        SetGridCell(i, 2, list.MaterialName(i));
        SetGridCell(i, 3, QString::number(list.Quantity(i)), true);
        SetGridCell(i, 4, list.SizeText(i));
        SetGridCell(i, 5, list.LengthText(i));
        SetGridCell(i, 6, list.WidthText(i));
        SetGridCell(i, 7, list.ThicknessText(i));
        SetGridCell(i, 8, list.UnitCostText(i, units));
        SetGridCell(i, 9, list.LineCostText(i, units));
    }
    // The last row: the Total, or empty for an empty list.
    for (int column = 0; column < ColumnCount; ++column) {
        QString text;
        // With items, the last row holds "Total" under unit cost and the list's total under total
        // cost; an empty list leaves its one row blank.
        if (n > 0 && column == UnitCostColumn)
            text = QStringLiteral("Total");
        else if (n > 0 && column == TotalCostColumn)
            text = list.TotalCostText(units);
        SetGridCell(n, column, text);
    }
    // A current row outside 0 to n is brought back into range. With none (-1) it goes to row 0,
    // and with 7 when n is 4 it goes to the Total row 4. The column is kept, or set to 0.
    if (Grid->currentRow() < 0 || Grid->currentRow() > n)
        Grid->setCurrentCell(qBound(0, Grid->currentRow(), n), std::max(Grid->currentColumn(), 0));
    Grid->setEditTriggers(triggers);
    // Columns grow to show what they hold; none narrows, so a width the user chose stays.
    SizeGridColumns(false);
    Grid->setUpdatesEnabled(true);
    // Listeners can read the new width from gridWidthNeeded.
    emit gridWidthChanged();
}

void CutListView::CommitGridEdit()
{
    // For the quantity column this ends in GridCellEditDone through quantityEntered; a description
    // goes into the cell through setModelData.
    Grid->finishEditing();
}

void CutListView::UpdateGridCosts(int row)
{
    const CurrencyUnits &units = m_ctx.Currency;
    const TCuttingList &list = *m_ctx.CuttingList;
    // Only this line's cost and the total are rewritten; the Total row's index equals the item
    // count.
    SetGridCell(row, TotalCostColumn, list.LineCostText(row, units));
    SetGridCell(list.Count(), TotalCostColumn, list.TotalCostText(units));
}

void CutListView::AutoSizeGridColumns()
{
    SizeGridColumns(true);
}

void CutListView::FitGridToFont()
{
    AutoSizeGridColumns();
    // Font height plus twice SizingGap, but never under RowHeight. For example, a font height of
    // 16 gives 26 and one of 9 gives 21.
    const int lineHeight = std::max(QFontMetrics(Grid->font()).height() + 2 * SizingGap, RowHeight);
    // Rows added later get the same height.
    Grid->verticalHeader()->setDefaultSectionSize(lineHeight);
    // The default size only covers rows added later, so every existing row is set here.
    for (int row = 0; row < Grid->rowCount(); ++row)
        Grid->setRowHeight(row, lineHeight);
    emit gridWidthChanged();
}

int CutListView::gridWidthNeeded() const
{
    // Both sides of the frame, the vertical scroll bar's width, and every column.
    int needed = 2 * Grid->frameWidth() + Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    for (int column = 0; column < ColumnCount; ++column)
        needed += Grid->columnWidth(column);
    return needed;
}

void CutListView::SizeGridColumns(bool fit)
{
    // Text widths add up the advances of their characters, each measured once: fast
    // enough for a long list, and never narrower than the laid-out text.
    const QFontMetrics cells(Grid->font());
    // The cache lives for one call, so a change of font is measured afresh.
    QHash<char16_t, int> advances;
    const auto width = [&](const QString &text) {
        int sum = 0;
        for (const QChar ch : text) {
            auto found = advances.constFind(ch.unicode());
            if (found == advances.constEnd())
                found = advances.insert(ch.unicode(), cells.horizontalAdvance(ch));
            sum += *found;
        }
        // Non-empty text counts at least 1 pixel wide even if every character's advance is zero.
        return std::max(sum, text.isEmpty() ? 0 : 1);
    };
    const QFontMetrics header(Grid->horizontalHeader()->font());
    const int padding = cellPadding(Grid) + SizingGap;
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem *caption = Grid->horizontalHeaderItem(column);
        // Captions are measured with the header's font, cells with the grid's.
        int widest = caption ? header.horizontalAdvance(caption->text()) : 0;
        for (int row = 0; row < Grid->rowCount(); ++row) {
            if (const QTableWidgetItem *item = Grid->item(row, column))
                widest = std::max(widest, width(item->text()));
        }
        // When fitting, each column is set to its content width; otherwise it only grows. For
        // example, a column 80 wide whose content needs 50 stays 80 unless fitting, when it
        // becomes 50.
        if (fit || widest + padding > Grid->columnWidth(column))
            Grid->setColumnWidth(column, widest + padding);
    }
}

void CutListView::SetGridFont(const QFont &font, quint32 colour)
{
    // The header shares the grid's font and colour.
    Grid->setFont(font);
    Grid->horizontalHeader()->setFont(font);
    GridFontColor = colour;
    applyTextColour(Grid, colour);
    applyTextColour(Grid->horizontalHeader(), colour);
}

void CutListView::SetTitleFont(const QFont &font, quint32 colour)
{
    grTitle->setFont(font);
    TitleFontColor = colour;
    applyTextColour(grTitle, colour);
}

void CutListView::SetGridTitle(const QString &text)
{
    // The flag makes grTitleChange ignore this change, so loading a title does not mark the
    // project modified.
    m_settingTitle = true;
    grTitle->setPlainText(text);
    m_settingTitle = false;
}

void CutListView::grTitleChange()
{
    if (m_settingTitle)
        return;
    // A project file keeps the title in code page 1252: characters it cannot hold are
    // refused as they are typed or pasted.
    if (Cp1252::firstUnencodable(grTitle->toPlainText()) >= 0) {
        // Removing text fires textChanged again; the flag stops that nested call.
        m_settingTitle = true;
        QTextDocument *document = grTitle->document();
        // Each block's position is read afresh, so removals in earlier blocks are accounted for.
        // Within a block the scan runs from the end, so a removal leaves the positions of the
        // unscanned characters unchanged.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            for (qsizetype i = text.size() - 1; i >= 0; --i) {
                if (Cp1252::fromUnicode(text[i].unicode()) < 0) {
                    QTextCursor cursor(document);
                    cursor.setPosition(block.position() + int(i));
                    cursor.setPosition(block.position() + int(i) + 1, QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                }
            }
        }
        m_settingTitle = false;
        // The beep is the only sign that characters were dropped.
        QApplication::beep();
    }
    // Every user change to the title marks the project modified, including one that was trimmed.
    m_window.SetModified();
}

// Builds tab-separated text: the captions, then every grid row including the Total row, each line
// ending in a newline, with missing items as empty cells.
QString CutListView::GridText() const
{
    QString text;
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem *caption = Grid->horizontalHeaderItem(column);
        cells << (caption ? caption->text() : QString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = 0; row < Grid->rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < ColumnCount; ++column) {
            const QTableWidgetItem *item = Grid->item(row, column);
            cells << (item ? item->text() : QString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// ---------------------------------------------------------------------------------------
// Selection and buttons

int CutListView::GridSelectedRow() const
{
    // With several ranges the topmost row wins.
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    if (!ranges.isEmpty()) {
        int top = ranges.first().topRow();
        for (const QTableWidgetSelectionRange &range : ranges)
            top = std::min(top, range.topRow());
        return top;
    }
    // Without a selection the current row is used, or row 0 when there is none.
    return std::max(Grid->currentRow(), 0);
}

void CutListView::SelectGridRow(int row)
{
    // Moving the selection from code opens no editor.
    const QAbstractItemView::EditTriggers triggers = Grid->editTriggers();
    // As in FillCuttingGrid, the trigger is off only while the current cell moves.
    Grid->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    Grid->setCurrentCell(row, std::max(Grid->currentColumn(), 0));
    Grid->setEditTriggers(triggers);
}

void CutListView::UpdateGridButtons()
{
    const int s = GridSelectedRow();
    // The index of the Total row, or of the empty row of an empty list.
    const int last = Grid->rowCount() - 1;
    const bool empty = m_ctx.CuttingList->Count() == 0;
    grCopy->setEnabled(!empty);
    grPrint->setEnabled(!empty);
    grClear->setEnabled(!empty);
    // Edit and delete need an item row. With 3 items, last is 3, so rows 0 to 2 qualify.
    grEdit->setEnabled(!empty && s < last);
    grDelete->setEnabled(!empty && s < last);
    // Moving up needs an item row above, so row 0 is excluded.
    grMoveUp->setEnabled(!empty && s >= 1 && s < last);
    // Moving down needs an item row below: with 3 items (last 3) rows 0 and 1 qualify, and row 2
    // does not.
    grMoveDown->setEnabled(!empty && s < last - 1);
}

void CutListView::GridMouseDown()
{
    UpdateGridButtons();
}

// ---------------------------------------------------------------------------------------
// In-place edits

void CutListView::WidenGridColumn(int column, const QString &text, const QWidget *editor)
{
    // The editor's font measures the text; the quantity column also leaves room for the editor's
    // buttons, which cover its right end.
    int needed = editor->fontMetrics().horizontalAdvance(text) + cellPadding(Grid) + SizingGap;
    if (column == QuantityColumn)
        needed += QuantityEditor::ButtonWidth;
    // Only widens, the same rule as SizeGridColumns without fitting.
    if (needed > Grid->columnWidth(column))
        Grid->setColumnWidth(column, needed);
}

void CutListView::GridEditChange(int column, int row, const QString &text)
{
    // Each keystroke writes the description to the list at once, so a discarded editor does not
    // undo it.
    if (column != DescriptionColumn || row < 0 || row >= m_ctx.CuttingList->Count())
        return;
    m_ctx.CuttingList->SetDescription(row, text);
    m_window.SetModified();
}

void CutListView::GridCellEditDone(int column, int row, const QString &text)
{
    TCuttingList &list = *m_ctx.CuttingList;
    if (column != QuantityColumn || row < 0 || row >= list.Count())
        return;
    // A text that readQuantity does not accept leaves the quantity unchanged.
    if (const std::optional<qint32> quantity = NumberEntry::readQuantity(text))
        list.SetQuantity(row, *quantity);
    // A text that is no quantity leaves the stored one, which the cell shows again.
    SetGridCell(row, QuantityColumn, QString::number(list.Quantity(row)), true);
    // The line cost and the total depend on the quantity just set.
    UpdateGridCosts(row);
    m_window.SetModified();
}

void CutListView::GridSpinClick(int column, int row, int value)
{
    TCuttingList &list = *m_ctx.CuttingList;
    if (column != QuantityColumn || row < 0 || row >= list.Count())
        return;
    // The value comes from QuantityEditor::step, which already keeps it between 1 and the largest
    // qint32.
    list.SetQuantity(row, value);
    SetGridCell(row, QuantityColumn, QString::number(value), true);
    UpdateGridCosts(row);
    m_window.SetModified();
}

// ---------------------------------------------------------------------------------------
// Commands

void CutListView::AddStockBtnClick()
{
    guarded(m_window.frame(), [this] {
        // An open cell edit reaches the list before the dialog reads or changes it.
        CommitGridEdit();
        const std::optional<qint32> size = m_selection.selectedSizeId();
        TXMaterial *material = m_selection.SelectedMaterial();
        if (!size || !material)
            return;
        const qint32 id = *size;
        const TConfiguration &config = *m_ctx.Config;
        const int index = config.IndexOfSize(id);
        // A size id that the configuration does not hold ends the command with no dialog.
        if (index < 0)
            return;
        const int own = material->IndexOfSize(id);
        // The cost comes from the material's own entry for the size, or 0 when it has none.
        const qint32 cost = own >= 0 ? material->SizeCost(own) : 0;
        TCutDlgFrm dialog(m_window.frame(), *m_ctx.CuttingList, m_ctx.Currency);
        dialog.PrepareAdd(material->Name, config.SizeName(index), cost, config.SizeCostType(index),
                          config.GetSizeInfo(index));
        // The dialog gets the list itself; an exec result of 1 (accepted) refills the grid from
        // it.
        if (dialog.exec() == 1) {
            FillCuttingGrid();
            m_window.SetModified();
        }
    });
    // The buttons are updated even when the command returned early.
    UpdateGridButtons();
}

void CutListView::AddDefBtnClick()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        TXMaterial *material = m_selection.SelectedMaterial();
        if (!material)
            return;
        TSizeInfo info;
        const int entry = FindCustomSize(*material, *m_ctx.Config, info);
        // A negative entry from FindCustomSize ends the command with no dialog.
        if (entry < 0)
            return;
        TCutDlgFrm dialog(m_window.frame(), *m_ctx.CuttingList, m_ctx.Currency);
        // A custom size has no size name and is always costed per cubic metre.
        dialog.PrepareAdd(material->Name, QString(), material->SizeCost(entry), CostPerCubicMetre, info);
        if (dialog.exec() == 1) {
            FillCuttingGrid();
            m_window.SetModified();
        }
    });
    UpdateGridButtons();
}

void CutListView::CLAdduserClick()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        TAddExtraFrm wizard(m_window.frame(), *m_ctx.CuttingList);
        if (wizard.exec() == 1) {
            FillCuttingGrid();
            m_window.SetModified();
        }
    });
    UpdateGridButtons();
}

void CutListView::cgEditBtnClick()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        const int row = GridSelectedRow();
        // The Total row and the empty row have no item to edit.
        if (row >= m_ctx.CuttingList->Count())
            return;
        TCutDlgFrm dialog(m_window.frame(), *m_ctx.CuttingList, m_ctx.Currency);
        // A false PrepareEdit skips the dialog, since && stops before exec.
        if (dialog.PrepareEdit(row) && dialog.exec() == 1) {
            FillCuttingGrid();
            m_window.SetModified();
        }
    });
    UpdateGridButtons();
}

void CutListView::cgDeleteBtnClick()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        TCuttingList &list = *m_ctx.CuttingList;
        const int row = GridSelectedRow();
        if (row >= list.Count())
            return;
        // The question names the row's material and size text; declining leaves the list
        // unchanged.
        if (!Prompter::confirm(m_window.frame(), QStringLiteral("Delete ") + list.MaterialName(row)
                                                     + QStringLiteral(" - ") + list.SizeText(row) + QLatin1Char('?')))
            return;
        // FillCuttingGrid afterwards moves the current cell back into range if it fell beyond the
        // last row.
        list.Delete(row);
        FillCuttingGrid();
        m_window.SetModified();
    });
    UpdateGridButtons();
}

void CutListView::cgClearBtnClick()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        TCuttingList &list = *m_ctx.CuttingList;
        // An empty list asks nothing.
        if (list.Count() == 0)
            return;
        if (!Prompter::confirm(m_window.frame(), QStringLiteral("Delete all entries in the cutting list?")))
            return;
        list.Clear();
        FillCuttingGrid();
        m_window.SetModified();
    });
    UpdateGridButtons();
}

void CutListView::grMoveUpClick(bool down)
{
    guarded(m_window.frame(), [this, down] {
        CommitGridEdit();
        TCuttingList &list = *m_ctx.CuttingList;
        const int row = GridSelectedRow();
        // Moving row 0 up gives -1, and moving the last item down gives Count; both end the
        // command unchanged.
        const int target = down ? row + 1 : row - 1;
        if (row >= list.Count() || target < 0 || target >= list.Count())
            return;
        list.Exchange(row, target);
        FillCuttingGrid();
        // The selection follows the moved item; without this it would stay on the old index, which
        // now shows the other item.
        SelectGridRow(target);
        m_window.SetModified();
    });
    UpdateGridButtons();
}

void CutListView::Copygrid1Click()
{
    guarded(m_window.frame(), [this] {
        CommitGridEdit();
        // The clipboard gets the GridText layout, captions and Total row included.
        QApplication::clipboard()->setText(GridText());
    });
    UpdateGridButtons();
}

void CutListView::grGridFontClick(bool title)
{
    guarded(m_window.frame(), [this, title] {
        CommitGridEdit();
        QWidget *target = title ? static_cast<QWidget *>(grTitle) : static_cast<QWidget *>(Grid);
        const quint32 colourValue = title ? TitleFontColor : GridFontColor;
        // A system colour is offered to the chooser as the widget's current text colour.
        const QColor colour = textColour(colourValue).value_or(target->palette().color(QPalette::Text));
        const std::optional<FontColourChoice> choice = m_fontColourChooser
            ? m_fontColourChooser(target->font(), colour)
            : FontColourDialog::ask(m_window.frame(), target->font(), colour);
        if (!choice)
            return;
        // A colour left as it was keeps its stored value (a system colour stays one).
        const quint32 newValue = choice->Colour == colour ? colourValue : ColorToWindowsValue(choice->Colour);
        // Confirmed as it opened: nothing changes.
        if (choice->Font == target->font() && newValue == colourValue)
            return;
        if (title) {
            SetTitleFont(choice->Font, newValue);
        } else {
            // Painting stays off while the font changes and the columns and rows are resized.
            Grid->setUpdatesEnabled(false);
            SetGridFont(choice->Font, newValue);
            FitGridToFont();
            Grid->setUpdatesEnabled(true);
        }
        m_window.SetModified();
    });
    // Runs after the guarded command, so also when it was cancelled or returned early.
    dropFontButtonHover();
    UpdateGridButtons();
}

void CutListView::dropFontButtonHover()
{
    // qobject_cast gives null if the toolbar's widget for grFont is not a QToolButton.
    dropStaleHover(qobject_cast<QToolButton *>(gridToolbar->widgetForAction(grFont)), QCursor::pos());
}

// ---------------------------------------------------------------------------------------
// The project's part and the printout's

namespace {

ProjectFont projectFont(const QFont &font, qint32 colour)
{
    ProjectFont f;
    f.Name = FontStandIns::storedFamily(font.family());
    // A font sized in pixels reports a point size of -1, so its pixel size is converted; the
    // initial 13-pixel title font takes this path.
    f.Size = font.pointSize() > 0 ? font.pointSize() : ProjectFile::pointsFromPixels(font.pixelSize());
    f.Color = colour;
    return f;
}

// A stored size the font dialog could not give (0 or less, above its largest), or an
// empty name, leaves that part as it was.
QFont applyFont(const ProjectFont &stored, QFont font)
{
    if (!stored.Name.isEmpty())
        font.setFamily(stored.Name);
    if (stored.sizeUsable())
        font.setPointSize(stored.Size);
    return font;
}

} // namespace

void CutListView::saveTo(ProjectData &data) const
{
    // Fonts are saved in points with their stored colour values.
    data.Title = grTitle->toPlainText();
    data.TitleFont = projectFont(grTitle->font(), qint32(TitleFontColor));
    data.GridFont = projectFont(Grid->font(), qint32(GridFontColor));
}

void CutListView::loadFrom(ProjectData &data)
{
    // Without a saved title, the title and both fonts stay as they are; the list is still shown.
    if (data.HasTitle) {
        SetGridTitle(data.Title);
        QFont title = grTitle->font();
        // Each stored part overrides the current font only where applyFont accepts it.
        SetTitleFont(applyFont(data.TitleFont, title), quint32(data.TitleFont.Color));
        QFont grid = Grid->font();
        Grid->setUpdatesEnabled(false);
        SetGridFont(applyFont(data.GridFont, grid), quint32(data.GridFont.Color));
        Grid->setUpdatesEnabled(true);
    }
    FillCuttingGrid();
    // Runs after the refill so the new rows also get the font's row height.
    if (data.HasTitle)
        FitGridToFont();
    UpdateGridButtons();
}

void CutListView::clear()
{
    // Clears the list with no confirmation and without marking the project modified.
    m_ctx.CuttingList->Clear();
    FillCuttingGrid();
    UpdateGridButtons();
}

void CutListView::commitEdits()
{
    CommitGridEdit();
}

const QTableWidget &CutListView::printedGrid()
{
    // The grid is committed first so a printout shows what was typed in an open cell.
    CommitGridEdit();
    return *Grid;
}

QString CutListView::printedTitle() const
{
    return grTitle->toPlainText();
}

QFont CutListView::printedTitleFont() const
{
    return grTitle->font();
}

// A system colour prints as the text colour of paper, black.
QColor CutListView::printedTitleColour() const
{
    return textColour(TitleFontColor).value_or(QColor(Qt::black));
}

QColor CutListView::printedGridColour() const
{
    // Same rule as printedTitleColour: a system colour prints black.
    return textColour(GridFontColor).value_or(QColor(Qt::black));
}
