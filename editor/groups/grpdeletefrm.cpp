/*
 * Builds the delete-group dialog: a list of the configuration's groups filled through
 * GroupList::fill, a caution text with a warning image, and Help, Cancel and Delete buttons.
 * Picking a row names the group in GroupLabel and enables Delete. Delete asks for confirmation and
 * accepts only on Yes, after which SelectedGroupID gives the chosen ID. m_config is const, so the
 * dialog itself deletes nothing.
 */
#include "grpdeletefrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "grouplist.h"
#include "helprouter.h"
#include "listpick.h"
#include "prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TGrpDeleteFrm::TGrpDeleteFrm(const TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner), m_config(Config)
{
    setObjectName(QStringLiteral("GrpDeleteFrm"));
    setWindowTitle(QStringLiteral("Delete group"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    HelpRouter::setHelpContext(this, EditorHelp::DeleteGroup);

    auto *prompt = new QLabel(QStringLiteral("Select the group you want to delete."), this);
    GroupListbox = new QListWidget(this);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    prompt->setBuddy(GroupListbox);
    GroupListbox->setAccessibleName(QStringLiteral("Select the group you want to delete."));
    GroupLabel = DialogParts::label(QString(), this, QStringLiteral("GroupLabel"));
    WarningImage = DialogParts::warningImage(this);
    auto *caution = new QLabel(QStringLiteral("Use this option with caution."), this);
    auto *consequence = new QLabel(QStringLiteral("Deleting a group will also delete\nall the materials within that group."), this);

    const auto button = [this](const QString &text, const QString &name) {
        return DialogParts::button(text, name, this);
    };
    helpBtn = button(QStringLiteral("Help"), QStringLiteral("helpBtn"));
    CancelBtn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"));
    ApplyBtn = button(QStringLiteral("Delete group"), QStringLiteral("ApplyBtn"));
    // Delete stays off until GroupListboxClick sees a picked row.
    ApplyBtn->setEnabled(false);

    auto *warning = new QGridLayout;
    warning->addWidget(WarningImage, 0, 0, 2, 1, Qt::AlignTop);
    warning->addWidget(caution, 0, 1);
    warning->addWidget(consequence, 1, 1);
    QHBoxLayout *buttons = DialogParts::buttonRow({helpBtn}, {CancelBtn, ApplyBtn});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(GroupListbox);
    layout->addWidget(GroupLabel);
    layout->addLayout(warning);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(GroupListbox, &QListWidget::itemSelectionChanged, this, &TGrpDeleteFrm::GroupListboxClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TGrpDeleteFrm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGrpDeleteFrm::CancelBtnClick);
    connect(helpBtn, &QPushButton::clicked, this, &TGrpDeleteFrm::HelpBtnClick);

    FillGroups();
}

void TGrpDeleteFrm::FillGroups()
{
    GroupList::fill(GroupListbox, m_config);
}

qint32 TGrpDeleteFrm::SelectedGroupID() const
{
    // ListPick::item picks the row; when it yields none, the result is -1, meaning no group.
    const QListWidgetItem *item = ListPick::item(GroupListbox);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TGrpDeleteFrm::GroupListboxClick()
{
    const QListWidgetItem *item = ListPick::item(GroupListbox);
    // With no row picked, the label and the Delete button are left as they were.
    if (!item)
        return;
    GroupLabel->setText(QStringLiteral("Group selected: ") + item->text());
    ApplyBtn->setEnabled(true);
}

void TGrpDeleteFrm::ApplyBtnClick()
{
    // Any answer other than Yes, including Cancel, leaves the dialog open so another group can be
    // picked.
    if (Prompter::ask(this, Prompter::Kind::Confirmation, QStringLiteral("Confirm delete"),
                      Prompter::Yes | Prompter::Cancel)
        == Prompter::ResultYes)
        accept();
}

void TGrpDeleteFrm::CancelBtnClick()
{
    reject();
}

void TGrpDeleteFrm::HelpBtnClick()
{
    // Without an installed router, Help does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::DeleteGroup, this);
}
