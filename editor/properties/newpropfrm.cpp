/*
 * Runs the five-page wizard for a new property: groups, name, number of values, value texts and a
 * summary. Each page's entry handler enables Next only while that page's input is acceptable, and
 * NextBtnClick sets Next again for the page it lands on. Finish is enabled only on arrival at the
 * summary page and disabled by Back. FinishBtnClick checks the values and storability once more
 * before accept(). After that, Property() and TickedGroupIDs() give the result. The configuration
 * is only read, in the constructor, for the group rows and the next property ID.
 */
#include "newpropfrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "groupchecklist.h"
#include "helprouter.h"
#include "prompter.h"
#include "propertyvalues.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using DialogParts::label;

TNewPropFrm::TNewPropFrm(const TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("NewPropFrm"));
    setWindowTitle(QStringLiteral("Create a new property"));

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of the page() calls below fixes the page numbers 0 to 4 that PageIndex,
    // NextBtnClick and LastPage rely on.
    const auto page = [this](const QString &name) { return DialogParts::addPage(PageControl, name); };

    // Page 0: groups.
    QVBoxLayout *groups = page(QStringLiteral("GroupSheet"));
    QLabel *chooseLabel = label(QStringLiteral("Choose the group (or groups)  that you\n"
                                               "would like to add the new property to."),
                                this);
    GroupListbox = new QListWidget(this);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    GroupListbox->setAccessibleName(QStringLiteral("Groups"));
    chooseLabel->setBuddy(GroupListbox);
    PropIDLabel = label(QString(), this, QStringLiteral("PropIDLabel"));
    groups->addWidget(chooseLabel);
    groups->addWidget(GroupListbox);
    groups->addWidget(label(QStringLiteral("[Select groups by clicking the small\n"
                                           " box to the   left of the name so that\n"
                                           " a tick mark appears.]"),
                            this));
    groups->addWidget(PropIDLabel);

    // Page 1: name.
    QVBoxLayout *name = page(QStringLiteral("NameSheet"));
    QLabel *nameLabel = label(QStringLiteral("property name"), this);
    NameEdit = DialogParts::entry(QStringLiteral("NameEdit"), nameLabel, this);
    name->addWidget(nameLabel);
    name->addWidget(NameEdit);
    name->addStretch();

    // Page 2: type.
    QVBoxLayout *type = page(QStringLiteral("TypeSheet"));
    type->addWidget(label(QStringLiteral("Set the number of values for the property."), this));
    ValueButtons = new QButtonGroup(this);
    ValueRG = DialogParts::radioGroup(QStringLiteral(" Property type "), QStringLiteral("ValueRG"),
                                      {QStringLiteral("two valued"), QStringLiteral("three valued")},
                                      ValueButtons, this);
    type->addWidget(ValueRG);
    type->addStretch();

    // Page 3: values.
    QVBoxLayout *values = page(QStringLiteral("ValueSheet"));
    values->addWidget(label(QStringLiteral("Set the values for  the property."), this));
    auto *grid = new QGridLayout;
    QLabel *hiLabel = label(QStringLiteral("High value"), this);
    HiValEdit = DialogParts::entry(QStringLiteral("HiValEdit"), hiLabel, this);
    QLabel *lowLabel = label(QStringLiteral("Low value"), this);
    LowValEdit = DialogParts::entry(QStringLiteral("LowValEdit"), lowLabel, this);
    IntValLabel = label(QStringLiteral("Intermediate\nvalue"), this, QStringLiteral("IntValLabel"));
    IntValEdit = DialogParts::entry(QStringLiteral("IntValEdit"), IntValLabel, this);
    DialogParts::addFieldRows(grid, {{hiLabel, HiValEdit}, {lowLabel, LowValEdit}, {IntValLabel, IntValEdit}});
    values->addLayout(grid);
    values->addStretch();
    // The intermediate row starts hidden because no value type is chosen yet; ValueRGClick shows
    // it only for three valued.
    IntValLabel->setVisible(false);
    IntValEdit->setVisible(false);

    // Page 4: summary.
    QVBoxLayout *summary = page(QStringLiteral("SummarySheet"));
    summary->addWidget(label(QStringLiteral("Are these settings correct for the new property?"), this));
    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    NameLabel = label(QString(), box, QStringLiteral("NameLabel"));
    GroupLabel = label(QString(), box, QStringLiteral("GroupLabel"));
    ValueLabel = label(QString(), box, QStringLiteral("ValueLabel"));
    // The summary labels wrap and can be selected, so long names or group lists stay readable and
    // can be copied.
    for (QLabel *l : {NameLabel, GroupLabel, ValueLabel}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        boxLayout->addWidget(l);
    }
    summary->addWidget(box);
    summary->addWidget(label(QStringLiteral("Click the finish button to create the new property"), this));
    summary->addStretch();

    DialogParts::finishLastWizardFrame(this, PageControl, NextBtn, BackBtn, CancelBtn, FinishBtn, HelpBtn);

    // itemChanged fires on every tick change, so Next tracks whether at least one group is ticked.
    connect(GroupListbox, &QListWidget::itemChanged, this, &TNewPropFrm::GroupListboxClickCheck);
    connect(NameEdit, &QLineEdit::textChanged, this, &TNewPropFrm::NameEditChange);
    connect(NameEdit, &QLineEdit::returnPressed, this, &TNewPropFrm::NameEditKeyPress);
    // idToggled fires for the button turned off as well as the one turned on. Acting only on
    // checked runs ValueRGClick once per choice.
    connect(ValueButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ValueRGClick();
    });
    // All three value entries share one handler that checks the whole set again, so an edit in any
    // one can enable or disable Next.
    for (QLineEdit *e : {HiValEdit, LowValEdit, IntValEdit})
        connect(e, &QLineEdit::textChanged, this, &TNewPropFrm::HiValEditChange);
    connect(NextBtn, &QPushButton::clicked, this, &TNewPropFrm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewPropFrm::BackBtnClick);
    connect(FinishBtn, &QPushButton::clicked, this, &TNewPropFrm::FinishBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewPropFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewPropFrm::HelpBtnClick);

    // FormCreate
    GroupCheckList::fill(GroupListbox, Config);
    // Config is const here, so the dialog only shows the ID it reads and does not claim it.
    PropIDLabel->setText(QStringLiteral("New property ID: ") + QString::number(Config.NextPropertyID()));
    PageControl->setCurrentIndex(0);
    HelpRouter::setHelpContext(this, EditorHelp::NewProperty);
}

