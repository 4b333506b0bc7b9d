/*
 * Runs the five-page wizard that creates one or more sizes: groups, name, cost type, maximum
 * sizes, then a summary page that also lists the sizes made so far. Create stores the entries as a
 * new TMatSize with the next ID and adds a row for it. Another size goes back to page 0 with
 * cleared entries, keeping the ticked groups. Update rewrites the selected listed size from the
 * current entries. The cost choice "each" skips the maximum-size page in both directions.
 * m_newSizes and the rows of NewSizeListbox are kept index for index. TakeNewSizes moves the sizes
 * out, and Cancel discards them.
 */
#include "newsizefrm.h"

#include "dialogparts.h"
#include "editorhelp.h"
#include "groupchecklist.h"
#include "helprouter.h"
#include "maxsizekeyfilter.h"
#include "prompter.h"
#include "records.h"
#include "sizeentries.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

using DialogParts::label;

TNewSizeFrm::TNewSizeFrm(const TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("NewSizeFrm"));
    setWindowTitle(QStringLiteral("Create a new size"));

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of the page() calls below fixes the page numbers that CostPage, LastPage and the
    // Next/Back jumps rely on.
    const auto page = [this](const QString &name) { return DialogParts::addPage(PageControl, name); };

    // Page 0: groups.
    QVBoxLayout *groups = page(QStringLiteral("GroupSheet"));
    QLabel *chooseLabel = label(QStringLiteral("Choose the group (or groups)  that you would\n"
                                               "like to add the new size (or sizes) to."),
                                this);
    GroupListbox = new QListWidget(this);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    GroupListbox->setAccessibleName(QStringLiteral("Groups"));
    chooseLabel->setBuddy(GroupListbox);
    SizeIDLabel = label(QString(), this, QStringLiteral("SizeIDLabel"));
    groups->addWidget(chooseLabel);
    groups->addWidget(GroupListbox);
    groups->addWidget(label(QStringLiteral("[Select groups by clicking the small box to the\n"
                                           "  left of the name so that a tick mark appears.]"),
                            this));
    groups->addWidget(SizeIDLabel);

    // Page 1: name.
    QVBoxLayout *name = page(QStringLiteral("NameSheet"));
    QLabel *nameLabel = label(QStringLiteral("Enter a name for the new size."), this);
    NameEdit = DialogParts::entry(QStringLiteral("NameEdit"), nameLabel, this);
    name->addWidget(nameLabel);
    name->addWidget(NameEdit);
    name->addWidget(label(QStringLiteral("[This entry will be shown as a description of the size\n"
                                         "  e.g.  10 mm tube ]"),
                          this));
    name->addStretch();

    // Page 2: cost.
    QVBoxLayout *cost = page(QStringLiteral("CostSheet"));
    cost->addWidget(label(QStringLiteral("Select how the unit cost will be specified."), this));
    CostButtons = new QButtonGroup(this);
    CostRG = DialogParts::radioGroup(QStringLiteral(" Cost "), QStringLiteral("CostRG"),
                                     {QStringLiteral("by volume"), QStringLiteral("per metre"),
                                      QStringLiteral("per square metre"), QStringLiteral("each")},
                                     CostButtons, this);
    cost->addWidget(CostRG);
    cost->addStretch();

    // Page 3: maximum sizes.
    QVBoxLayout *maxima = page(QStringLiteral("MaxSizeSheet"));
    maxima->addWidget(label(QStringLiteral("Enter values for maximum sizes."), this));
    maxima->addWidget(label(QStringLiteral("[ You can leave this blank if you wish ]"), this));
    auto *grid = new QGridLayout;
    MaxLengthLabel = label(QStringLiteral("Maximum available length (m)"), this, QStringLiteral("MaxLengthLabel"));
    MaxLengthEdit = DialogParts::entry(QStringLiteral("MaxLengthEdit"), MaxLengthLabel, this);
    MaxWidthLabel = label(QStringLiteral("Maximum available width (m)"), this, QStringLiteral("MaxWidthLabel"));
    MaxWidthEdit = DialogParts::entry(QStringLiteral("MaxWidthEdit"), MaxWidthLabel, this);
    DialogParts::addFieldRows(grid, {{MaxLengthLabel, MaxLengthEdit}, {MaxWidthLabel, MaxWidthEdit}});
    maxima->addLayout(grid);
    maxima->addStretch();
    // Only typed characters are filtered. Pasted text still reaches the entries and is judged by
    // MaxSizesValid.
    MaxSizeKeyFilter::install(MaxLengthEdit);
    MaxSizeKeyFilter::install(MaxWidthEdit);

    // Page 4: summary.
    QVBoxLayout *summary = page(QStringLiteral("SummarySheet"));
    summary->addWidget(label(QStringLiteral("The details of the new size are shown below."), this));
    summary->addWidget(label(QStringLiteral("If the information is correct, click the\n"
                                            "create button to create the new size."),
                             this));
    auto *row = new QHBoxLayout;
    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    QLabel *groupsLabel = label(QStringLiteral("Groups"), box);
    GroupNameEdit = DialogParts::entry(QStringLiteral("GroupNameEdit"), groupsLabel, box);
    // Read only: the joined group names can be scrolled and selected but not edited here; groups
    // change on page 0.
    GroupNameEdit->setReadOnly(true);
    SizeNameLabel = label(QString(), box, QStringLiteral("SizeNameLabel"));
    CostLabel = label(QString(), box, QStringLiteral("CostLabel"));
    MaxSizeLabel = label(QString(), box, QStringLiteral("MaxSizeLabel"));
    boxLayout->addWidget(groupsLabel);
    boxLayout->addWidget(GroupNameEdit);
    for (QLabel *l : {SizeNameLabel, CostLabel, MaxSizeLabel}) {
        l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        boxLayout->addWidget(l);
    }
    CreateBtn = DialogParts::button(QStringLiteral("Create size"), QStringLiteral("CreateBtn"), this);
    UpdateBtn = DialogParts::button(QStringLiteral("Update size"), QStringLiteral("UpdateBtn"), this);
    RepeatBtn = DialogParts::button(QStringLiteral("Another size"), QStringLiteral("RepeatBtn"), this);
    // All three start disabled. NextBtnClick enables Create on reaching the summary, and
    // CreateBtnClick enables Another size.
    CreateBtn->setEnabled(false);
    UpdateBtn->setEnabled(false);
    RepeatBtn->setEnabled(false);
    auto *sizeButtons = new QHBoxLayout;
    sizeButtons->addWidget(CreateBtn);
    sizeButtons->addWidget(UpdateBtn);
    sizeButtons->addWidget(RepeatBtn);
    boxLayout->addLayout(sizeButtons);
    row->addWidget(box);
    auto *listColumn = new QVBoxLayout;
    QLabel *newSizesLabel = label(QStringLiteral("New sizes"), this);
    NewSizeListbox = new QListWidget(this);
    NewSizeListbox->setObjectName(QStringLiteral("NewSizeListbox"));
    NewSizeListbox->setAccessibleName(QStringLiteral("New sizes"));
    newSizesLabel->setBuddy(NewSizeListbox);
    // The dialog watches the list's key presses so that Delete can remove the current new size
    // (see eventFilter).
    NewSizeListbox->installEventFilter(this);
    listColumn->addWidget(newSizesLabel);
    listColumn->addWidget(NewSizeListbox);
    row->addLayout(listColumn);
    summary->addLayout(row);

    DialogParts::finishLastWizardFrame(this, PageControl, NextBtn, BackBtn, CancelBtn, FinishBtn, HelpBtn);

    connect(GroupListbox, &QListWidget::itemChanged, this, &TNewSizeFrm::GroupListboxClickCheck);
    connect(NameEdit, &QLineEdit::textChanged, this, &TNewSizeFrm::NameEditChange);
    connect(NameEdit, &QLineEdit::returnPressed, this, &TNewSizeFrm::NameEditKeyPress);
    connect(CostButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            CostRGClick();
    });
    // Width and length share one handler that checks both, so Next reflects the pair rather than
    // the entry last edited.
    connect(MaxWidthEdit, &QLineEdit::textChanged, this, &TNewSizeFrm::MaxWidthEditChange);
    connect(MaxLengthEdit, &QLineEdit::textChanged, this, &TNewSizeFrm::MaxWidthEditChange);
    // currentRowChanged also follows arrow keys. Row changes made in code happen under a
    // QSignalBlocker, so they do not call NewSizeListboxClick.
    connect(NewSizeListbox, &QListWidget::currentRowChanged, this, &TNewSizeFrm::NewSizeListboxClick);
    connect(NextBtn, &QPushButton::clicked, this, &TNewSizeFrm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewSizeFrm::BackBtnClick);
    connect(CreateBtn, &QPushButton::clicked, this, &TNewSizeFrm::CreateBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TNewSizeFrm::UpdateBtnClick);
    connect(RepeatBtn, &QPushButton::clicked, this, &TNewSizeFrm::RepeatBtnClick);
    connect(FinishBtn, &QPushButton::clicked, this, &TNewSizeFrm::FinishBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewSizeFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewSizeFrm::HelpBtnClick);

    // FormCreate
    PageControl->setCurrentIndex(0);
    GroupCheckList::fill(GroupListbox, Config);
    // NextNewSizeID counts up with each size created, so sizes made in one run get consecutive
    // IDs; a deleted size's ID is not reused.
    NextNewSizeID = Config.NextSizeID();
    showIDLabel();
    HelpRouter::setHelpContext(this, EditorHelp::NewSize);
}

