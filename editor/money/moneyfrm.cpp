/*
 * A modal dialog for the major and minor currency units, with a radio group of presets that fill
 * both edits when clicked. The radio buttons' ids are indexes into presets(), so ItemIndex,
 * SetItemIndex and MoneyRGClick all work in preset indexes. The constructor checks the preset that
 * matches the current major symbol, copies its units into the edits and sets Apply's state from
 * them. Apply is enabled only while both edits are non-empty and accepts without further checks;
 * the caller then reads MajorUnit and MinorUnit.
 */
#include "moneyfrm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QList<TMoneyFrm::Preset> &TMoneyFrm::presets()
{
    // A function-local static, built once on the first call. "Other" must stay last, because
    // presetIndexOf relies on that.
    static const QList<Preset> table = {
        {QStringLiteral("Pounds"), QStringLiteral("\u00A3"), QStringLiteral("p")},
        {QStringLiteral("Euros"), QStringLiteral("\u20AC"), QStringLiteral("c")},
        {QStringLiteral("Dollars"), QStringLiteral("$"), QStringLiteral("c")},
        {QStringLiteral("Other"), QString(), QString()},
    };
    return table;
}

int TMoneyFrm::presetIndexOf(const QString &symbol)
{
    const QList<Preset> &table = presets();
    // The loop stops before "Other", whose major unit is empty. So "€" gives 1, while "EUR" or an
    // empty symbol falls through to 3.
    for (int i = 0; i < table.size() - 1; ++i)
        if (table[i].Major == symbol)
            return i;
    return int(table.size()) - 1;
}

TMoneyFrm::TMoneyFrm(const QString &CurrencySymbol, QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("MoneyFrm"));
    setWindowTitle(QStringLiteral("Currency"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    Money1Edit = new QLineEdit(this);
    Money1Edit->setObjectName(QStringLiteral("Money1Edit"));
    Money1Edit->setAccessibleName(QStringLiteral("Major currency unit"));
    Money2Edit = new QLineEdit(this);
    Money2Edit->setObjectName(QStringLiteral("Money2Edit"));
    Money2Edit->setAccessibleName(QStringLiteral("Minor currency unit"));
    auto *majorLabel = new QLabel(QStringLiteral("Major currency unit"), this);
    majorLabel->setBuddy(Money1Edit);
    auto *minorLabel = new QLabel(QStringLiteral("Minor currency unit"), this);
    minorLabel->setBuddy(Money2Edit);

    MoneyRG = new QGroupBox(this);
    MoneyRG->setObjectName(QStringLiteral("MoneyRG"));
    MoneyRG->setAccessibleName(QStringLiteral("Currency"));
    MoneyButtons = new QButtonGroup(this);
    auto *presetLayout = new QVBoxLayout(MoneyRG);
    for (int i = 0; i < presets().size(); ++i) {
        auto *radio = new QRadioButton(presets()[i].Item, MoneyRG);
        radio->setObjectName(QStringLiteral("MoneyRG%1").arg(i));
        MoneyButtons->addButton(radio, i);
        presetLayout->addWidget(radio);
    }

    OKBtn = new QPushButton(QStringLiteral("Apply"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    SpTBXSpeedButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    SpTBXSpeedButton2->setObjectName(QStringLiteral("SpTBXSpeedButton2"));
    for (QPushButton *b : {OKBtn, SpTBXSpeedButton2})
        b->setAutoDefault(false);

    auto *edits = new QVBoxLayout;
    edits->addWidget(majorLabel);
    edits->addWidget(Money1Edit);
    edits->addWidget(minorLabel);
    edits->addWidget(Money2Edit);
    edits->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(edits);
    body->addWidget(MoneyRG);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(SpTBXSpeedButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked fires for user clicks but not for setChecked, which is why the constructor calls
    // MoneyRGClick itself.
    connect(MoneyButtons, &QButtonGroup::idClicked, this, &TMoneyFrm::MoneyRGClick);
    connect(Money1Edit, &QLineEdit::textChanged, this, &TMoneyFrm::Money1EditChange);
    connect(Money2Edit, &QLineEdit::textChanged, this, &TMoneyFrm::Money1EditChange);
    connect(OKBtn, &QPushButton::clicked, this, &TMoneyFrm::OKBtnClick);
    connect(SpTBXSpeedButton2, &QPushButton::clicked, this, &TMoneyFrm::CancelBtnClick);

    // FormCreate
    SetItemIndex(presetIndexOf(CurrencySymbol));
    // Fills the edits from the preset just checked. A symbol not among the presets selects
    // "Other", so both edits open empty. The minor edit always shows the preset's minor unit,
    // because only the major symbol is passed in.
    MoneyRGClick();
    // Needed when setText changed nothing: empty edits set to empty emit no textChanged, which
    // would leave Apply enabled.
    Money1EditChange();
}

int TMoneyFrm::ItemIndex() const
{
    // Returns -1 when no button is checked.
    return MoneyButtons->checkedId();
}

void TMoneyFrm::SetItemIndex(int Index)
{
    // An index with no button is ignored and leaves the current check as it was.
    if (QAbstractButton *button = MoneyButtons->button(Index))
        button->setChecked(true);
}

QString TMoneyFrm::MajorUnit() const
{
    return Money1Edit->text();
}

QString TMoneyFrm::MinorUnit() const
{
    return Money2Edit->text();
}

void TMoneyFrm::MoneyRGClick()
{
    const int index = ItemIndex();
    // Guards against the -1 that an unchecked group gives.
    if (index < 0 || index >= presets().size())
        return;
    Money1Edit->setText(presets()[index].Major);
    // Choosing "Other" clears both edits, which disables Apply until units are typed.
    Money2Edit->setText(presets()[index].Minor);
}

void TMoneyFrm::Money1EditChange()
{
    OKBtn->setEnabled(!Money1Edit->text().isEmpty() && !Money2Edit->text().isEmpty());
}

void TMoneyFrm::OKBtnClick()
{
    accept();
}

void TMoneyFrm::CancelBtnClick()
{
    reject();
}