int TNewPropFrm::PageIndex() const
{
    return PageControl->currentIndex();
}

int TNewPropFrm::ValueType() const
{
    // checkedId gives -1 while no radio button is checked. This is why NextBtnClick tests
    // ValueType() >= 0 before enabling Next on the type page.
    return ValueButtons->checkedId();
}

bool TNewPropFrm::AnyGroupTicked() const
{
    return GroupCheckList::anyTicked(GroupListbox);
}

bool TNewPropFrm::ValuesValid() const
{
    // Passes the value type with all three texts, including the hidden intermediate one; the rule
    // itself lives in PropertyValues::valuesValid.
    return PropertyValues::valuesValid(ValueType(), HiValEdit->text(), LowValEdit->text(),
                                       IntValEdit->text());
}

void TNewPropFrm::ShowSummary()
{
    // Every ticked name is followed by ", ", so groups A and B show as "Groups: A, B, ".
    QString groups = QStringLiteral("Groups: ");
    for (const QString &group : GroupCheckList::tickedNames(GroupListbox))
        groups += group + QStringLiteral(", ");
    GroupLabel->setText(groups);
    NameLabel->setText(QStringLiteral("Name: ") + NameEdit->text());
    // The intermediate value is listed between high and low, e.g. "Values: hot, warm, cold". With
    // no type chosen, the label keeps its earlier text.
    if (ValueType() == PropertyValues::ThreeValued)
        ValueLabel->setText(QStringLiteral("Values: ") + HiValEdit->text() + QStringLiteral(", ")
                            + IntValEdit->text() + QStringLiteral(", ") + LowValEdit->text());
    else if (ValueType() == PropertyValues::TwoValued)
        ValueLabel->setText(QStringLiteral("Values: ") + HiValEdit->text() + QStringLiteral(", ")
                            + LowValEdit->text());
}