TNewSizeFrm::~TNewSizeFrm() = default;

void TNewSizeFrm::showIDLabel()
{
    SizeIDLabel->setText(QStringLiteral("New size ID: ") + QString::number(NextNewSizeID));
}

int TNewSizeFrm::PageIndex() const
{
    return PageControl->currentIndex();
}

int TNewSizeFrm::CostItem() const
{
    return CostButtons->checkedId();
}

bool TNewSizeFrm::AnyGroupTicked() const
{
    return GroupCheckList::anyTicked(GroupListbox);
}

bool TNewSizeFrm::MaxSizesValid() const
{
    // isHidden(): hidden by the cost choice (the page itself may not be on show).
    if (!MaxWidthEdit->isHidden() && !SizeEntries::isReadable(MaxWidthEdit->text()))
        return false;
    if (!MaxLengthEdit->isHidden() && !SizeEntries::isReadable(MaxLengthEdit->text()))
        return false;
    return true;
}

TSizeInfo TNewSizeFrm::GetSizeInfo() const
{
    // The maxima come from the entry texts as they stand. CostRGClick clears both on every cost
    // change, so a hidden entry holds no leftover text.
    return SizeEntries::wizardSizeInfo(CostItem(), MaxWidthEdit->text(), MaxLengthEdit->text());
}

