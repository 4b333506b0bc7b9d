/*
 * Builds and drives the cutting-list entry dialog: the constructor makes four stacked pages from
 * shared helpers and connects the unit buttons, dimension fields and number-off spins to their
 * handlers. PrepareAdd or PrepareEdit must run before the dialog is shown: either fills the
 * working Item, picks the page from the cost type and fills that page's labels and fields. While
 * the user types, each page's handler reads its fields through NumberEntry, previews the cost
 * through CostPreview, enables Add and writes millimetres or the quantity back into Item.
 * AddBtnClick checks the size against MaxLength and MaxWidth, may ask TBadSizeFrm, then adds a
 * copy of Item or overwrites the edited row.
 */
#include "cutdialog.h"

#include "badsize.h"
#include "configuration.h"
#include "costpreview.h"
#include "cutpictures.h"
#include "errorguard.h"
#include "helprouter.h"
#include "keyfilter.h"
#include "money.h"
#include "numberentry.h"
#include "sharedsettings.h"
#include "shownlabel.h"
#include "showntext.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <type_traits>

namespace {

// Returns the same pointer with its concrete type, so a widget can be created, named and stored in
// one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    return ShownText::label(parent, QLatin1String(name), text);
}

// The accessible name lets a screen reader announce the picture, which has no text of its own.
QLabel *picture(QWidget *parent, const char *name, CutPictures::Kind kind)
{
    auto *l = named(new QLabel(parent), name);
    l->setPixmap(CutPictures::picture(kind));
    l->setAccessibleName(QStringLiteral("Illustration"));
    return l;
}

// A spin edit with two decimals that takes "." as well as the regional separator.
class DecimalSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // The input is rewritten in place before the standard check. In a locale whose separator is
    // ",", a typed "2.5" becomes "2,5" in the field itself and then validates.
    QValidator::State validate(QString &input, int &pos) const override
    {
        input = regional(input);
        return QDoubleSpinBox::validate(input, pos);
    }
    // The same conversion applies when the value is read, so text that reaches here without
    // passing validate still parses.
    double valueFromText(const QString &text) const override
    {
        return QDoubleSpinBox::valueFromText(regional(text));
    }

private:
    QString regional(QString text) const
    {
        const QString point = locale().decimalPoint();
        // In a locale that already uses "." the text is returned unchanged.
        if (point != QLatin1String("."))
            text.replace(QLatin1Char('.'), point);
        return text;
    }
};

// A "Number off" group with its spin edit, from 1 to 100 and starting at 1: whole
// numbers, or two decimals for the per-item page.
template <typename Spin>
QGroupBox *numberOffBox(QWidget *parent, Spin *&spin, const char *spinName)
{
    auto *box = new QGroupBox(QStringLiteral(" Number off "), parent);
    box->setObjectName(QLatin1String(spinName) + QLatin1String("Group"));
    // The branch is chosen at compile time: only the double spin box becomes a DecimalSpinBox with
    // two decimals, and setDecimals is never compiled for a QSpinBox.
    if constexpr (std::is_same_v<Spin, QDoubleSpinBox>) {
        // The explicit template argument makes the result a QDoubleSpinBox pointer, matching the
        // Spin reference being assigned.
        spin = named<QDoubleSpinBox>(new DecimalSpinBox(box), spinName);
        spin->setDecimals(2);
    } else {
        spin = named(new Spin(box), spinName);
    }
    // The range is set before the value, so the starting value of 1 always lies within it.
    spin->setRange(1, 100);
    spin->setValue(1);
    spin->setAccessibleName(QStringLiteral("Number off"));
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(spin);
    return box;
}

