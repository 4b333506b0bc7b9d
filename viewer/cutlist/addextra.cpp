/*
 * A three-page wizard dialog that builds one user-defined item and adds it to the cutting list it
 * was given. Page one takes a name and a size name. Page two takes a unit cost in pounds or pence
 * and a costing rule: per metre, per square metre or each. Page three takes a length, plus a width
 * for the square-metre rule, in millimetres or metres, and previews the total. Text and radio
 * handlers keep the shared working values ExtraUnitCost, ExtraLength, ExtraWidth and
 * ExtraTotalCost current, and UpdateNext and UpdateApply re-derive the button states from them
 * after each change. Apply stores the item with sizes in whole millimetres and closes with 1;
 * Cancel, Escape and the close box all give 2.
 */
#include "addextra.h"

#include "codepage.h"
#include "costpreview.h"
#include "cuttinglist.h"
#include "errorguard.h"
#include "helprouter.h"
#include "keyfilter.h"
#include "money.h"
#include "numberentry.h"
#include "prompter.h"
#include "sharedsettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// created, named and stored in one expression.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The buddy lets the label's mnemonic move focus to the field. The field takes the label's text as
// its accessible name, because the label sits outside it.
QLabel *prompt(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

// Default and autoDefault are both off so that Enter in a field presses none of the bottom
// buttons; on page one, Enter in the name moves to the size name instead.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A radio group: a titled box of exclusive buttons, none chosen.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &caption,
                      const QStringList &items, int columns, QList<QRadioButton *> &buttons)
{
    // Buttons are named after the group plus their index and fill rows of `columns`, so with 2
    // columns, item 3 lands in row 1, column 1. They are appended in item order, so a position in
    // `buttons` is the index that CostUnitIndex and CostTypeIndex return.
    auto *box = named(new QGroupBox(caption, parent), QLatin1String(name));
    auto *layout = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = named(new QRadioButton(items[i], box), QLatin1String(name) + QString::number(i));
        layout->addWidget(b, i / columns, i % columns);
        buttons << b;
    }
    return box;
}

// Fills a dimension group: its prompt over the field, beside the field its "mm" (checked)
// and "m" buttons.
void fillDimensionGroup(QGroupBox *group, const QString &promptText, QLineEdit *&edit,
                        const QString &editName, QRadioButton *&mm, const QString &mmName,
                        QRadioButton *&m, const QString &mName)
{
    edit = named(new QLineEdit(group), editName);
    mm = named(new QRadioButton(QStringLiteral("mm"), group), mmName);
    m = named(new QRadioButton(QStringLiteral("m"), group), mName);
    // Every dimension starts in millimetres, so its filter refuses the decimal separator until "m"
    // is chosen.
    mm->setChecked(true);
    auto *layout = new QGridLayout(group);
    layout->addWidget(prompt(group, promptText, edit), 0, 0, 1, 3);
    layout->addWidget(edit, 1, 0);
    layout->addWidget(mm, 1, 1);
    layout->addWidget(m, 1, 2);
}

// Digits always; the decimal separator where allowDecimals says so.
void filterNumber(QLineEdit *edit, std::function<bool()> allowDecimals)
{
    // allowDecimals is asked at every key, so the rule follows whichever unit is checked at that
    // moment.
    new KeyFilter(edit, [allow = std::move(allowDecimals)](QChar ch) {
        return KeyFilter::isDigit(ch) || (NumberEntry::isSeparator(ch) && allow());
    });
}

} // namespace