void TNewSizeFrm::ShowSummary()
{
    const QStringList names = GroupCheckList::tickedNames(GroupListbox);
    // Names are joined with ", " and closed with a full stop, e.g. "Pipes, Tanks.". No ticked
    // group gives an empty line. Cursor 0 shows the start of a long list.
    GroupNameEdit->setText(names.isEmpty() ? QString() : names.join(QStringLiteral(", ")) + QStringLiteral("."));
    GroupNameEdit->setCursorPosition(0);
    SizeNameLabel->setText(QStringLiteral("Name: ") + NameEdit->text());
    // When entrySummary gives nullopt, showCostTexts leaves the cost and maximum labels as they
    // were.
    showCostTexts(SizeEntries::entrySummary(CostItem(), MaxWidthEdit->text(), MaxLengthEdit->text()));
}

void TNewSizeFrm::showCostTexts(const std::optional<SizeEntries::Summary> &summary)
{
    // Without a summary nothing changes, so the labels still show the size shown before.
    if (!summary)
        return;
    CostLabel->setText(summary->costText);
    // The maximum-size label is hidden whenever the summary says the maxima are not shown, and its
    // text is set only when shown.
    MaxSizeLabel->setVisible(summary->maxSizeShown);
    if (summary->maxSizeShown)
        MaxSizeLabel->setText(summary->maxSizeText);
}

void TNewSizeFrm::AddNewSize()
{
    // The size takes the current ID and the entries. NextNewSizeID is increased only afterwards,
    // so the ID label refreshed by Another size shows the next free ID.
    auto size = std::make_unique<TMatSize>();
    size->Name = NameEdit->text();
    size->ID = NextNewSizeID;
    const TSizeInfo info = GetSizeInfo();
    size->CostType = info.CostType;
    size->MaxWidth = info.MaxWidth;
    size->MaxLength = info.MaxLength;
    // Signals are blocked, so adding and selecting the row does not run NewSizeListboxClick. Row
    // and vector grow together, keeping row i on m_newSizes[i].
    const QSignalBlocker blocker(NewSizeListbox);
    NewSizeListbox->addItem(size->Name);
    m_newSizes.push_back(std::move(size));
    // The new row becomes current and selected, which lets NextBtnClick enable Update for it
    // later.
    NewSizeListbox->setCurrentRow(NewSizeListbox->count() - 1);
    ++NextNewSizeID;
}

