/*
 * Runs the modal "Search the database" dialog: two search pages, by name and by property, and a
 * "Results" page. ReloadLists fills the group and property lists from Ctx.Config and clears
 * Ctx.SearchResults. DoSearchBtnClick writes the found materials into Ctx.SearchResults, records
 * LastSearch and SearchKind, and shows only the results page. The result buttons end the dialog
 * with mrYes or mrOk; Cancel, Escape and closing end it with mrCancel. m_props and the rows of
 * SearchListbox share one index, and every method that changes levels updates both.
 */
#include "searchform.h"

#include "browselists.h"
#include "helprouter.h"
#include "listfill.h"
#include "materiallistview.h"
#include "materialsearch.h"
#include "searchpropdelegate.h"
#include "viewerhelp.h"
#include "viewercontext.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list in which one entry, once chosen, always stays selected: a Ctrl+click on it
// does not take the selection away.
class ChoiceListWidget : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    // A Ctrl+click on the selected group asks for Deselect or Toggle; it becomes a plain selection
    // of that row instead. A click on an empty spot gives an invalid index and changes nothing.
    // GroupListBoxClick and SearchByProperty both require the current group to be selected.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        if (flags.testFlag(QItemSelectionModel::Deselect) || flags.testFlag(QItemSelectionModel::Toggle))
            return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                   : QItemSelectionModel::NoUpdate;
        return flags;
    }
};

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                        const QString &hint = QString())
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    // Without this a focused button would take Enter from DoSearchBtn, the dialog's default
    // button.
    button->setAutoDefault(false);
    return button;
}

// For example, a row named "A" with level text "B" reads "A: B"; with no level it reads only "A".
QString accessibleRowText(const TSearchProp &row)
{
    const QString level = row.LevelText();
    return level.isEmpty() ? row.Name : row.Name + QStringLiteral(": ") + level;
}

} // namespace