// The list is held by reference, so it must outlive the dialog.
TAddExtraFrm::TAddExtraFrm(QWidget *parent, TCuttingList &list)
    : QDialog(parent), m_list(list)
{
    setObjectName(QStringLiteral("AddExtraFrm"));
    setWindowTitle(QStringLiteral("Add user defined item to cutting list"));
    HelpRouter::setHelpContext(this, HelpContext);

    PC = named(new QStackedWidget(this), QStringLiteral("PC"));
    Tab1 = buildTab1();
    Tab2 = buildTab2();
    Tab3 = buildTab3();
    PC->addWidget(Tab1);
    PC->addWidget(Tab2);
    PC->addWidget(Tab3);

    auto *bottom = named(new QWidget(this), QStringLiteral("BottomPanel"));
    BackBtn = button(bottom, "BackBtn", QStringLiteral("< Back"));
    NextBtn = button(bottom, "NextBtn", QStringLiteral("Next >"));
    CancelBtn = button(bottom, "CancelBtn", QStringLiteral("Cancel"));
    OKBtn = button(bottom, "OKBtn", QStringLiteral("Apply"));
    HelpBtn = button(bottom, "HelpBtn", QStringLiteral("Help"));
    // The handlers enable these once the entries allow it; a fresh dialog has nothing to go back
    // to, advance with or apply.
    NextBtn->setEnabled(false);
    BackBtn->setEnabled(false);
    OKBtn->setEnabled(false);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    for (QPushButton *b : {BackBtn, NextBtn, CancelBtn, OKBtn, HelpBtn})
        buttons->addWidget(b);
    connect(NextBtn, &QPushButton::clicked, this, &TAddExtraFrm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TAddExtraFrm::BackBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAddExtraFrm::CancelBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TAddExtraFrm::OKBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TAddExtraFrm::HelpBtnClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC);
    layout->addWidget(bottom);
    // The fixed-size constraint makes the dialog follow its content, for example when the width
    // group is hidden for the per-metre rule.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate: the working values start at 0 on the first page.
    ExtraUnitCost = ExtraTotalCost = ExtraWidth = ExtraLength = 0;
    PC->setCurrentWidget(Tab1);
}

QWidget *TAddExtraFrm::buildTab1()
{
    auto *page = named(new QWidget(PC), QStringLiteral("Tab1"));
    NameEdit = named(new QLineEdit(page), QStringLiteral("NameEdit"));
    SizeEdit = named(new QLineEdit(page), QStringLiteral("SizeEdit"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(prompt(page, QStringLiteral("1. Enter a name for the new item."), NameEdit));
    layout->addWidget(NameEdit);
    layout->addWidget(prompt(page, QStringLiteral("2. Enter a size name for the new item."), SizeEdit));
    layout->addWidget(SizeEdit);
    layout->addStretch(1);
    // Both fields share one handler because Next and Apply each need both of them filled in.
    connect(NameEdit, &QLineEdit::textChanged, this, &TAddExtraFrm::NameEditChange);
    connect(SizeEdit, &QLineEdit::textChanged, this, &TAddExtraFrm::NameEditChange);
    // Enter in the name goes on to the size name.
    connect(NameEdit, &QLineEdit::returnPressed, SizeEdit, qOverload<>(&QWidget::setFocus));
    return page;
}

QWidget *TAddExtraFrm::buildTab2()
{
    auto *page = named(new QWidget(PC), QStringLiteral("Tab2"));
    UnitCostEdit = named(new QLineEdit(page), QStringLiteral("UnitCostEdit"));
    CostUnitRG = radioGroup(page, "CostUnitRG", QString(),
                            {QStringLiteral("pounds"), QStringLiteral("pence")}, 2, m_costUnits);
    // Pounds start checked. No costing rule is checked, so CostTypeIndex returns -1 and Next on
    // page two stays off until a rule is picked.
    m_costUnits[0]->setChecked(true);
    CostUnitRG->setAccessibleName(QStringLiteral("Unit of the cost"));
    CostTypeRG = radioGroup(page, "CostTypeRG", QStringLiteral(" Cost"),
                            {QStringLiteral("per metre"), QStringLiteral("per square metre"),
                             QStringLiteral("each")},
                            1, m_costTypes);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(prompt(page, QStringLiteral("3. Enter the unit cost."), UnitCostEdit));
    auto *cost = new QHBoxLayout;
    cost->addWidget(UnitCostEdit, 1);
    cost->addWidget(CostUnitRG);
    layout->addLayout(cost);
    auto *rulePrompt = new QLabel(QStringLiteral("4. Choose how the total cost will be calculated."), page);
    CostTypeRG->setAccessibleName(rulePrompt->text());
    layout->addWidget(rulePrompt);
    layout->addWidget(CostTypeRG);
    layout->addStretch(1);

    // Only pounds take a decimal separator; pence are typed as whole numbers.
    filterNumber(UnitCostEdit, [this] { return CostUnitIndex() == 0; });
    connect(UnitCostEdit, &QLineEdit::textChanged, this, &TAddExtraFrm::UnitCostEditChange);
    for (QRadioButton *b : m_costUnits) {
        // Toggled fires for the button being unchecked as well as the one being checked. Reacting
        // only to the checked one runs the handler once per click.
        connect(b, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                CostUnitRGClick();
        });
    }
    for (QRadioButton *b : m_costTypes) {
        connect(b, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                CostTypeRGClick();
        });
    }
    return page;
}