void TNewSizeFrm::UpdateNewSize()
{
    const int row = NewSizeListbox->currentRow();
    // Update needs a current row that is also selected. After a delete the row is -1 with nothing
    // selected, so nothing changes until the user picks a row.
    if (row < 0 || row >= NewSizeCount() || !NewSizeListbox->item(row)->isSelected())
        return;
    // Cost type and maxima are read again from the entries, so the listed size takes everything
    // the pages now hold, not only the name.
    TMatSize &size = *m_newSizes[size_t(row)];
    size.Name = NameEdit->text();
    const TSizeInfo info = GetSizeInfo();
    size.CostType = info.CostType;
    size.MaxWidth = info.MaxWidth;
    size.MaxLength = info.MaxLength;
    // The row text follows the new name; the size's ID stays as it was.
    NewSizeListbox->item(row)->setText(size.Name);
}

void TNewSizeFrm::ShowNewSize(int Index)
{
    // An index out of range, e.g. -1 when no row is current, leaves the summary labels unchanged.
    if (Index < 0 || Index >= NewSizeCount())
        return;
    const TMatSize &size = *m_newSizes[size_t(Index)];
    SizeNameLabel->setText(QStringLiteral("Name: ") + size.Name);
    showCostTexts(SizeEntries::sizeSummary(size));
}

void TNewSizeFrm::ClearNewSizes()
{
    // List and vector are emptied together under the blocker, so no row change reaches
    // NewSizeListboxClick.
    const QSignalBlocker blocker(NewSizeListbox);
    NewSizeListbox->clear();
    m_newSizes.clear();
}

const TMatSize *TNewSizeFrm::NewSize(int Index) const
{
    // Gives nullptr for any index outside 0..NewSizeCount()-1; the size stays owned by the dialog.
    return Index >= 0 && Index < NewSizeCount() ? m_newSizes[size_t(Index)].get() : nullptr;
}

std::vector<std::unique_ptr<TMatSize>> TNewSizeFrm::TakeNewSizes()
{
    // clear() puts the moved-from vector into a known empty state, and the rows are removed to
    // match, so the dialog holds no sizes afterwards.
    std::vector<std::unique_ptr<TMatSize>> sizes = std::move(m_newSizes);
    m_newSizes.clear();
    const QSignalBlocker blocker(NewSizeListbox);
    NewSizeListbox->clear();
    return sizes;
}

TIntegerArray TNewSizeFrm::TickedGroupIDs() const
{
    return GroupCheckList::tickedIDs(GroupListbox);
}

void TNewSizeFrm::GroupListboxClickCheck()
{
    NextBtn->setEnabled(AnyGroupTicked());
}

void TNewSizeFrm::NameEditChange()
{
    NextBtn->setEnabled(!NameEdit->text().isEmpty());
}

void TNewSizeFrm::NameEditKeyPress()
{
    if (!NameEdit->text().isEmpty())
        NextBtnClick();
}

void TNewSizeFrm::CostRGClick()
{
    // Any choice completes the cost page. Both maxima are cleared so a value typed under one cost
    // type is not carried into another. When visibilityOfItem gives nullopt, the entries keep
    // their current visibility.
    NextBtn->setEnabled(true);
    MaxWidthEdit->clear();
    MaxLengthEdit->clear();
    if (const auto shown = SizeEntries::visibilityOfItem(CostItem())) {
        MaxWidthEdit->setVisible(shown->width);
        MaxWidthLabel->setVisible(shown->width);
        MaxLengthEdit->setVisible(shown->length);
        MaxLengthLabel->setVisible(shown->length);
    }
}

void TNewSizeFrm::MaxWidthEditChange()
{
    // Both entries count: a bad width followed by a good length must not enable Next.
    NextBtn->setEnabled(MaxSizesValid());
}

void TNewSizeFrm::NextBtnClick()
{
    BackBtn->setEnabled(true);
    // On the cost page with "each" chosen, the target jumps to LastPage and skips the maximum-size
    // page.
    int target = PageIndex() + 1;
    if (PageIndex() == CostPage && CostItem() == SizeEntries::Each)
        target = LastPage;
    if (target <= LastPage)
        PageControl->setCurrentIndex(target);
    switch (target) {
    case 1:
        NextBtn->setEnabled(!NameEdit->text().isEmpty());
        NameEdit->setFocus();
        break;
    case 2:
        NextBtn->setEnabled(CostItem() >= 0);
        break;
    case 3:
        NextBtn->setEnabled(MaxSizesValid());
        // Focus moves only to a shown entry; when the cost type hides length, focus stays where it
        // was.
        if (!MaxLengthEdit->isHidden())
            MaxLengthEdit->setFocus();
        break;
    case 4:
        NextBtn->setEnabled(false);
        ShowSummary();
        break;
    default:
        break;
    }
    // Create is enabled only on arrival at the summary, and CreateBtnClick turns it off again.
    // Finish needs at least one created size, and Update needs a selected listed size.
    CreateBtn->setEnabled(target == LastPage);
    FinishBtn->setEnabled(NewSizeListbox->count() > 0);
    UpdateBtn->setEnabled(!NewSizeListbox->selectedItems().isEmpty());
}