// FormCreate comes last because ReloadLists uses the tabs, the result widgets and the buttons, all
// of which must already exist.
TSearchFrm::TSearchFrm(ViewerContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , Ctx(ctx)
{
    setObjectName(QStringLiteral("SearchFrm"));
    setWindowTitle(QStringLiteral("Search the database"));
    setModal(true);
    HelpRouter::setHelpContext(this, ViewerHelp::Search);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));

    // "Search by name"
    Tab1 = new QWidget(PC);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Label1 = new QLabel(QStringLiteral("Enter the name of the material to find."), Tab1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("You can enter a few letters of the name\n"
                                       "and the search will list all matches."), Tab1);
    Label2->setObjectName(QStringLiteral("Label2"));
    NameEdit = new QLineEdit(Tab1);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setAccessibleName(Label1->text());
    Label1->setBuddy(NameEdit);
    auto *nameLayout = new QVBoxLayout(Tab1);
    nameLayout->addWidget(Label1);
    nameLayout->addWidget(Label2);
    nameLayout->addWidget(NameEdit);
    nameLayout->addStretch(1);

    // "Search by property": the property rows at the left, the groups filling the rest.
    Tab2 = new QWidget(PC);
    Tab2->setObjectName(QStringLiteral("Tab2"));
    SpTBXSplitter1 = new QSplitter(Qt::Horizontal, Tab2);
    SpTBXSplitter1->setObjectName(QStringLiteral("SpTBXSplitter1"));
    SpTBXSplitter1->setChildrenCollapsible(false);
    SearchListbox = new QListWidget(SpTBXSplitter1);
    SearchListbox->setObjectName(QStringLiteral("SearchListbox"));
    SearchListbox->setAccessibleName(QStringLiteral("Properties"));
    SearchListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    SearchListbox->setUniformItemSizes(true);
    SearchListbox->setMinimumWidth(50);
    // The hand cursor marks that a click on a row changes its level.
    SearchListbox->viewport()->setCursor(Qt::PointingHandCursor);
    // CycleLevel and ClearBtnClick pass each row's level text to the delegate through
    // LevelTextRole.
    SearchListboxDrawItem = new SearchPropDelegate(SearchListbox);
    SearchListboxDrawItem->setObjectName(QStringLiteral("SearchListboxDrawItem"));
    SearchListbox->setItemDelegate(SearchListboxDrawItem);
    // Mouse events reach the viewport and key events reach the list itself, so both need the
    // filter.
    SearchListbox->viewport()->installEventFilter(this);
    SearchListbox->installEventFilter(this);
    GroupListbox = new ChoiceListWidget(SpTBXSplitter1);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    GroupListbox->setAccessibleName(QStringLiteral("Groups"));
    GroupListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    GroupListbox->setMinimumWidth(50);
    SpTBXSplitter1->addWidget(SearchListbox);
    SpTBXSplitter1->addWidget(GroupListbox);
    // The property list keeps its width when the dialog is resized; the groups take the rest.
    SpTBXSplitter1->setStretchFactor(0, 0);
    SpTBXSplitter1->setStretchFactor(1, 1);
    SpTBXSplitter1->setSizes({330, 170});
    auto *propertyLayout = new QHBoxLayout(Tab2);
    propertyLayout->addWidget(SpTBXSplitter1);

    // "Results"
    Tab3 = new QWidget(PC);
    Tab3->setObjectName(QStringLiteral("Tab3"));
    NFoundLabel = new QLabel(Tab3);
    NFoundLabel->setObjectName(QStringLiteral("NFoundLabel"));
    DoBrowseBtn = makeButton(Tab3, "DoBrowseBtn", QStringLiteral("Browse results"));
    DoEvalBtn = makeButton(Tab3, "DoEvalBtn", QStringLiteral("Evaluation + summary"));
    ResearchBtn = makeButton(Tab3, "ResearchBtn", QStringLiteral("Search again     "));
    FoundListbox = new MaterialListView(Tab3, MaterialListView::Ticks::None);
    FoundListbox->setObjectName(QStringLiteral("FoundListbox"));
    FoundListbox->setAccessibleName(QStringLiteral("Materials found"));
    FoundListbox->setUniformItemSizes(true);
    auto *resultButtons = new QVBoxLayout;
    resultButtons->addWidget(NFoundLabel);
    resultButtons->addWidget(DoBrowseBtn);
    resultButtons->addWidget(DoEvalBtn);
    resultButtons->addWidget(ResearchBtn);
    resultButtons->addStretch(1);
    auto *resultsLayout = new QHBoxLayout(Tab3);
    resultsLayout->addLayout(resultButtons);
    resultsLayout->addWidget(FoundListbox, 1);

    PC->addTab(Tab1, QStringLiteral("Search by name"));
    PC->addTab(Tab2, QStringLiteral("Search by property"));
    PC->addTab(Tab3, QStringLiteral("Results"));

    // The bottom panel.
    DoSearchBtn = makeButton(this, "DoSearchBtn", QStringLiteral("Search"),
                             QStringLiteral("Search the database"));
    // Enter runs the search whenever this button is enabled.
    DoSearchBtn->setDefault(true);
    ClearBtn = makeButton(this, "ClearBtn", QStringLiteral("Clear"),
                          QStringLiteral("Cleat property values"));
    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("Cancel"),
                           QStringLiteral("Cancel search"));
    HelpBtn = makeButton(this, "HelpBtn", QStringLiteral("Help"), QStringLiteral("Tips and hints"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(DoSearchBtn);
    bottom->addWidget(ClearBtn);
    bottom->addStretch(1);
    bottom->addWidget(CancelBtn);
    bottom->addWidget(HelpBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC, 1);
    layout->addLayout(bottom);
    resize(560, 400);

    connect(NameEdit, &QLineEdit::textChanged, this, &TSearchFrm::NameEditChange);
    connect(PC, &QTabWidget::currentChanged, this, &TSearchFrm::PCActiveTabChange);
    connect(GroupListbox, &QListWidget::itemClicked, this, &TSearchFrm::GroupListBoxClick);
    // Moving through the groups with the keyboard chooses them as a click does.
    connect(GroupListbox, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clicks are already handled by itemClicked, so the mouse check stops a second call. The
        // focus check ignores setCurrentRow from ReloadLists, which would otherwise refill the
        // properties.
        if (row >= 0 && GroupListbox->hasFocus() && QApplication::mouseButtons() == Qt::NoButton)
            GroupListBoxClick();
    });
    connect(SpTBXSplitter1, &QSplitter::splitterMoved, this, &TSearchFrm::SpTBXSplitter1Moved);
    connect(ClearBtn, &QPushButton::clicked, this, &TSearchFrm::ClearBtnClick);
    connect(DoSearchBtn, &QPushButton::clicked, this, &TSearchFrm::DoSearchBtnClick);
    connect(DoBrowseBtn, &QPushButton::clicked, this, &TSearchFrm::DoBrowseBtnClick);
    connect(DoEvalBtn, &QPushButton::clicked, this, &TSearchFrm::DoEvalBtnClick);
    connect(ResearchBtn, &QPushButton::clicked, this, &TSearchFrm::ResearchBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSearchFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TSearchFrm::HelpBtnClick);

    FormCreate();
}