QWidget *TAddExtraFrm::buildTab3()
{
    auto *page = named(new QWidget(PC), QStringLiteral("Tab3"));

    auto *lengthGroup = named(new QGroupBox(page), QStringLiteral("LengthGB"));
    fillDimensionGroup(lengthGroup, QStringLiteral("5. Enter the length required."),
                       LengthEdit, QStringLiteral("LengthEdit"), mmLengthRB, QStringLiteral("mmLengthRB"),
                       mLengthRB, QStringLiteral("mLengthRB"));

    WidthGB = named(new QGroupBox(page), QStringLiteral("WidthGB"));
    fillDimensionGroup(WidthGB, QStringLiteral("5. Enter the width required."),
                       WidthEdit, QStringLiteral("WidthEdit"), mmWidthRB, QStringLiteral("mmWidthRB"),
                       mWidthRB, QStringLiteral("mWidthRB"));

    TotalCostLabel = named(new QLabel(QStringLiteral("Total cost"), page), QStringLiteral("TotalCostLabel"));
    TotalCostLabel->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(lengthGroup);
    layout->addWidget(WidthGB);
    layout->addWidget(TotalCostLabel);
    layout->addStretch(1);

    filterNumber(LengthEdit, [this] { return mLengthRB->isChecked(); });
    filterNumber(WidthEdit, [this] { return mWidthRB->isChecked(); });
    connect(LengthEdit, &QLineEdit::textChanged, this, &TAddExtraFrm::LengthEditChange);
    connect(WidthEdit, &QLineEdit::textChanged, this, &TAddExtraFrm::LengthEditChange);
    // The tag order is mm length, m length, mm width, m width. QuantityUnitsChange relies on it:
    // tag < 2 means length, and an even tag means millimetres.
    const QRadioButton *const units[] = {mmLengthRB, mLengthRB, mmWidthRB, mWidthRB};
    for (int tag = 0; tag < 4; ++tag) {
        connect(units[tag], &QRadioButton::toggled, this, [this, tag](bool checked) {
            if (checked)
                QuantityUnitsChange(tag);
        });
    }
    return page;
}

int TAddExtraFrm::CostUnitIndex() const
{
    // Returns -1 when no button is checked.
    for (int i = 0; i < m_costUnits.size(); ++i) {
        if (m_costUnits[i]->isChecked())
            return i;
    }
    return -1;
}

