/*
 * Edits the properties of a working copy of the configuration one at a time, in a list of names
 * (with their IDs) beside a name tab and a values tab. The constructor copies the configuration
 * into WorkConfig. Picking another row stores the entries of the property left (LastIndex) before
 * showing the new one. Apply stores and redisplays the current row, and Save changes stores it and
 * copies WorkConfig back before accepting. Cancel rejects and leaves the configuration untouched,
 * since only WorkConfig was changed. All showing and storing goes by list position.
 */
#include "editpropfrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "helprouter.h"
#include "listpick.h"
#include "prompter.h"
#include "propertyvalues.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using DialogParts::label;

TEditPropFrm::TEditPropFrm(TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner), m_config(Config)
{
    setObjectName(QStringLiteral("EditPropFrm"));
    setWindowTitle(QStringLiteral("Edit property"));

    Listbox = new QListWidget(this);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    Listbox->setAccessibleName(QStringLiteral("Properties"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto *nameTab = new QWidget(PageControl);
    nameTab->setObjectName(QStringLiteral("NameSheet"));
    auto *nameLayout = new QVBoxLayout(nameTab);
    // The literals are plain ASCII, so fromLatin1 converts them exactly.
    for (const char *line : {"1. Select the property you want to edit.", "2. Make the changes you want.",
                             "3. Click the Apply button", "4. Repeat for any other properties.",
                             "5. Click \"Save changes\" to make the changes permanent."})
        nameLayout->addWidget(label(QString::fromLatin1(line), nameTab));
    QLabel *nameLabel = label(QStringLiteral("Property name"), nameTab);
    NameEdit = DialogParts::entry(QStringLiteral("NameEdit"), nameLabel, nameTab);
    PropIDLabel = label(QStringLiteral("Property ID"), nameTab, QStringLiteral("PropIDLabel"));
    nameLayout->addWidget(nameLabel);
    nameLayout->addWidget(NameEdit);
    nameLayout->addWidget(PropIDLabel);
    nameLayout->addStretch();
    PageControl->addTab(nameTab, QStringLiteral("Property name"));

    auto *valueTab = new QWidget(PageControl);
    valueTab->setObjectName(QStringLiteral("ValueSheet"));
    auto *valueLayout = new QVBoxLayout(valueTab);
    PropButtons = new QButtonGroup(this);
    // Item order sets the button IDs, which must agree with PropertyValues::TwoValued and
    // ThreeValued as compared in ShowProperty, StoreProperty and PropRGClick.
    PropRG = DialogParts::radioGroup(QStringLiteral(" Property type "), QStringLiteral("PropRG"),
                                     {QStringLiteral("2 valued"), QStringLiteral("3 valued")},
                                     PropButtons, valueTab);
    valueLayout->addWidget(PropRG);
    auto *grid = new QGridLayout;
    QLabel *hiLabel = label(QStringLiteral("High value"), valueTab);
    HiValEdit = DialogParts::entry(QStringLiteral("HiValEdit"), hiLabel, valueTab);
    QLabel *lowLabel = label(QStringLiteral("Low value"), valueTab);
    LowValEdit = DialogParts::entry(QStringLiteral("LowValEdit"), lowLabel, valueTab);
    IntValLabel = label(QStringLiteral("Intermediate value"), valueTab, QStringLiteral("IntValLabel"));
    IntValEdit = DialogParts::entry(QStringLiteral("IntValEdit"), IntValLabel, valueTab);
    DialogParts::addFieldRows(grid, {{hiLabel, HiValEdit}, {lowLabel, LowValEdit}, {IntValLabel, IntValEdit}});
    valueLayout->addLayout(grid);
    valueLayout->addStretch();
    PageControl->addTab(valueTab, QStringLiteral("Property values"));

    DialogParts::listEditorFrame(this, Listbox, PageControl, CancelBtn, ApplyBtn, CloseBtn, HelpBtn);

    connect(Listbox, &QListWidget::itemSelectionChanged, this, &TEditPropFrm::ListboxClick);
    // idToggled fires for the button turned off as well as the one turned on; reacting only to the
    // checked one runs PropRGClick once per change.
    connect(PropButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            PropRGClick();
    });
    connect(ApplyBtn, &QPushButton::clicked, this, &TEditPropFrm::ApplyBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TEditPropFrm::CloseBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TEditPropFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditPropFrm::HelpBtnClick);

    // FormCreate
    WorkConfig = std::make_unique<TConfiguration>();
    // Edits go to the copy only; m_config is written by Save changes alone, so Cancel, or
    // rejecting the dialog any other way, discards every edit.
    WorkConfig->Assign(Config);
    FillList();
    PageControl->setCurrentIndex(0);
    // -1 means no property's entries are shown yet, so the first pick stores nothing.
    LastIndex = -1;
    HelpRouter::setHelpContext(this, EditorHelp::SizeGrid);
}

TEditPropFrm::~TEditPropFrm() = default;

void TEditPropFrm::FillList()
{
    // Signals are blocked so that clearing and refilling the list does not run ListboxClick, which
    // would store or show against rows that no longer match.
    const QSignalBlocker blocker(Listbox);
    Listbox->clear();
    for (int i = 0; i < WorkConfig->PropertyCount(); ++i) {
        qint32 id = -1;
        QString name;
        WorkConfig->GetProperty(i, id, name);
        auto *item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, id);
        Listbox->addItem(item);
    }
}

