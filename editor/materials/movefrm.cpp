/*
 * A modal dialog where the user picks a destination group from the group list and one of two move
 * types. The caller runs exec() and, on acceptance, reads ItemIndex() and DestGroup. Selecting a
 * row stores that row's Qt::UserRole ID in DestGroup and names the group in NewGpLabel. Each list
 * selection and radio click then goes through updateApply, which keeps Apply off until the
 * destination differs from SourceGroup and a move type is checked.
 */
#include "movefrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "grouplist.h"
#include "helprouter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

// DestGroup starts equal to SourceGroup, which keeps Apply off until another group is selected.
TMoveFrm::TMoveFrm(const TConfiguration &Config, qint32 Group, QWidget *Owner)
    : QDialog(Owner), SourceGroup(Group), DestGroup(Group), m_config(Config)
{
    setObjectName(QStringLiteral("MoveFrm"));
    setWindowTitle(QStringLiteral("Move materials to another group"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    HelpRouter::setHelpContext(this, EditorHelp::MoveMaterials);

    GroupListbox = new QListWidget(this);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    GroupListbox->setAccessibleName(QStringLiteral("Destination group"));
    WarningImage = DialogParts::warningImage(this);
    auto *caution = new QLabel(QStringLiteral("Use this option with caution."), this);
    auto *choose = new QLabel(QStringLiteral("Choose a destination group to\nmove the materials(s) to."), this);
    choose->setBuddy(GroupListbox);
    NewGpLabel = DialogParts::label(QStringLiteral("Destination group: "), this, QStringLiteral("NewGpLabel"));

    MatchRG = new QGroupBox(QStringLiteral(" Type of move "), this);
    MatchRG->setObjectName(QStringLiteral("MatchRG"));
    RemoveRadio = new QRadioButton(QStringLiteral("Remove properties + sizes not in new group"), MatchRG);
    RemoveRadio->setObjectName(QStringLiteral("RemoveRadio"));
    AddRadio = new QRadioButton(QStringLiteral("Add properties + sizes to the new group"), MatchRG);
    AddRadio->setObjectName(QStringLiteral("AddRadio"));
    MatchButtons = new QButtonGroup(this);
    // The button ids are the MoveType values, so checkedId() gives the chosen move type directly.
    MatchButtons->addButton(RemoveRadio, DropExtras);
    MatchButtons->addButton(AddRadio, AddMissing);
    auto *matchLayout = new QVBoxLayout(MatchRG);
    matchLayout->addWidget(RemoveRadio);
    matchLayout->addWidget(AddRadio);

    const auto button = [this](const QString &text, const QString &name) {
        return DialogParts::button(text, name, this);
    };
    HelpBtn = button(QStringLiteral("Help"), QStringLiteral("HelpBtn"));
    CancelBtn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"));
    OkBtn = button(QStringLiteral("Apply"), QStringLiteral("OkBtn"));
    OkBtn->setEnabled(false);

    auto *warning = new QHBoxLayout;
    warning->addWidget(WarningImage, 0, Qt::AlignTop);
    warning->addWidget(caution, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(warning);
    right->addWidget(choose);
    right->addWidget(NewGpLabel);
    right->addWidget(MatchRG);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(GroupListbox);
    body->addLayout(right);
    DialogParts::fixedFrame(this, body, DialogParts::buttonRow({HelpBtn}, {CancelBtn, OkBtn}));

    connect(GroupListbox, &QListWidget::itemSelectionChanged, this, &TMoveFrm::GroupListboxClick);
    connect(MatchButtons, &QButtonGroup::idClicked, this, &TMoveFrm::MatchRGClick);
    connect(OkBtn, &QPushButton::clicked, this, &TMoveFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TMoveFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TMoveFrm::SpeedButton1Click);

    FillGroups();
}

void TMoveFrm::FillGroups()
{
    GroupList::fill(GroupListbox, m_config);
}

int TMoveFrm::ItemIndex() const
{
    // QButtonGroup::checkedId returns -1 while no radio button is checked, and the constructor
    // checks none.
    return MatchButtons->checkedId();
}

void TMoveFrm::updateApply()
{
    // For example, source 4, destination 7 and AddRadio checked enables Apply. Picking group 4
    // again, or having no type checked, disables it.
    OkBtn->setEnabled(DestGroup != SourceGroup && ItemIndex() != -1);
}

void TMoveFrm::GroupListboxClick()
{
    const QListWidgetItem *item = GroupListbox->currentItem();
    // A current item can exist without being selected, so only a selected row changes DestGroup.
    // updateApply still runs either way.
    if (item && item->isSelected()) {
        DestGroup = item->data(Qt::UserRole).toInt();
        NewGpLabel->setText(QStringLiteral("Destination group: ") + m_config.GroupNameByID(DestGroup));
    }
    updateApply();
}

void TMoveFrm::MatchRGClick()
{
    updateApply();
}

void TMoveFrm::OKBtnClick()
{
    accept();
}

void TMoveFrm::CancelBtnClick()
{
    reject();
}

void TMoveFrm::SpeedButton1Click()
{
    // Help is shown only when a HelpRouter is installed; otherwise the button does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::MoveMaterials, this);
}
