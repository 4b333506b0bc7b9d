/*
 * A modal dialog that asks for the factor every cost is to be multiplied by. The edit takes digits
 * and dots, and Apply is enabled while the edit is non-empty. Apply accepts only when
 * SizeCosts::readFactor gives a value; otherwise it shows "not a valid number" and the dialog
 * stays open. After acceptance the caller reads Factor(), which parses the text again.
 */
#include "mcfrm.h"

#include "prompter.h"
#include "sizecosts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TMCFrm::TMCFrm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("MCFrm"));
    setWindowTitle(QStringLiteral("Convert costs"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *step1 = new QLabel(QStringLiteral("1. Enter a conversion factor."), this);
    auto *step2 = new QLabel(QStringLiteral("2. Click the Apply button"), this);
    auto *step3 = new QLabel(QStringLiteral("3. Save the database to make the changes permanent."), this);
    auto *factorLabel = new QLabel(QStringLiteral("Conversion factor"), this);
    ConEdit = new QLineEdit(this);
    ConEdit->setObjectName(QStringLiteral("ConEdit"));
    ConEdit->setAccessibleName(QStringLiteral("Conversion factor"));
    // Digits and ".", typed or pasted.
    ConEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), ConEdit));
    factorLabel->setBuddy(ConEdit);
    OKBtn = new QPushButton(QStringLiteral("Apply"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Disabled at first because the edit starts empty.
    OKBtn->setEnabled(false);
    SpTBXButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    SpTBXButton2->setObjectName(QStringLiteral("SpTBXButton2"));
    for (QPushButton *b : {OKBtn, SpTBXButton2})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(SpTBXButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(step1);
    layout->addWidget(step2);
    layout->addWidget(step3);
    layout->addWidget(factorLabel);
    layout->addWidget(ConEdit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ConEdit, &QLineEdit::textChanged, this, &TMCFrm::ConEditChange);
    connect(OKBtn, &QPushButton::clicked, this, &TMCFrm::OkBtnClick);
    connect(SpTBXButton2, &QPushButton::clicked, this, &TMCFrm::SpeedButton2Click);
}

std::optional<float> TMCFrm::Factor() const
{
    return SizeCosts::readFactor(ConEdit->text());
}

void TMCFrm::ConEditChange()
{
    // Only emptiness is checked here. The validator lets through texts with more than one dot,
    // such as "1.2.3", so the real check waits for OkBtnClick.
    OKBtn->setEnabled(!ConEdit->text().isEmpty());
}

void TMCFrm::OkBtnClick()
{
    // Factor is evaluated here and again by the caller after acceptance; both calls read the same
    // unchanged text.
    if (Factor())
        accept();
    else
        Prompter::information(this, QStringLiteral("not a valid number"));
}

void TMCFrm::SpeedButton2Click()
{
    reject();
}