int TAddExtraFrm::CostTypeIndex() const
{
    for (int i = 0; i < m_costTypes.size(); ++i) {
        if (m_costTypes[i]->isChecked())
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Pages

void TAddExtraFrm::UpdateNext()
{
    // Page three never has a Next. On page two only the two measured rules go on, and only with a
    // non-zero unit cost; the "each" rule finishes from page two through Apply.
    QWidget *page = PC->currentWidget();
    if (page == Tab1) {
        NextBtn->setEnabled(!NameEdit->text().isEmpty() && !SizeEdit->text().isEmpty());
    } else if (page == Tab2) {
        const int rule = CostTypeIndex();
        NextBtn->setEnabled((rule == PerMetre || rule == PerSquareMetre) && ExtraUnitCost != 0);
    } else {
        NextBtn->setEnabled(false);
    }
}

void TAddExtraFrm::NameEditChange()
{
    UpdateNext();
    UpdateApply();
}

void TAddExtraFrm::NextBtnClick()
{
    QWidget *page = PC->currentWidget();
    if (page == Tab1) {
        BackBtn->setEnabled(true);
        PC->setCurrentWidget(Tab2);
        // Disabled first and then recomputed for page two, whose rule and cost may already be set
        // from an earlier visit.
        NextBtn->setEnabled(false);
        UpdateNext();
    } else if (page == Tab2) {
        const int rule = CostTypeIndex();
        if (rule == PerMetre || rule == PerSquareMetre) {
            // The width group is shown only for the square-metre rule; the fixed-size layout
            // shrinks the dialog when it is hidden.
            WidthGB->setVisible(rule == PerSquareMetre);
            PC->setCurrentWidget(Tab3);
            LengthEdit->setFocus();
        }
        NextBtn->setEnabled(false);
        UpdateApply();
    }
}

void TAddExtraFrm::BackBtnClick()
{
    QWidget *page = PC->currentWidget();
    // Going back clears nothing, so the entries are still there when the user comes forward again.
    if (page == Tab2) {
        PC->setCurrentWidget(Tab1);
        UpdateNext();
    } else if (page == Tab3) {
        PC->setCurrentWidget(Tab2);
        UpdateNext();
    }
}

// ---------------------------------------------------------------------------------------
// Unit cost and rule

void TAddExtraFrm::UnitCostEditChange()
{
    // Empty or unreadable text gives a cost of 0, which blocks Next and Apply. Pence are divided
    // by 100, so 250 pence becomes 2.5. The total preview is then recomputed with the new cost.
    const std::optional<long double> value = NumberEntry::read(UnitCostEdit->text());
    if (!value)
        ExtraUnitCost = 0;
    else if (CostUnitIndex() == 1)
        ExtraUnitCost = double(Money::extendedProduct(*value, 0.01L));
    else
        ExtraUnitCost = double(*value);
    UpdateNext();
    LengthEditChange();
}

void TAddExtraFrm::CostUnitRGClick()
{
    // Rewrites the typed figure in the newly chosen unit. The edit's textChanged then reruns
    // UnitCostEditChange with that unit, so the cost in pounds stays the same. Going to pence
    // rounds half to even, so "0.125" becomes 12.5 and then "12". A read that throws runs inside
    // guarded, and the text is left as it was.
    const QString text = UnitCostEdit->text();
    if (text.isEmpty())
        return;
    const bool toPence = CostUnitIndex() == 1;
    guarded(this, [&] {
        const long double value = NumberEntry::readOrThrow(text);
        UnitCostEdit->setText(
            toPence ? Money::integerText(Money::roundHalfEven(Money::extendedProduct(value, 100.0L)))
                    : Money::fixedText(Money::extendedProduct(value, 0.01L), 2));
    });
}

void TAddExtraFrm::CostTypeRGClick()
{
    // A new rule clears both dimensions and their working values, so a length entered under one
    // rule is not carried into another. The preview and the buttons are then recomputed.
    ExtraLength = 0;
    ExtraWidth = 0;
    LengthEdit->clear();
    WidthEdit->clear();
    UpdateNext();
    LengthEditChange();
}

// ---------------------------------------------------------------------------------------
// Dimensions

void TAddExtraFrm::QuantityUnitsChange(int tag)
{
    if (tag < 0 || tag > 3)
        return;
    // The check in QuantityUnitsChange has already passed, and the radio state has changed, when
    // setText reruns LengthEditChange. The figure is therefore read in the new unit, and the
    // stored metres stay unchanged.
    QLineEdit *edit = tag < 2 ? LengthEdit : WidthEdit;
    const bool toMillimetres = tag % 2 == 0;
    const QString text = edit->text();
    if (text.isEmpty())
        return;
    guarded(this, [&] {
        edit->setText(toMillimetres ? NumberEntry::metresToMillimetreText(text)
                                    : NumberEntry::millimetresToMetreText(text));
    });
}

void TAddExtraFrm::LengthEditChange()
{
    // Under the "each" rule nothing is measured and the totals are left untouched. Under the
    // per-metre rule the width is an empty placeholder, so only the length can fail. Example, per
    // square metre: a cost of 12, a length of 2000 mm and a width of 500 mm give 2 m × 0.5 m × 12
    // = 12.
    const int rule = CostTypeIndex();
    if (rule == PerMetre || rule == PerSquareMetre) {
        const auto length = NumberEntry::readDimension(LengthEdit->text(), mmLengthRB->isChecked());
        const auto width = rule == PerSquareMetre
            ? NumberEntry::readDimension(WidthEdit->text(), mmWidthRB->isChecked())
            : std::optional<NumberEntry::Dimension>(NumberEntry::Dimension{});
        if (!length || !width) {
            TotalCostLabel->setText(CostPreview::emptyExtraCostLabel());
            ExtraLength = 0;
            if (rule == PerSquareMetre)
                ExtraWidth = 0;
            ExtraTotalCost = 0;
        } else {
            ExtraLength = length->metres;
            if (rule == PerMetre) {
                ExtraTotalCost = double(Money::extendedProduct(ExtraUnitCost, ExtraLength));
            } else {
                ExtraWidth = width->metres;
                ExtraTotalCost = double(Money::extendedProduct(ExtraUnitCost, ExtraLength, ExtraWidth));
            }
            TotalCostLabel->setText(CostPreview::extraCostLabel(ExtraTotalCost));
        }
    }
    UpdateApply();
}

bool TAddExtraFrm::DimensionsComplete() const
{
    // A size counts only when it is at least 1 mm after rounding half to even, so 0.0004 m rounds
    // to 0 mm and the dimensions are incomplete.
    const auto wholeMillimetres = [](double metres) {
        return Money::roundHalfEven(Money::extendedProduct(1000.0L, metres));
    };
    switch (CostTypeIndex()) {
    case PerMetre:
        return wholeMillimetres(ExtraLength) >= 1;
    case PerSquareMetre:
        return wholeMillimetres(ExtraLength) >= 1 && wholeMillimetres(ExtraWidth) >= 1;
    case Each:
        return true;
    default:
        return false;
    }
}

void TAddExtraFrm::UpdateApply()
{
    // Apply needs both names, a non-zero unit cost and complete dimensions for the chosen rule;
    // the "each" rule needs no dimensions at all.
    OKBtn->setEnabled(!NameEdit->text().isEmpty() && !SizeEdit->text().isEmpty()
                      && ExtraUnitCost != 0 && DimensionsComplete());
}

// ---------------------------------------------------------------------------------------
// Commands

void TAddExtraFrm::OKBtnClick()
{
    guarded(this, [this] {
        // Nothing happens unless Apply's enabling rules hold at this moment.
        if (!OKBtn->isEnabled())
            return;
        // A project file stores names in code page 1252: a character it cannot hold
        // would come back as "?".
        for (QLineEdit *edit : {NameEdit, SizeEdit}) {
            const QString text = edit->text();
            const qsizetype at = Cp1252::firstUnencodable(text);
            if (at < 0)
                continue;
            // A surrogate pair is shown as both halves, so the message quotes the whole character
            // rather than half of it.
            const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            Prompter::information(this, QStringLiteral("The character \"") + text.mid(at, length)
                                      + QStringLiteral("\" cannot be stored in a cutting list.\r"
                                                       "Please change the ")
                                      + (edit == NameEdit ? QStringLiteral("name") : QStringLiteral("size name"))
                                      + QLatin1Char('.'));
            edit->setFocus();
            return;
        }
        // The unit cost is stored in pounds, after any pence conversion. Sizes are stored as whole
        // millimetres, rounded the same way as in DimensionsComplete. Under the "each" rule,
        // Length and Width keep whatever the new item starts with.
        auto item = std::make_unique<TCuttingListItem>();
        item->Name = NameEdit->text();
        item->SizeText = SizeEdit->text();
        item->UnitCost = ExtraUnitCost;
        const auto wholeMillimetres = [](double metres) {
            return qint32(Money::roundHalfEven(Money::extendedProduct(1000.0L, metres)));
        };
        switch (CostTypeIndex()) {
        case PerMetre:
            item->CostType = CostPerMetre;
            item->Length = wholeMillimetres(ExtraLength);
            break;
        case PerSquareMetre:
            item->CostType = CostPerSquareMetre;
            item->Width = wholeMillimetres(ExtraWidth);
            item->Length = wholeMillimetres(ExtraLength);
            break;
        default:
            item->CostType = CostEach;
            break;
        }
        // The list takes ownership of the item; the dialog then closes with result 1.
        m_list.Add(std::move(item));
        done(1);
    });
}

void TAddExtraFrm::CancelBtnClick()
{
    // Cancel closes with 2. reject does the same, so Escape and the close box give 2 as well, not
    // QDialog's Rejected value of 0.
    done(2);
}

void TAddExtraFrm::reject()
{
    done(2);
}

void TAddExtraFrm::HelpBtnClick()
{
    // If no help router is installed, Help does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(HelpContext, this);
}

void TAddExtraFrm::showEvent(QShowEvent *event)
{
    // Each time the dialog is shown, focus starts on the name field.
    QDialog::showEvent(event);
    NameEdit->setFocus();
}
