/*
 * A modal dialog that takes a width and a thickness in millimetres as digit-only texts and accepts
 * only when both read as 32-bit integers. Typing in either edit enables "Add to costs" once both
 * are non-empty. Clicking it re-reads both texts and either accepts or shows "Invalid sizes" and
 * stays open. After acceptance the caller reads Width() and Thickness(), which parse the same
 * texts again.
 */
#include "autocostfrm.h"

#include "prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace {

// Digits only, typed or pasted.
QLineEdit *digitsEdit(QWidget *parent, const QString &name, const QString &label)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    // The pattern forbids signs and separators, so a value is never negative. It does not bound
    // the length, so "99999999999" gets through here and only fails later in toInt32.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

std::optional<qint32> toInt32(const QString &text)
{
    bool ok = false;
    // toInt fails on empty text and on values past the int range, such as "2147483648". "0" reads
    // as 0 and is accepted.
    const int value = text.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

} // namespace

TAutoCostFrm::TAutoCostFrm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("AutoCostFrm"));
    setWindowTitle(QStringLiteral("Calculate cost"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *intro = new QLabel(QStringLiteral("This will calculate a cost per metre  from a cubic metre cost."), this);
    WidthEdit = digitsEdit(this, QStringLiteral("WidthEdit"), QStringLiteral("Width (mm)"));
    HeightEdit = digitsEdit(this, QStringLiteral("HeightEdit"), QStringLiteral("Thickness (mm)"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("Add to costs"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Starts disabled because both edits start empty; WidthEditChange keeps it in step from then
    // on.
    OKBtn->setEnabled(false);
    // With autoDefault off, neither button becomes the dialog's default when it gains focus.
    for (QPushButton *b : {CancelBtn, OKBtn})
        b->setAutoDefault(false);

    auto *widthLabel = new QLabel(QStringLiteral("Width (mm)"), this);
    widthLabel->setBuddy(WidthEdit);
    auto *heightLabel = new QLabel(QStringLiteral("Thickness (mm)"), this);
    heightLabel->setBuddy(HeightEdit);
    auto *edits = new QVBoxLayout;
    edits->addWidget(widthLabel);
    edits->addWidget(WidthEdit);
    edits->addWidget(heightLabel);
    edits->addWidget(HeightEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(edits);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(WidthEdit, &QLineEdit::textChanged, this, &TAutoCostFrm::WidthEditChange);
    // Both edits share one slot because the enabling rule depends on both texts.
    connect(HeightEdit, &QLineEdit::textChanged, this, &TAutoCostFrm::WidthEditChange);
    connect(OKBtn, &QPushButton::clicked, this, &TAutoCostFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAutoCostFrm::CancelBtnClick);
}

bool TAutoCostFrm::SizesValid() const
{
    return toInt32(WidthEdit->text()) && toInt32(HeightEdit->text());
}

qint32 TAutoCostFrm::Width() const
{
    return toInt32(WidthEdit->text()).value_or(0);
}

qint32 TAutoCostFrm::Thickness() const
{
    return toInt32(HeightEdit->text()).value_or(0);
}

void TAutoCostFrm::WidthEditChange()
{
    // Only emptiness is checked here, so an over-long number still enables the button and is
    // caught in OKBtnClick.
    OKBtn->setEnabled(!WidthEdit->text().isEmpty() && !HeightEdit->text().isEmpty());
}

void TAutoCostFrm::OKBtnClick()
{
    if (SizesValid())
        accept();
    else
        Prompter::information(this, QStringLiteral("Invalid sizes"));
}

void TAutoCostFrm::CancelBtnClick()
{
    reject();
}