// A dimension group: the field and its "mm" (checked) and "m" buttons. Typing into the
// field admits digits, and with "m" checked the decimal separator too.
QGroupBox *dimensionBox(QWidget *parent, const QString &caption, const char *editName,
                        QLineEdit *&edit, const char *mmName, QRadioButton *&mm,
                        const char *mName, QRadioButton *&m)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(editName) + QLatin1String("Group"));
    edit = named(new QLineEdit(box), editName);
    edit->setAccessibleName(caption.trimmed());
    mm = named(new QRadioButton(QStringLiteral("mm"), box), mmName);
    m = named(new QRadioButton(QStringLiteral("m"), box), mName);
    mm->setChecked(true);
    // The filter's lambda outlives this function, so it holds a copy of the button pointer rather
    // than the reference parameter.
    QRadioButton *mmButton = mm;
    // The unit is checked at each key press: with "mm" checked only digits get through, so
    // millimetres stay whole numbers; after switching to "m" the separator is admitted.
    new KeyFilter(edit, [mmButton](QChar ch) {
        return KeyFilter::isDigit(ch) || (!mmButton->isChecked() && NumberEntry::isSeparator(ch));
    });
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(edit, 1);
    layout->addWidget(mm);
    layout->addWidget(m);
    return box;
}

// The several dimension groups in a column beside the "Number off" group.
QHBoxLayout *dimensionFields(std::initializer_list<QGroupBox *> dimensions, QGroupBox *number)
{
    auto *dims = new QVBoxLayout;
    for (QGroupBox *box : dimensions)
        dims->addWidget(box);
    auto *fields = new QHBoxLayout;
    fields->addLayout(dims, 1);
    // Top alignment keeps the "Number off" group at its own height beside the taller column of
    // dimensions.
    fields->addWidget(number, 0, Qt::AlignTop);
    return fields;
}

// A tab's layout: the picture with its texts beside it, the fields below.
void layOutTab(QWidget *page, QLabel *picture, std::initializer_list<QLabel *> texts, QLayout *fields)
{
    auto *column = new QVBoxLayout;
    for (QLabel *l : texts)
        column->addWidget(l);
    // The stretch holds the texts at the top beside the picture.
    column->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(column, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addStretch(1);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    // Enter presses the button that has the focus, else the dialog's default one.
    auto *b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(true);
    return b;
}

// A spin edit ignores a value from code outside its range: it keeps its value.
template <typename Spin>
void setSpin(Spin *spin, qint32 value)
{
    // For example, a quantity of 0 or 150 leaves the spin at its current value, which is 1 on a
    // new dialog.
    if (value >= spin->minimum() && value <= spin->maximum())
        spin->setValue(value);
}

// A dimension of 1000 mm or more is written in metres, a smaller one in millimetres.
void fillField(QLineEdit *edit, QRadioButton *mm, QRadioButton *m, qint32 millimetres)
{
    // The unit button is checked before the text is set: checking it runs DoUnitsChange on the old
    // text, and the setText that follows replaces whatever that produced. For example, 2400 checks
    // "m" and writes 2.4 metres with three decimals, while 999 checks "mm" and writes "999".
    if (millimetres >= 1000) {
        m->setChecked(true);
        edit->setText(Money::fixedText(Money::extendedProduct(millimetres, 0.001L), 3));
    } else {
        mm->setChecked(true);
        edit->setText(QString::number(millimetres));
    }
}

// An empty result means the text does not convert; the "mm" button says whether the text is read
// as millimetres or as metres.
std::optional<NumberEntry::Dimension> field(const QLineEdit *edit, const QRadioButton *mm)
{
    return NumberEntry::readDimension(edit->text(), mm->isChecked());
}

} // namespace

