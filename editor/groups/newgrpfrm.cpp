/*
 * Builds the new-group dialog: a label showing the ID from SetGroupID, a name box, and Create
 * group and Cancel buttons. Create group is enabled only while the box holds text, and Enter in
 * the box acts like it. The name is accepted only when it is non-empty and ByteWriter reports no
 * encoding problem; GroupName then returns it.
 */
#include "newgrpfrm.h"

#include "prompter.h"
#include "bytestream.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewGrpFrm::TNewGrpFrm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("NewGrpFrm"));
    setWindowTitle(QStringLiteral("Create a new materials group"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    GroupIDLabel = new QLabel(this);
    GroupIDLabel->setObjectName(QStringLiteral("GroupIDLabel"));
    auto *prompt = new QLabel(QStringLiteral("Enter a name for the new group"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    prompt->setBuddy(NameEdit);
    NameEdit->setAccessibleName(QStringLiteral("Enter a name for the new group"));
    ApplyBtn = new QPushButton(QStringLiteral("Create group"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // With autoDefault off, Enter in the name box presses no button; returnPressed reaches
    // NameEditKeyPress instead.
    for (QPushButton *b : {ApplyBtn, CancelBtn})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupIDLabel);
    layout->addWidget(prompt);
    layout->addWidget(NameEdit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(NameEdit, &QLineEdit::textChanged, this, &TNewGrpFrm::NameEditChange);
    connect(NameEdit, &QLineEdit::returnPressed, this, &TNewGrpFrm::NameEditKeyPress);
    connect(ApplyBtn, &QPushButton::clicked, this, &TNewGrpFrm::SpeedButton1Click);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewGrpFrm::SpeedButton2Click);
}

void TNewGrpFrm::NameEditChange()
{
    ApplyBtn->setEnabled(!NameEdit->text().isEmpty());
}

void TNewGrpFrm::NameEditKeyPress()
{
    // When the box is empty, Enter is ignored without a message.
    if (!NameEdit->text().isEmpty())
        SpeedButton1Click();
}

void TNewGrpFrm::SpeedButton1Click()
{
    // Tested again here because the slot is also reached from NameEditKeyPress and not only
    // through the enabled button.
    if (NameEdit->text().isEmpty()) {
        Prompter::information(this, QStringLiteral("You must give the new group a name"));
        return;
    }
    const QString problem = ByteWriter::unencodableMessage(NameEdit->text());
    if (!problem.isEmpty()) {
        Prompter::information(this, problem);
        return;
    }
    accept();
}

void TNewGrpFrm::SpeedButton2Click()
{
    reject();
}

void TNewGrpFrm::SetGroupID(qint32 GroupID)
{
    GroupIDLabel->setText(QStringLiteral("Group ID: ") + QString::number(GroupID));
}

QString TNewGrpFrm::GroupName() const
{
    return NameEdit->text();
}