void TNewSizeFrm::BackBtnClick()
{
    int target = PageIndex() - 1;
    // Back mirrors the skip: from the summary with "each" chosen, it returns straight to the cost
    // page.
    if (PageIndex() == LastPage && CostItem() == SizeEntries::Each)
        target = CostPage;
    if (target >= 0)
        PageControl->setCurrentIndex(target);
    NextBtn->setEnabled(target < LastPage);
    BackBtn->setEnabled(target > 0);
    // Leaving the summary disables Create, so a size is only created from a summary that
    // NextBtnClick has just filled.
    CreateBtn->setEnabled(false);
}

void TNewSizeFrm::CreateBtnClick()
{
    // Only the name is checked for storability; a refusal leaves the list and entries unchanged.
    if (DialogParts::refuseUnstorable(this, {NameEdit->text()}))
        return;
    AddNewSize();
    CreateBtn->setEnabled(false);
    FinishBtn->setEnabled(NewSizeListbox->count() > 0);
    // Create goes off so the same entries are not added twice, and Another size becomes available
    // to start the next one.
    RepeatBtn->setEnabled(true);
}

void TNewSizeFrm::UpdateBtnClick()
{
    if (DialogParts::refuseUnstorable(this, {NameEdit->text()}))
        return;
    UpdateNewSize();
}

void TNewSizeFrm::RepeatBtnClick()
{
    CreateBtn->setEnabled(false);
    RepeatBtn->setEnabled(false);
    PageControl->setCurrentIndex(0);
    BackBtn->setEnabled(false);
    NameEdit->clear();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is switched
    // off around the uncheck. Afterwards no cost is chosen and CostItem() gives -1.
    CostButtons->setExclusive(false);
    if (QAbstractButton *checked = CostButtons->checkedButton())
        checked->setChecked(false);
    CostButtons->setExclusive(true);
    // The entries are cleared, but the visibility set by the last cost choice stays until a new
    // choice is made.
    MaxWidthEdit->clear();
    MaxLengthEdit->clear();
    // Next is enabled because the ticked groups are kept from the previous size, so page 0 is
    // already complete.
    NextBtn->setEnabled(true);
    // The label now shows the ID the next Create will use, already increased by AddNewSize.
    showIDLabel();
    GroupListbox->setFocus();
}

void TNewSizeFrm::NewSizeListboxClick()
{
    ShowNewSize(NewSizeListbox->currentRow());
}

void TNewSizeFrm::NewSizeListboxKeyDown()
{
    // Deletion needs a current, selected row and the user's confirmation. The row and its
    // m_newSizes entry are removed at the same index, so the two stay aligned.
    const int row = NewSizeListbox->currentRow();
    if (row < 0 || row >= NewSizeCount() || !NewSizeListbox->item(row)->isSelected())
        return;
    if (!Prompter::confirm(this, QStringLiteral("Delete new size?")))
        return;
    const QSignalBlocker blocker(NewSizeListbox);
    delete NewSizeListbox->takeItem(row);
    m_newSizes.erase(m_newSizes.begin() + row);
    // Afterwards no row is current or selected, so UpdateNewSize does nothing until a row is
    // picked. With signals blocked, the summary keeps its text.
    NewSizeListbox->setCurrentRow(-1);
    NewSizeListbox->clearSelection();
    FinishBtn->setEnabled(NewSizeListbox->count() > 0);
}

bool TNewSizeFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on the list is consumed here whether or not a size is removed; other keys and other
    // objects go on to QDialog.
    if (watched == NewSizeListbox && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        NewSizeListboxKeyDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TNewSizeFrm::FinishBtnClick()
{
    // Finish keeps the created sizes in the dialog, where TakeNewSizes can move them out.
    accept();
}

void TNewSizeFrm::CancelBtnClick()
{
    // The created sizes are dropped before rejecting, so TakeNewSizes afterwards gives an empty
    // vector.
    ClearNewSizes();
    reject();
}

void TNewSizeFrm::HelpBtnClick()
{
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::NewSize, this);
}