void TEditPropFrm::ShowProperty(int Index)
{
    // Out-of-range positions, including -1 for no pick, leave the entries as they are.
    if (Index < 0 || Index >= WorkConfig->PropertyCount())
        return;
    QString name, high, low, intermediate;
    const qint32 id = WorkConfig->GetPropertyByIndex(Index, name, high, low, intermediate);
    PropIDLabel->setText(QStringLiteral("property ID ") + QString::number(id));
    NameEdit->setText(name);
    HiValEdit->setText(high);
    LowValEdit->setText(low);
    IntValEdit->setText(intermediate);
    // A property whose intermediate value is empty is shown as two-valued; checking the button
    // emits idToggled, so PropRGClick shows or hides the intermediate field.
    PropButtons->button(intermediate.isEmpty() ? PropertyValues::TwoValued : PropertyValues::ThreeValued)
        ->setChecked(true);
}

void TEditPropFrm::StoreProperty(int Index)
{
    if (Index < 0 || Index >= WorkConfig->PropertyCount())
        return;
    const TMatProp *prop = WorkConfig->Properties.Objects(Index);
    // SpareText and the picture are not edited here; they are passed back as they are so
    // UpdateProperty keeps them, and a property without a picture passes null.
    const QString spare = prop->SpareText;
    const TBitmap *picture = prop->HasPicture ? prop->Picture.get() : nullptr;
    const bool three = PropButtons->checkedId() == PropertyValues::ThreeValued;
    WorkConfig->UpdateProperty(Index, NameEdit->text(), HiValEdit->text(), LowValEdit->text(),
                               three ? IntValEdit->text() : QString(), spare, picture);
}

bool TEditPropFrm::ValuesValid() const
{
    return PropertyValues::valuesValid(PropButtons->checkedId(), HiValEdit->text(), LowValEdit->text(),
                                       IntValEdit->text());
}

bool TEditPropFrm::EntriesStorable()
{
    return !DialogParts::refuseUnstorable(this, {NameEdit->text(), HiValEdit->text(), LowValEdit->text(),
                                                 IntValEdit->text()});
}

void TEditPropFrm::ListboxClick()
{
    // The list's keyboard focus alone makes a row current: only a picked row is shown.
    const int i = ListPick::row(Listbox);
    // With no picked row the previous one is reselected, with signals blocked so this slot does
    // not run again.
    if (i < 0 && LastIndex != -1) {
        // The property shown stays picked: its entries are what Apply and Save store.
        const QSignalBlocker blocker(Listbox);
        Listbox->setCurrentRow(LastIndex);
        return;
    }
    if (i < 0 || i == LastIndex) // the property shown keeps what was typed
        return;
    if (LastIndex != -1) {
        // Leaving a property whose entries cannot be stored is refused: EntriesStorable has
        // already said why, and the previous row is put back so the entries still belong to it.
        if (!EntriesStorable()) {
            const QSignalBlocker blocker(Listbox);
            Listbox->setCurrentRow(LastIndex);
            return;
        }
        StoreProperty(LastIndex);
        // Only the text of the row left is renamed; FillList would clear the list and lose the
        // selection.
        if (QListWidgetItem *left = Listbox->item(LastIndex))
            left->setText(NameEdit->text());
    }
    // Apply and Save changes become enabled once a property has been shown.
    CloseBtn->setEnabled(true);
    ApplyBtn->setEnabled(true);
    ShowProperty(i);
    LastIndex = i;
}

void TEditPropFrm::PropRGClick()
{
    const bool three = PropButtons->checkedId() == PropertyValues::ThreeValued;
    IntValEdit->setVisible(three);
    IntValLabel->setVisible(three);
}

void TEditPropFrm::ApplyBtnClick()
{
    // Apply stores nothing unless the values pass PropertyValues::valuesValid for the checked type
    // and every entry can be stored.
    if (!ValuesValid()) {
        Prompter::information(this, QStringLiteral("The names for the property values must be different."));
        return;
    }
    if (!EntriesStorable())
        return;
    // The picked row is stored, then the list is rebuilt from WorkConfig so a renamed property
    // shows its new name, and the same position is reselected silently and shown again; with no
    // pick, i is negative and both store and show do nothing.
    const int i = ListPick::row(Listbox);
    StoreProperty(i);
    FillList();
    {
        const QSignalBlocker blocker(Listbox);
        Listbox->setCurrentRow(i);
    }
    ShowProperty(i);
    CloseBtn->setEnabled(true);
}

void TEditPropFrm::CloseBtnClick()
{
    // With a row picked, its entries must be storable before the question is asked; with none,
    // there is nothing to store.
    if (ListPick::row(Listbox) >= 0 && !EntriesStorable())
        return;
    if (!Prompter::confirm(this, QStringLiteral("Any property changes you have made will be applied\r"
                                                "to all materials that use those properties.\r\r"
                                                "Do you want to do this?")))
        return;
    // Storing the shown property first saves edits that were never applied; with no pick the
    // position is negative and nothing is stored.
    StoreProperty(ListPick::row(Listbox));
    // Assign copies the working copy into the configuration the dialog was opened on.
    m_config.Assign(*WorkConfig);
    accept();
}

void TEditPropFrm::CancelBtnClick()
{
    reject();
}

void TEditPropFrm::HelpBtnClick()
{
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::SizeGrid, this);
}