TSearchFrm::~TSearchFrm()
{
    // Both lists and m_props are emptied as the dialog goes.
    FormDestroy();
}

void TSearchFrm::FormCreate()
{
    // The lists of the loaded database; "Search by name" active, "Results" hidden.
    ReloadLists();
}

void TSearchFrm::FormDestroy()
{
    ClearGroups();
    ClearProps();
}

void TSearchFrm::showEvent(QShowEvent *event)
{
    // Runs before the base class, so the dialog first appears with the edit cleared and the
    // buttons set.
    FormShow();
    QDialog::showEvent(event);
}

void TSearchFrm::FormShow()
{
    // The name is cleared on every showing, while the property levels chosen before stay.
    NameEdit->clear();
    const int page = PC->currentIndex();
    // On the name page the edit is now empty, so there is nothing to search; the results page
    // keeps its button state.
    if (page == NamePage)
        DoSearchBtn->setEnabled(false);
    else if (page == PropertyPage)
        DoSearchBtn->setEnabled(AnyLevelChosen());
    ClearBtn->setVisible(page == PropertyPage);
    FocusFirstField();
}

void TSearchFrm::FocusFirstField()
{
    // Typing goes into the page at once, not to the tab bar.
    QWidget *page = PC->currentWidget();
    if (!page)
        return;
    // Walks the focus chain from the page until it comes back to the page. It takes the first
    // enabled, visible descendant that accepts Tab, such as NameEdit on the name page; labels do
    // not accept focus, so they are skipped.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Lists

void TSearchFrm::ClearGroups()
{
    GroupListbox->clear();
}

void TSearchFrm::ClearProps()
{
    SearchListbox->clear();
    // Cleared together so that rows and m_props keep the same length.
    m_props.clear();
}

void TSearchFrm::FillGroups()
{
    ClearGroups();
    // Without a configuration the list stays empty.
    if (!Ctx.Config)
        return;
    fillGroupListbox(GroupListbox, MaterialSearch::groups(*Ctx.Config));
}

void TSearchFrm::FillProps(qint32 GroupID)
{
    ClearProps();
    if (!Ctx.Config)
        return;
    m_props = MaterialSearch::properties(*Ctx.Config, GroupID);
    // Row i is made from m_props[i]. No level text is set, so every new row starts with no level.
    ListFill::append(SearchListbox, int(m_props.size()), [this](int i) {
        auto *item = new QListWidgetItem(m_props[i].Name);
        item->setData(Qt::AccessibleTextRole, accessibleRowText(m_props[i]));
        return item;
    });
}

bool TSearchFrm::AnyLevelChosen() const
{
    // A level of 0 means no value was chosen for that property.
    return std::any_of(m_props.cbegin(), m_props.cend(),
                       [](const TSearchProp &row) { return row.Level != 0; });
}

void TSearchFrm::ReloadLists()
{
    FillGroups();
    // setCurrentRow also emits currentRowChanged, but the handler's focus check ignores it.
    if (GroupListbox->count() > 0)
        GroupListbox->setCurrentRow(0);
    FillProps(0);

    // The results of before refer to materials that the load has freed.
    Ctx.SearchResults.clear();
    // ClearBtn goes off too, because FillProps has just left every level at 0.
    FoundListbox->clear();
    NFoundLabel->clear();
    DoBrowseBtn->setEnabled(false);
    DoEvalBtn->setEnabled(false);
    ClearBtn->setEnabled(false);
    ShowPages(true, false, NamePage);
}

void TSearchFrm::ShowPages(bool searchPages, bool resultsPage, int active)
{
    // Tabs are shown before the active one changes and hidden after, so that the tab
    // bar never has to pick a page of its own.
    if (searchPages) {
        PC->setTabVisible(NamePage, true);
        PC->setTabVisible(PropertyPage, true);
    }
    if (resultsPage)
        PC->setTabVisible(ResultsPage, true);
    // setCurrentIndex emits currentChanged only on a real change. When the page stays the same, as
    // when ReloadLists runs with the name page already active, PCActiveTabChange is called by hand
    // so the buttons still match the page.
    const bool changes = PC->currentIndex() != active;
    PC->setCurrentIndex(active);
    if (!searchPages) {
        PC->setTabVisible(NamePage, false);
        PC->setTabVisible(PropertyPage, false);
    }
    if (!resultsPage)
        PC->setTabVisible(ResultsPage, false);
    if (!changes)
        PCActiveTabChange(active);
    // A hidden dialog gets its focus from FormShow when it is shown.
    if (isVisible())
        FocusFirstField();
}

// ---------------------------------------------------------------------------------------
// Pages and buttons

void TSearchFrm::NameEditChange()
{
    // clear() in FormShow also emits textChanged; this check keeps the property page's search
    // button from being switched off by it.
    if (PC->currentIndex() == NamePage)
        DoSearchBtn->setEnabled(!NameEdit->text().isEmpty());
}

void TSearchFrm::PCActiveTabChange(int TabIndex)
{
    // The name page needs text and the property page needs a chosen level; the results page never
    // searches.
    if (TabIndex == NamePage)
        DoSearchBtn->setEnabled(!NameEdit->text().isEmpty());
    else if (TabIndex == PropertyPage)
        DoSearchBtn->setEnabled(AnyLevelChosen());
    else
        DoSearchBtn->setEnabled(false);
    ClearBtn->setVisible(TabIndex == PropertyPage);
}

void TSearchFrm::GroupListBoxClick()
{
    const QListWidgetItem *item = GroupListbox->currentItem();
    // There is no current group, or the current row is not selected: nothing to do.
    if (!item || !item->isSelected())
        return;
    // Refilling drops every chosen level, even when the same group is clicked again, so Search and
    // Clear go off.
    FillProps(ItemID(item));
    DoSearchBtn->setEnabled(false);
    ClearBtn->setEnabled(false);
}

void TSearchFrm::CycleLevel(int row)
{
    // currentRow() gives -1 when no row is current, and that case is ignored here.
    if (row < 0 || row >= m_props.size())
        return;
    TSearchProp &prop = m_props[row];
    prop.Level = prop.NextLevel();
    QListWidgetItem *item = SearchListbox->item(row);
    // The model and the displayed row are changed together, so the level text and the spoken text
    // always match m_props.
    item->setData(SearchPropDelegate::LevelTextRole, prop.LevelText());
    item->setData(Qt::AccessibleTextRole, accessibleRowText(prop));
    SearchListbox->viewport()->update();
    UpdateLevelButtons();
}

void TSearchFrm::UpdateLevelButtons()
{
    const bool any = AnyLevelChosen();
    DoSearchBtn->setEnabled(any);
    ClearBtn->setEnabled(any);
}

bool TSearchFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The press is not consumed, so the list still makes the row current. A double click gives a
    // press and then a double-click event, so it moves the level on twice.
    if (watched == SearchListbox->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // Any mouse button; a double click is two clicks.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = SearchListbox->indexAt(mouse->position().toPoint());
        if (index.isValid())
            CycleLevel(index.row());
    } else if (watched == SearchListbox && event->type() == QEvent::KeyPress) {
        // From the keyboard, Space changes the level of the current row.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Space is consumed so the list does not handle it as well; Space with a modifier passes
        // on.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            CycleLevel(SearchListbox->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSearchFrm::SpTBXSplitter1Moved()
{
    // The property rows are repainted whenever the splitter moves.
    SearchListbox->viewport()->update();
}

void TSearchFrm::ClearBtnClick()
{
    // Every row goes back to no level, so nothing is left to search or clear.
    for (int i = 0; i < m_props.size(); ++i) {
        m_props[i].Level = 0;
        QListWidgetItem *item = SearchListbox->item(i);
        item->setData(SearchPropDelegate::LevelTextRole, QString());
        item->setData(Qt::AccessibleTextRole, accessibleRowText(m_props[i]));
    }
    SearchListbox->viewport()->update();
    DoSearchBtn->setEnabled(false);
    ClearBtn->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Searching

void TSearchFrm::SearchByName(const QString &UpperText)
{
    // Takes the name already upper-cased by the caller, and searches Ctx.MaterialList.
    Ctx.SearchResults = MaterialSearch::byName(Ctx.MaterialList, UpperText);
    ShowResults();
}

void TSearchFrm::SearchByProperty()
{
    TPropValues wanted;
    for (const TSearchProp &row : std::as_const(m_props)) {
        if (row.Level != 0)
            wanted.append({row.PropID, row.Level, 0});
    }
    // Without any chosen level the previous results are left as they are.
    if (wanted.isEmpty())
        return;
    // Cleared first, so without a selected group the search finds nothing and the results page
    // shows a count of zero.
    Ctx.SearchResults.clear();
    if (const QListWidgetItem *group = GroupListbox->currentItem(); group && group->isSelected())
        Ctx.SearchResults = MaterialSearch::byProperty(Ctx.MaterialList, ItemID(group), wanted);
    ShowResults();
}

void TSearchFrm::ShowResults()
{
    std::vector<MaterialListView::Row> rows;
    rows.reserve(size_t(Ctx.SearchResults.size()));
    for (const TSearchResult &result : std::as_const(Ctx.SearchResults))
        rows.push_back({result.Name, result.Material});
    // Each found material becomes one row of the results list, in the order of Ctx.SearchResults.
    FoundListbox->setRows(std::move(rows));
}

void TSearchFrm::DoSearchBtnClick()
{
    const int page = PC->currentIndex();
    TSearchSummary asked;
    if (page == NamePage) {
        // The search gets the upper-case text, while the summary keeps the text as typed.
        SearchByName(MaterialSearch::upperCaseAscii(NameEdit->text()));
        // SearchKind tells ResearchBtnClick which page to go back to.
        SearchKind = 1;
        asked.Kind = 1;
        asked.NameText = NameEdit->text();
    } else if (page == PropertyPage && AnyLevelChosen()) {
        SearchByProperty();
        SearchKind = 2;
        asked.Kind = 2;
        if (const QListWidgetItem *group = GroupListbox->currentItem())
            asked.GroupText = group->text();
        for (const TSearchProp &row : std::as_const(m_props)) {
            if (row.Level != 0)
                asked.Properties.append({row.Name, row.LevelText()});
        }
    } else {
        // The results page, or the property page with no level, leaves the last search and
        // LastSearch as they were.
        return;
    }
    // SearchCommands reads this summary after the dialog closes.
    LastSearch = asked;

    const qsizetype found = Ctx.SearchResults.size();
    NFoundLabel->setText(MaterialSearch::resultLine(found));
    // A search that finds nothing still shows the results page with its count, but both result
    // buttons stay off.
    DoBrowseBtn->setEnabled(found > 0);
    DoEvalBtn->setEnabled(found > 0);
    // Shows the results page alone; "Search again" brings back the search pages.
    ShowPages(false, true, ResultsPage);
    DoSearchBtn->setEnabled(false);
}

void TSearchFrm::DoBrowseBtnClick()
{
    // SearchCommands answers mrYes with the browse view.
    done(mrYes);
}

void TSearchFrm::DoEvalBtnClick()
{
    // SearchCommands answers mrOk with the evaluation view and the summary.
    done(mrOk);
}

void TSearchFrm::ResearchBtnClick()
{
    int active = PC->currentIndex();
    // SearchKind 1 or 2 returns to the page of the last search; any other value keeps the current
    // page. The results page stays visible beside it.
    if (SearchKind == 1)
        active = NamePage;
    else if (SearchKind == 2)
        active = PropertyPage;
    ShowPages(true, true, active);
}

void TSearchFrm::CancelBtnClick()
{
    done(mrCancel);
}

void TSearchFrm::reject()
{
    // Escape and the title bar's close button end the dialog with the same code as Cancel.
    done(mrCancel);
}

void TSearchFrm::HelpBtnClick()
{
    // Nothing is shown when no help router is installed; the results page has a help context of
    // its own.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(PC->currentIndex() == ResultsPage ? ViewerHelp::SearchResults : ViewerHelp::Search, this);
}
