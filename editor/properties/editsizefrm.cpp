/*
 * Edits the sizes of a working copy of the configuration one at a time, in a list of size names
 * (with their IDs) beside a name tab and a tab of maximum width and length. The constructor copies
 * the configuration into WorkConfig, and the first show picks row 0. Moving to another row stores
 * the size left (LastIndex) if its entries changed. Apply stores and redisplays the current row,
 * and Save changes stores it and copies WorkConfig back before accepting. Each shown size keeps
 * the info and texts it was shown with, so a size whose entries were not touched is not rewritten.
 */
#include "editsizefrm.h"

#include "dialogparts.h"
#include "editorhelp.h"
#include "helprouter.h"
#include "maxsizekeyfilter.h"
#include "prompter.h"
#include "sizeentries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using DialogParts::label;

TEditSizeFrm::TEditSizeFrm(TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner), m_config(Config)
{
    setObjectName(QStringLiteral("EditSizeFrm"));
    setWindowTitle(QStringLiteral("Edit sizes"));

    Listbox = new QListWidget(this);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    Listbox->setAccessibleName(QStringLiteral("Sizes"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto *nameTab = new QWidget(PageControl);
    nameTab->setObjectName(QStringLiteral("NameSheet"));
    auto *nameLayout = new QVBoxLayout(nameTab);
    for (const char *line : {"1. Select the size you want to edit.", "2. Make the changes you want.",
                             "3. Click the Apply button", "4. Repeat for any other sizes.",
                             "5. Click \"Save changes\" to make the changes permanent."})
        nameLayout->addWidget(label(QString::fromLatin1(line), nameTab));
    QLabel *nameLabel = label(QStringLiteral("Size name"), nameTab);
    NameEdit = DialogParts::entry(QStringLiteral("NameEdit"), nameLabel, nameTab);
    // Both labels start blank; ShowSize fills them for the size shown.
    SizeIDLabel = label(QString(), nameTab, QStringLiteral("SizeIDLabel"));
    CTLabel = label(QString(), nameTab, QStringLiteral("CTLabel"));
    nameLayout->addWidget(nameLabel);
    nameLayout->addWidget(NameEdit);
    nameLayout->addWidget(SizeIDLabel);
    nameLayout->addWidget(CTLabel);
    nameLayout->addStretch();
    PageControl->addTab(nameTab, QStringLiteral("Size name"));

    auto *maxTab = new QWidget(PageControl);
    maxTab->setObjectName(QStringLiteral("MaxSizeSheet"));
    auto *grid = new QGridLayout(maxTab);
    MaxLengthLabel = label(QStringLiteral("Maximum available length (m)"), maxTab, QStringLiteral("MaxLengthLabel"));
    MaxLengthEdit = DialogParts::entry(QStringLiteral("MaxLengthEdit"), MaxLengthLabel, maxTab);
    MaxWidthLabel = label(QStringLiteral("Maximum available width (m)"), maxTab, QStringLiteral("MaxWidthLabel"));
    MaxWidthEdit = DialogParts::entry(QStringLiteral("MaxWidthEdit"), MaxWidthLabel, maxTab);
    grid->addWidget(MaxLengthLabel, 0, 0);
    grid->addWidget(MaxLengthEdit, 0, 1);
    grid->addWidget(MaxWidthLabel, 1, 0);
    grid->addWidget(MaxWidthEdit, 1, 1);
    grid->setRowStretch(2, 1);
    MaxSizeKeyFilter::install(MaxLengthEdit);
    MaxSizeKeyFilter::install(MaxWidthEdit);
    PageControl->addTab(maxTab, QStringLiteral("Maximum sizes"));

    CancelBtn = DialogParts::button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), this);
    ApplyBtn = DialogParts::button(QStringLiteral("Apply"), QStringLiteral("ApplyBtn"), this);
    CloseBtn = DialogParts::button(QStringLiteral("Save changes"), QStringLiteral("CloseBtn"), this);
    HelpBtn = DialogParts::button(QStringLiteral("Help"), QStringLiteral("HelpBtn"), this);
    // Apply and Save changes stay disabled until ListBoxClick shows a size.
    ApplyBtn->setEnabled(false);
    CloseBtn->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(CancelBtn);

    auto *top = new QHBoxLayout;
    top->addWidget(Listbox);
    top->addWidget(PageControl, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its contents' size, so it cannot be resized and it changes
    // size when ShowMaxFields hides or shows fields.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // currentRowChanged also fires on keyboard moves, so each arrow key stores the size left and
    // shows the next.
    connect(Listbox, &QListWidget::currentRowChanged, this, &TEditSizeFrm::ListBoxClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TEditSizeFrm::ApplyBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TEditSizeFrm::CloseBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TEditSizeFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditSizeFrm::HelpBtnClick);

    // FormCreate
    WorkConfig = std::make_unique<TConfiguration>();
    WorkConfig->Assign(Config);
    FillList();
    PageControl->setCurrentIndex(0);
    SizeIDLabel->clear();
    LastIndex = -1;
    HelpRouter::setHelpContext(this, EditorHelp::EditSizes);
}

TEditSizeFrm::~TEditSizeFrm() = default;

void TEditSizeFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; showing the dialog again later keeps the current pick.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TEditSizeFrm::FormShow()
{
    // With no sizes nothing is shown, and Apply and Save changes stay disabled.
    if (Listbox->count() == 0)
        return;
    {
        const QSignalBlocker blocker(Listbox);
        // Row 0 is set with signals blocked and ListBoxClick is called directly, so the first size
        // is shown once while LastIndex is still -1 and nothing is stored.
        Listbox->setCurrentRow(0);
    }
    ListBoxClick();
}

void TEditSizeFrm::FillList()
{
    const QSignalBlocker blocker(Listbox);
    Listbox->clear();
    for (int i = 0; i < WorkConfig->SizeCount(); ++i) {
        auto *item = new QListWidgetItem(WorkConfig->SizeName(i));
        item->setData(Qt::UserRole, WorkConfig->SizeID(i));
        Listbox->addItem(item);
    }
}

void TEditSizeFrm::ShowSize(int Index)
{
    // Bounds are checked against both the list and WorkConfig, because the ID and name come from
    // the list row and the rest from WorkConfig.
    if (Index < 0 || Index >= Listbox->count() || Index >= WorkConfig->SizeCount())
        return;
    const QListWidgetItem *item = Listbox->item(Index);
    SizeIDLabel->setText(QStringLiteral("Size ID: ") + QString::number(item->data(Qt::UserRole).toInt()));
    NameEdit->setText(item->text());
    const TSizeInfo info = WorkConfig->GetSizeInfo(Index);
    CurCostType = info.CostType;
    // The cost type decides which maximum fields ShowMaxFields shows, so it is set first.
    CTLabel->setText(SizeEntries::costTypeText(CurCostType));
    ShowMaxFields();
    MaxWidthEdit->setText(SizeEntries::maximumText(info.MaxWidth));
    MaxLengthEdit->setText(SizeEntries::maximumText(info.MaxLength));
    // The info and texts as shown are kept: entriesUntouched compares against the texts, and
    // ReadSizeEntries builds on the info.
    m_shownInfo = info;
    m_shownName = NameEdit->text();
    m_shownWidth = MaxWidthEdit->text();
    m_shownLength = MaxLengthEdit->text();
}

void TEditSizeFrm::ShowMaxFields()
{
    const SizeEntries::Visibility shown = SizeEntries::visibilityOfCostType(CurCostType);
    if (!shown.width)
        MaxWidthEdit->clear();
    if (!shown.length)
        MaxLengthEdit->clear();
    MaxWidthEdit->setVisible(shown.width);
    MaxWidthLabel->setVisible(shown.width);
    MaxLengthEdit->setVisible(shown.length);
    MaxLengthLabel->setVisible(shown.length);
}

std::optional<TSizeInfo> TEditSizeFrm::ReadSizeEntries() const
{
    // editedSizeInfo is given the shown info and texts as well as the current ones; an empty
    // result means the maximum entries could not be read, which CheckEntries reports.
    return SizeEntries::editedSizeInfo(CurCostType, MaxWidthEdit->text(), MaxLengthEdit->text(),
                                       m_shownInfo, m_shownWidth, m_shownLength);
}

bool TEditSizeFrm::StoreSize(int Index)
{
    // Out of range, including -1 for no current row, counts as success with nothing stored, so
    // callers carry on.
    if (Index < 0 || Index >= WorkConfig->SizeCount())
        return true;
    if (entriesUntouched())
        return true; // stored as it was, to the millimetre
    // A failed check has already told the user why; the caller keeps the size on show.
    if (!CheckEntries())
        return false;
    // ReadSizeEntries holds a value here, because CheckEntries returned false when it was empty.
    WorkConfig->SetSizeInfo(Index, *ReadSizeEntries());
    WorkConfig->SetSizeName(Index, NameEdit->text());
    return true;
}

bool TEditSizeFrm::entriesUntouched() const
{
    return NameEdit->text() == m_shownName && MaxWidthEdit->text() == m_shownWidth
           && MaxLengthEdit->text() == m_shownLength;
}

bool TEditSizeFrm::CheckEntries()
{
    // Untouched entries pass without checks, so a stored name or maximum is never refused just for
    // being left as it was.
    if (entriesUntouched())
        return true;
    // Only the name is checked for characters that cannot be stored; the maximum fields are
    // checked as numbers next.
    if (DialogParts::refuseUnstorable(this, {NameEdit->text()}))
        return false;
    if (!ReadSizeEntries()) {
        Prompter::information(this, QStringLiteral("The maximum sizes must be numbers of metres, for example 2.4."));
        return false;
    }
    return true;
}

void TEditSizeFrm::ListBoxClick()
{
    const int i = Listbox->currentRow();
    // With no row, or the row already shown, nothing is stored or shown again.
    if (i < 0 || i == LastIndex) // the size shown keeps what was typed
        return;
    if (LastIndex != -1) {
        if (!StoreSize(LastIndex)) { // said why; the size stays on show
            const QSignalBlocker blocker(Listbox);
            Listbox->setCurrentRow(LastIndex);
            return;
        }
        // Only the text of the row left is renamed; FillList would rebuild the list and clear the
        // selection.
        if (QListWidgetItem *left = Listbox->item(LastIndex))
            left->setText(NameEdit->text());
    }
    ShowSize(i);
    ApplyBtn->setEnabled(true);
    CloseBtn->setEnabled(true);
    LastIndex = i;
}

void TEditSizeFrm::ApplyBtnClick()
{
    // On a failed store the message has been shown and the entries stay; otherwise the list is
    // rebuilt, the same row reselected silently and shown again, which also resets the shown texts
    // to the stored values.
    const int i = Listbox->currentRow();
    if (!StoreSize(i))
        return;
    FillList();
    {
        const QSignalBlocker blocker(Listbox);
        Listbox->setCurrentRow(i);
    }
    ShowSize(i);
    CloseBtn->setEnabled(true);
}

void TEditSizeFrm::CloseBtnClick()
{
    // Entries are checked before the question, so the user is not asked and then refused;
    // StoreSize checks them again afterwards.
    if (Listbox->currentRow() >= 0 && !CheckEntries())
        return;
    if (!Prompter::confirm(this, QStringLiteral("Any size changes you have made will be applied\r"
                                                "to all materials that use those sizes.\r\r"
                                                "Do you want to do this?")))
        return;
    // A failed store leaves the dialog open with nothing copied back.
    if (!StoreSize(Listbox->currentRow()))
        return;
    // Assign copies the working copy into the configuration the dialog was opened on.
    m_config.Assign(*WorkConfig);
    accept();
}

void TEditSizeFrm::CancelBtnClick()
{
    reject();
}

void TEditSizeFrm::HelpBtnClick()
{
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::EditSizes, this);
}