DefinitionEdits::NewProperty TNewPropFrm::Property() const
{
    DefinitionEdits::NewProperty p;
    p.Name = NameEdit->text();
    p.High = HiValEdit->text();
    p.Low = LowValEdit->text();
    // Intermediate stays default when two valued. Text left in the hidden entry from an earlier
    // three-valued choice is therefore dropped.
    if (ValueType() == PropertyValues::ThreeValued)
        p.Intermediate = IntValEdit->text();
    return p;
}

TIntegerArray TNewPropFrm::TickedGroupIDs() const
{
    return GroupCheckList::tickedIDs(GroupListbox);
}

void TNewPropFrm::GroupListboxClickCheck()
{
    NextBtn->setEnabled(AnyGroupTicked());
}

void TNewPropFrm::NameEditChange()
{
    // Only an empty name disables Next; any other text, even only spaces, passes here. Storability
    // is checked at Finish.
    NextBtn->setEnabled(!NameEdit->text().isEmpty());
}

void TNewPropFrm::NameEditKeyPress()
{
    // Return on the name page acts like Next, but only when there is a name, matching
    // NameEditChange.
    if (!NameEdit->text().isEmpty())
        NextBtnClick();
}

void TNewPropFrm::ValueRGClick()
{
    // Any choice completes the type page. Switching to two valued hides the intermediate row but
    // keeps its text (Property() ignores it).
    NextBtn->setEnabled(true);
    const bool three = ValueType() == PropertyValues::ThreeValued;
    IntValEdit->setVisible(three);
    IntValLabel->setVisible(three);
}

void TNewPropFrm::HiValEditChange()
{
    NextBtn->setEnabled(ValuesValid());
}

void TNewPropFrm::NextBtnClick()
{
    BackBtn->setEnabled(true);
    // Next moves one page. For example, from page 3 the target is 4, the summary, which disables
    // Next and fills the summary labels. A target past LastPage leaves the page unchanged.
    const int target = PageIndex() + 1;
    if (target <= LastPage)
        PageControl->setCurrentIndex(target);
    switch (target) {
    case 1:
        NextBtn->setEnabled(!NameEdit->text().isEmpty());
        NameEdit->setFocus();
        break;
    case 2:
        NextBtn->setEnabled(ValueType() >= 0);
        break;
    case 3:
        NextBtn->setEnabled(ValuesValid());
        HiValEdit->setFocus();
        break;
    case 4:
        NextBtn->setEnabled(false);
        ShowSummary();
        break;
    default:
        break;
    }
    // Finish is enabled only on arrival at the summary. This way the summary was just refreshed by
    // ShowSummary when Finish becomes clickable.
    FinishBtn->setEnabled(target == LastPage);
}

void TNewPropFrm::BackBtnClick()
{
    // Back re-enables Next, because the page returned to was left through Next. Back disables
    // itself on reaching page 0.
    const int target = PageIndex() - 1;
    if (target >= 0)
        PageControl->setCurrentIndex(target);
    NextBtn->setEnabled(true);
    BackBtn->setEnabled(target > 0);
    // Any Back leaves the summary page, so Finish goes off until Next reaches the summary again.
    FinishBtn->setEnabled(false);
}

void TNewPropFrm::FinishBtnClick()
{
    // The values are checked again before accepting; on failure the dialog stays open on the
    // summary.
    if (!ValuesValid()) {
        Prompter::information(this, QStringLiteral("The names for the property values must be different."));
        return;
    }
    const DefinitionEdits::NewProperty p = Property();
    // The name and all value texts are checked together, including an empty Intermediate when two
    // valued. When refuseUnstorable gives true, the dialog stays open.
    if (DialogParts::refuseUnstorable(this, {p.Name, p.High, p.Low, p.Intermediate}))
        return;
    accept();
}

void TNewPropFrm::CancelBtnClick()
{
    reject();
}

void TNewPropFrm::HelpBtnClick()
{
    // Help opens only when a HelpRouter is installed; otherwise the click does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::NewProperty, this);
}