TCutDlgFrm::TCutDlgFrm(QWidget *parent, TCuttingList &list, const CurrencyUnits &currency)
    : QDialog(parent), List(&list), m_currency(currency)
{
    setObjectName(QStringLiteral("CutDlgFrm"));
    setWindowTitle(QStringLiteral("Add to cutting list"));
    HelpRouter::setHelpContext(this, HelpContext);
    // FormCreate: the working item.
    Item = std::make_unique<TCuttingListItem>();

    PC = named(new QStackedWidget(this), "PC");
    LinearTab = buildLinearTab();
    SquareTab = buildSquareTab();
    VolTab = buildVolTab();
    UnitTab = buildUnitTab();
    for (QWidget *page : {LinearTab, SquareTab, VolTab, UnitTab})
        PC->addWidget(page);

    auto *bottom = named(new QWidget(this), "BottomPanel");
    CancelBtn = button(bottom, "CancelBtn", QStringLiteral("Cancel"));
    AddBtn = button(bottom, "AddBtn", QStringLiteral("Add to cutting list"));
    // Add stays disabled until the fields of a dimension page convert; the per-item page enables
    // it when it is prepared.
    AddBtn->setEnabled(false);
    // Enter in a field commits, as far as the fields allow.
    AddBtn->setDefault(true);
    HelpBtn = button(bottom, "HelpBtn", QStringLiteral("Help"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(AddBtn);
    buttons->addWidget(HelpBtn);
    connect(CancelBtn, &QPushButton::clicked, this, &TCutDlgFrm::CancelBtnClick);
    connect(AddBtn, &QPushButton::clicked, this, &TCutDlgFrm::AddBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TCutDlgFrm::HelpBtnClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC);
    layout->addWidget(bottom);
    // The dialog keeps the size its layout asks for, so it fits whichever page is showing.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The unit buttons, by tag.
    const QRadioButton *const units[] = {VolWidthRBmm, VolWidthRBmetre, VolLengthRBmm,
                                         VolLengthRBmetre, VolThickRBmm, VolThickRBmetre,
                                         SqWidthRBmm, SqWidthRBmetre, SqLengthRBmm,
                                         SqLengthRBmetre, LengthRBmm, LengthRBmetre};
    // The order of this array must match the targets table in DoUnitsChange, because tag n means
    // the same button in both. Switching an exclusive pair emits toggled for both buttons, and
    // only the newly checked one calls DoUnitsChange.
    for (int tag = 0; tag < 12; ++tag) {
        connect(units[tag], &QRadioButton::toggled, this, [this, tag](bool checked) {
            if (checked)
                DoUnitsChange(tag);
        });
    }
    for (QLineEdit *edit : {LengthEdit})
        connect(edit, &QLineEdit::textChanged, this, &TCutDlgFrm::LengthEditChange);
    for (QLineEdit *edit : {SqLengthEdit, SqWidthEdit})
        connect(edit, &QLineEdit::textChanged, this, &TCutDlgFrm::DoSquareEditChange);
    for (QLineEdit *edit : {VolLengthEdit, VolWidthEdit, VolThickEdit})
        connect(edit, &QLineEdit::textChanged, this, &TCutDlgFrm::DoVolumeEditChange);
    connect(LengthSE, &QSpinBox::valueChanged, this, &TCutDlgFrm::LengthSEValueChanged);
    connect(SquareSE, &QSpinBox::valueChanged, this, &TCutDlgFrm::SquareSEValueChanged);
    connect(VolumeSE, &QSpinBox::valueChanged, this, &TCutDlgFrm::VolumeSEValueChanged);
    connect(NOffUpDn, &QDoubleSpinBox::valueChanged, this, &TCutDlgFrm::NOffUpDnValueChanged);
}

TCutDlgFrm::~TCutDlgFrm() = default;

QWidget *TCutDlgFrm::buildLinearTab()
{
    auto *page = named(new QWidget(PC), "LinearTab");
    Image1 = picture(page, "Image1", CutPictures::Kind::Length);
    SizeLabel = label(page, "SizeLabel");
    LinMaxSizeLabel = label(page, "LinMaxSizeLabel");
    LengthUnitCostLabel = label(page, "LengthUnitCostLabel");
    LengthCostLabel = label(page, "LengthCostLabel", CostPreview::emptyCostLabel());
    QGroupBox *length = dimensionBox(page, QStringLiteral(" Length "), "LengthEdit", LengthEdit,
                                     "LengthRBmm", LengthRBmm, "LengthRBmetre", LengthRBmetre);
    QGroupBox *number = numberOffBox(page, LengthSE, "LengthSE");

    auto *fields = new QHBoxLayout;
    fields->addWidget(length, 1);
    fields->addWidget(number);
    layOutTab(page, Image1, {SizeLabel, LinMaxSizeLabel, LengthUnitCostLabel, LengthCostLabel}, fields);
    return page;
}

QWidget *TCutDlgFrm::buildSquareTab()
{
    auto *page = named(new QWidget(PC), "SquareTab");
    Image2 = picture(page, "Image2", CutPictures::Kind::Sheet);
    SqSizeLabel = label(page, "SqSizeLabel");
    SqUnitCostLabel = label(page, "SqUnitCostLabel");
    SqMaxSizeLabel = label(page, "SqMaxSizeLabel");
    SqCostLabel = label(page, "SqCostLabel", CostPreview::emptyCostLabel());
    QGroupBox *length = dimensionBox(page, QStringLiteral(" Length "), "SqLengthEdit", SqLengthEdit,
                                     "SqLengthRBmm", SqLengthRBmm, "SqLengthRBmetre", SqLengthRBmetre);
    QGroupBox *width = dimensionBox(page, QStringLiteral(" Width"), "SqWidthEdit", SqWidthEdit,
                                    "SqWidthRBmm", SqWidthRBmm, "SqWidthRBmetre", SqWidthRBmetre);
    QGroupBox *number = numberOffBox(page, SquareSE, "SquareSE");

    layOutTab(page, Image2, {SqSizeLabel, SqUnitCostLabel, SqMaxSizeLabel, SqCostLabel},
              dimensionFields({length, width}, number));
    return page;
}

QWidget *TCutDlgFrm::buildVolTab()
{
    auto *page = named(new QWidget(PC), "VolTab");
    Image3 = picture(page, "Image3", CutPictures::Kind::Block);
    volUnitCostLabel = label(page, "volUnitCostLabel");
    VolMaxSizeLabel = label(page, "VolMaxSizeLabel");
    VolCostLabel = label(page, "VolCostLabel", CostPreview::emptyCostLabel());
    QGroupBox *length = dimensionBox(page, QStringLiteral(" Length "), "VolLengthEdit", VolLengthEdit,
                                     "VolLengthRBmm", VolLengthRBmm, "VolLengthRBmetre", VolLengthRBmetre);
    QGroupBox *width = dimensionBox(page, QStringLiteral(" Width"), "VolWidthEdit", VolWidthEdit,
                                    "VolWidthRBmm", VolWidthRBmm, "VolWidthRBmetre", VolWidthRBmetre);
    QGroupBox *thick = dimensionBox(page, QStringLiteral(" Thickness"), "VolThickEdit", VolThickEdit,
                                    "VolThickRBmm", VolThickRBmm, "VolThickRBmetre", VolThickRBmetre);
    QGroupBox *number = numberOffBox(page, VolumeSE, "VolumeSE");

    layOutTab(page, Image3, {volUnitCostLabel, VolMaxSizeLabel, VolCostLabel},
              dimensionFields({length, width, thick}, number));
    return page;
}

QWidget *TCutDlgFrm::buildUnitTab()
{
    auto *page = named(new QWidget(PC), "UnitTab");
    Image4 = picture(page, "Image4", CutPictures::Kind::Item);
    UnitSizeLabel = label(page, "UnitSizeLabel");
    UnitCostLabel = label(page, "UnitCostLabel");
    CostLabel = label(page, "CostLabel", CostPreview::emptyCostLabel());
    QGroupBox *number = numberOffBox(page, NOffUpDn, "NOffUpDn");

    auto *fields = new QHBoxLayout;
    fields->addWidget(number);
    fields->addStretch(1);
    layOutTab(page, Image4, {UnitSizeLabel, UnitCostLabel, CostLabel}, fields);
    return page;
}

// ---------------------------------------------------------------------------------------
// Preparing

TCutDlgFrm::Page TCutDlgFrm::pageFor(qint32 costType) const
{
    // Any cost type other than the three dimensioned ones, including CostEach, shows the per-item
    // page.
    switch (costType) {
    case CostPerMetre:
        return Page::Linear;
    case CostPerSquareMetre:
        return Page::Square;
    case CostPerCubicMetre:
        return Page::Volume;
    default:
        return Page::Unit;
    }
}

void TCutDlgFrm::showPage(Page page)
{
    switch (page) {
    case Page::Linear:
        PC->setCurrentWidget(LinearTab);
        break;
    case Page::Square:
        PC->setCurrentWidget(SquareTab);
        break;
    case Page::Volume:
        PC->setCurrentWidget(VolTab);
        break;
    case Page::Unit:
        PC->setCurrentWidget(UnitTab);
        break;
    }
}

QString TCutDlgFrm::sizeLabelText() const
{
    return QStringLiteral("size: ") + Item->SizeText;
}

QString TCutDlgFrm::maxSizeLabelText(bool lengthOnly) const
{
    // With MaxLength 2400 the text is "Max. available length 2400 mm"; with no length limit it is
    // empty. A width-only request also falls back to this text when MaxWidth is 0 or less.
    if (lengthOnly || MaxWidth <= 0)
        return MaxLength > 0 ? QStringLiteral("Max. available length %1 mm").arg(MaxLength) : QString();
    // For example, MaxLength 2440 and MaxWidth 1220 give "Max. available size 2440 mm x 1220 mm";
    // with MaxLength 0 only the width is named.
    if (MaxLength > 0)
        return QStringLiteral("Max. available size %1 mm x %2 mm").arg(MaxLength).arg(MaxWidth);
    return QStringLiteral("Max. available width %1 mm").arg(MaxWidth);
}

void TCutDlgFrm::setMaxSizeLabel(QLabel *label, bool lengthOnly) const
{
    const QString text = maxSizeLabelText(lengthOnly);
    label->setText(text);
    // An empty text hides the label, so a size with no limits shows no maximum line.
    label->setVisible(!text.isEmpty());
}

QString TCutDlgFrm::unitCostLabelText() const
{
    // An unknown cost type is labelled as CostEach, which matches the per-item page it is shown
    // on.
    const qint32 costType = pageFor(Item->CostType) == Page::Unit ? qint32(CostEach) : Item->CostType;
    // While adding, the label is built from the integer hundredths as given. While editing there
    // are no hundredths, so the row's stored double cost is used.
    if (Editing == 0)
        return CostPreview::unitCostLabelFromHundredths(m_addCost, costType, m_currency);
    return CostPreview::unitCostLabelFromCost(Item->UnitCost, costType, m_currency);
}

void TCutDlgFrm::PrepareAdd(const QString &materialName, const QString &sizeName, qint32 cost,
                            qint32 costType, const TSizeInfo &sizeInfo)
{
    Editing = 0;
    setWindowTitle(ShownText::caption(QStringLiteral("Add to cutting list - ") + materialName));
    Item->Name = materialName;
    // The cost arrives in hundredths and is stored in major units: for example, 1250 becomes
    // 12.50.
    Item->UnitCost = double(Money::extendedProduct(cost, 0.01L));
    Item->CostType = costType;
    Item->SizeText = sizeName;
    m_addCost = cost;
    MaxWidth = sizeInfo.MaxWidth;
    MaxLength = sizeInfo.MaxLength;

    const Page page = pageFor(costType);
    showPage(page);
    switch (page) {
    case Page::Linear:
        SizeLabel->setText(sizeLabelText());
        LengthUnitCostLabel->setText(unitCostLabelText());
        // The quantity comes from the new item's own starting value, and is applied only if it
        // lies in the spin's range.
        setSpin(LengthSE, Item->Quantity);
        setMaxSizeLabel(LinMaxSizeLabel, true);
        break;
    case Page::Square:
        SqSizeLabel->setText(sizeLabelText());
        SqUnitCostLabel->setText(unitCostLabelText());
        setSpin(SquareSE, Item->Quantity);
        setMaxSizeLabel(SqMaxSizeLabel, false);
        break;
    case Page::Volume:
        setSpin(VolumeSE, Item->Quantity);
        volUnitCostLabel->setText(unitCostLabelText());
        setMaxSizeLabel(VolMaxSizeLabel, false);
        break;
    case Page::Unit:
        UnitSizeLabel->setText(sizeLabelText());
        UnitCostLabel->setText(unitCostLabelText());
        // A per-item row needs no dimension, so the cost is previewed at once from the unit cost
        // and the count, and Add is enabled straight away.
        CostLabel->setText(CostPreview::costLabel(CostPreview::hundredths(Item->UnitCost, {}, Item->Quantity), m_currency));
        setSpin(NOffUpDn, Item->Quantity);
        AddBtn->setEnabled(true);
        break;
    }
}

bool TCutDlgFrm::PrepareEdit(int row)
{
    // A negative row is rejected before the list is asked. A null from GetItem also returns false
    // before any member is changed.
    const TCuttingListItem *source = row >= 0 ? List->GetItem(row) : nullptr;
    if (!source)
        return false;
    // EditIndex names the row that SetItem overwrites on commit.
    EditIndex = row;
    Editing = 1;
    Item->Assign(*source);
    // The row's own dimensions: the fields are filled from these, and the handlers that
    // filling runs write them back into the working item.
    const TCuttingListItem original = *source;
    setWindowTitle(ShownText::caption(QStringLiteral("Edit cutting list - ") + Item->Name));
    // Only the button text changes. Editing, which is now 1, is what makes AddBtnClick update the
    // row instead of adding one.
    AddBtn->setText(QStringLiteral("Update cutting list"));

    const Page page = pageFor(Item->CostType);
    showPage(page);
    switch (page) {
    case Page::Linear:
        SizeLabel->setText(sizeLabelText());
        LengthUnitCostLabel->setText(unitCostLabelText());
        setSpin(LengthSE, Item->Quantity);
        fillField(LengthEdit, LengthRBmm, LengthRBmetre, original.Length);
        setMaxSizeLabel(LinMaxSizeLabel, true);
        break;
    case Page::Square:
        SqSizeLabel->setText(sizeLabelText());
        SqUnitCostLabel->setText(unitCostLabelText());
        setSpin(SquareSE, Item->Quantity);
        // Filling the length while the width field is still empty runs DoSquareEditChange, which
        // finds the page incomplete and sets Item's width and length to 0. The width therefore
        // comes from original, and this last fill, with both fields complete, writes both values
        // back into Item.
        fillField(SqLengthEdit, SqLengthRBmm, SqLengthRBmetre, original.Length);
        fillField(SqWidthEdit, SqWidthRBmm, SqWidthRBmetre, original.Width);
        setMaxSizeLabel(SqMaxSizeLabel, false);
        break;
    case Page::Volume:
        setSpin(VolumeSE, Item->Quantity);
        volUnitCostLabel->setText(unitCostLabelText());
        fillField(VolLengthEdit, VolLengthRBmm, VolLengthRBmetre, original.Length);
        fillField(VolWidthEdit, VolWidthRBmm, VolWidthRBmetre, original.Width);
        fillField(VolThickEdit, VolThickRBmm, VolThickRBmetre, original.Thickness);
        setMaxSizeLabel(VolMaxSizeLabel, false);
        break;
    case Page::Unit:
        UnitSizeLabel->setText(sizeLabelText());
        UnitCostLabel->setText(unitCostLabelText());
        CostLabel->setText(CostPreview::costLabel(CostPreview::hundredths(Item->UnitCost, {}, Item->Quantity), m_currency));
        setSpin(NOffUpDn, Item->Quantity);
        AddBtn->setEnabled(true);
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Handlers

bool TCutDlgFrm::previewLinear()
{
    // An empty or unconvertible length shows the empty preview and reports failure; the caller
    // decides what that means for Add and for Item.
    const auto length = field(LengthEdit, LengthRBmm);
    if (!length) {
        LengthCostLabel->setText(CostPreview::emptyCostLabel());
        return false;
    }
    LengthCostLabel->setText(CostPreview::costLabel(
        CostPreview::hundredths(Item->UnitCost, {length->metres}, LengthSE->value()), m_currency));
    return true;
}

bool TCutDlgFrm::previewSquare()
{
    const auto length = field(SqLengthEdit, SqLengthRBmm);
    const auto width = field(SqWidthEdit, SqWidthRBmm);
    if (!length || !width) {
        SqCostLabel->setText(CostPreview::emptyCostLabel());
        return false;
    }
    // The dimensions go to CostPreview in metres, width before length, and the count is taken from
    // the page's own spin.
    SqCostLabel->setText(CostPreview::costLabel(
        CostPreview::hundredths(Item->UnitCost, {width->metres, length->metres}, SquareSE->value()), m_currency));
    return true;
}

bool TCutDlgFrm::previewVolume()
{
    const auto length = field(VolLengthEdit, VolLengthRBmm);
    const auto width = field(VolWidthEdit, VolWidthRBmm);
    const auto thick = field(VolThickEdit, VolThickRBmm);
    if (!length || !width || !thick) {
        VolCostLabel->setText(CostPreview::emptyCostLabel());
        return false;
    }
    // The order is width, length, thickness, the same order the square page uses for its first
    // two.
    VolCostLabel->setText(CostPreview::costLabel(CostPreview::hundredths(
        Item->UnitCost, {width->metres, length->metres, thick->metres}, VolumeSE->value()), m_currency));
    return true;
}

void TCutDlgFrm::LengthEditChange()
{
    const bool ok = previewLinear();
    AddBtn->setEnabled(ok);
    // The field is read again because previewLinear reports only success. On failure the length
    // becomes 0, so a partly typed entry never leaves an older value in Item.
    Item->Length = ok ? field(LengthEdit, LengthRBmm)->millimetres : 0;
}

void TCutDlgFrm::DoSquareEditChange()
{
    const bool ok = previewSquare();
    AddBtn->setEnabled(ok);
    // Both dimensions are set together: if either field fails, both become 0.
    Item->Width = ok ? field(SqWidthEdit, SqWidthRBmm)->millimetres : 0;
    Item->Length = ok ? field(SqLengthEdit, SqLengthRBmm)->millimetres : 0;
}

void TCutDlgFrm::DoVolumeEditChange()
{
    const bool ok = previewVolume();
    AddBtn->setEnabled(ok);
    Item->Width = ok ? field(VolWidthEdit, VolWidthRBmm)->millimetres : 0;
    Item->Length = ok ? field(VolLengthEdit, VolLengthRBmm)->millimetres : 0;
    // Thickness is stored here but is not part of CheckSize.
    Item->Thickness = ok ? field(VolThickEdit, VolThickRBmm)->millimetres : 0;
}

void TCutDlgFrm::LengthSEValueChanged()
{
    // The quantity is stored before the preview, and a failed preview does not change the Add
    // button.
    Item->Quantity = LengthSE->value();
    previewLinear();
}

void TCutDlgFrm::SquareSEValueChanged()
{
    Item->Quantity = SquareSE->value();
    previewSquare();
}

void TCutDlgFrm::VolumeSEValueChanged()
{
    Item->Quantity = VolumeSE->value();
    previewVolume();
}

void TCutDlgFrm::NOffUpDnValueChanged()
{
    // The preview prices the pieces as shown; the row keeps whole pieces.
    CostLabel->setText(CostPreview::costLabel(CostPreview::hundredths(Item->UnitCost, {}, NOffUpDn->value()), m_currency));
    // The preview above prices the fractional count as typed, while Item receives the count
    // rounded by Money::roundHalfEvenInt.
    Item->Quantity = qint32(Money::roundHalfEvenInt(NOffUpDn->value()));
}

void TCutDlgFrm::DoUnitsChange(int tag)
{
    struct Target
    {
        QLineEdit *edit;
        bool toMillimetres;
    };
    // The table is in the same tag order as the constructor's units array: an even tag is a "mm"
    // button, so its field is converted to millimetres; an odd tag is an "m" button.
    const Target targets[] = {
        {VolWidthEdit, true},  {VolWidthEdit, false}, {VolLengthEdit, true}, {VolLengthEdit, false},
        {VolThickEdit, true},  {VolThickEdit, false}, {SqWidthEdit, true},   {SqWidthEdit, false},
        {SqLengthEdit, true},  {SqLengthEdit, false}, {LengthEdit, true},    {LengthEdit, false},
    };
    // A tag outside 0 to 11 is ignored rather than indexing past the table.
    if (tag < 0 || tag >= 12)
        return;
    const Target &target = targets[tag];
    const QString text = target.edit->text();
    // An empty field has nothing to convert, so only the unit changes.
    if (text.isEmpty())
        return;
    // Setting the converted text emits textChanged, so the page's handler reads the field again
    // with the new unit and refreshes the preview and Item. For example, a metre reading is
    // rewritten as its millimetre text once "mm" is checked.
    guarded(this, [&] {
        target.edit->setText(target.toMillimetres ? NumberEntry::metresToMillimetreText(text)
                                                  : NumberEntry::millimetresToMetreText(text));
    });
}

bool TCutDlgFrm::CheckSize(QString &message) const
{
    switch (Item->CostType) {
    case CostPerMetre:
        // A maximum of 0 means no limit. The comparison is strict: with MaxLength 2400, a length
        // of 2400 passes and 3000 fails.
        if (MaxLength != 0 && Item->Length > MaxLength) {
            message = QStringLiteral("The length you have specified is larger than \rthe maximum "
                                     "available length of ")
                + QString::number(MaxLength) + QStringLiteral("mm.");
            return false;
        }
        return true;
    case CostPerSquareMetre:
    case CostPerCubicMetre:
        // Either dimension over its own limit fails the check. The message names both maxima, even
        // when one of them is 0, and each "\r" becomes a line break in TBadSizeFrm.
        if ((MaxLength != 0 && Item->Length > MaxLength) || (MaxWidth != 0 && Item->Width > MaxWidth)) {
            message = QStringLiteral("The size you have specified is larger than\rthe maximum "
                                     "available size of ")
                + QString::number(MaxLength) + QStringLiteral("mm x ") + QString::number(MaxWidth)
                + QLatin1Char('.');
            return false;
        }
        return true;
    default:
        // Per-item rows have no size to check, so they always pass.
        return true;
    }
}

void TCutDlgFrm::AddBtnClick()
{
    guarded(this, [this] {
        QString message;
        if (!CheckSize(message)) {
            TBadSizeFrm warning(this, message);
            // Only ChangeSize keeps the dialog open for correction. UseAnyway and the Closed
            // result both fall through and commit the row.
            if (warning.exec() == TBadSizeFrm::ChangeSize)
                return;
        }
        if (Editing == 0) {
            // The list receives its own copy, so the dialog's working Item is not handed over.
            auto row = std::make_unique<TCuttingListItem>();
            row->Assign(*Item);
            List->Add(std::move(row));
        } else {
            List->SetItem(EditIndex, *Item);
        }
        // The result is 1 only after the list has been changed.
        done(1);
    });
}

void TCutDlgFrm::CancelBtnClick()
{
    done(2);
}

void TCutDlgFrm::reject()
{
    // Escape and the close box end the dialog exactly as Cancel does, leaving the list unchanged.
    done(2);
}

void TCutDlgFrm::HelpBtnClick()
{
    // When no help router is installed, the button does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(HelpContext, this);
}

void TCutDlgFrm::showEvent(QShowEvent *event)
{
    // Focus is set after the base class has shown the dialog. FormShow reads Item's cost type, so
    // a Prepare call must already have set it.
    QDialog::showEvent(event);
    FormShow();
}

void TCutDlgFrm::FormShow()
{
    // Focus goes to the first field of the page that is showing: the length on the dimension
    // pages, the count on the per-item page.
    switch (pageFor(Item->CostType)) {
    case Page::Linear:
        LengthEdit->setFocus();
        break;
    case Page::Square:
        SqLengthEdit->setFocus();
        break;
    case Page::Volume:
        VolLengthEdit->setFocus();
        break;
    case Page::Unit:
        NOffUpDn->setFocus();
        break;
    }
}
