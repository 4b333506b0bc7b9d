/*
 * This dialog lets the user pick one property or one size to delete. SetMode must run after
 * construction to choose which: it sets the texts and help topic and fills the list, keeping each
 * row's ID in its UserRole data. Picking a row enables Apply and names the choice below the title.
 * Apply asks for confirmation and then accepts, leaving the caller to read SelectedID and do the
 * deleting.
 */
#include "delpropsizefrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "helprouter.h"
#include "listpick.h"
#include "prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

using DialogParts::label;

TDelPropSizeFrm::TDelPropSizeFrm(const TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner), m_config(Config)
{
    setObjectName(QStringLiteral("DelPropSizeFrm"));

    Listbox = new QListWidget(this);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    TitleLabel = label(QString(), this, QStringLiteral("TitleLabel"));
    TitleLabel->setBuddy(Listbox);
    DeleteLabel = label(QString(), this, QStringLiteral("DeleteLabel"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The warning icon is drawn at the style's message-box icon size, so it matches the platform's
    // own warnings.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    Image1->setAccessibleName(QStringLiteral("Warning"));
    QLabel *cautionLabel = label(QStringLiteral("Use this option with caution."), this);
    WarnLabel = label(QString(), this, QStringLiteral("WarnLabel"));
    CancelBtn = DialogParts::button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), this);
    ApplyBtn = DialogParts::button(QString(), QStringLiteral("ApplyBtn"), this);
    helpBtn = DialogParts::button(QStringLiteral("Help"), QStringLiteral("helpBtn"), this);
    // Apply stays off until ListBoxClick sees a picked row.
    ApplyBtn->setEnabled(false);

    auto *warning = new QHBoxLayout;
    warning->addWidget(Image1);
    warning->addWidget(cautionLabel, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(TitleLabel);
    right->addWidget(DeleteLabel);
    right->addLayout(warning);
    right->addWidget(WarnLabel);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Listbox);
    top->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpBtn);
    buttons->addStretch();
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Listbox, &QListWidget::itemSelectionChanged, this, &TDelPropSizeFrm::ListBoxClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TDelPropSizeFrm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDelPropSizeFrm::CancelBtnClick);
    connect(helpBtn, &QPushButton::clicked, this, &TDelPropSizeFrm::HelpBtnClick);

    // FormCreate
    DeleteLabel->clear();
    // Mode 0 means no list has been chosen yet. Until SetMode runs, the list is empty and the
    // title and Apply labels are blank.
    Mode = 0;
}

void TDelPropSizeFrm::SetMode(int NewMode)
{
    // Any value other than 1 or 2 changes nothing, leaving the earlier mode, texts and list in
    // place.
    if (NewMode == 1) {
        Mode = 1;
        setWindowTitle(QStringLiteral("Delete property"));
        TitleLabel->setText(QStringLiteral("Select the property you want to delete."));
        ApplyBtn->setText(QStringLiteral("Delete property"));
        WarnLabel->setText(QStringLiteral("Deleting a property will also delete this\n"
                                          "property from all the materials in the\ndatabase."));
        Listbox->setAccessibleName(QStringLiteral("Properties"));
        FillPropertyList();
        HelpRouter::setHelpContext(this, EditorHelp::DeleteProperty);
    } else if (NewMode == 2) {
        Mode = 2;
        setWindowTitle(QStringLiteral("Delete size"));
        TitleLabel->setText(QStringLiteral("Select the size you want to delete."));
        ApplyBtn->setText(QStringLiteral("Delete size"));
        WarnLabel->setText(QStringLiteral("Deleting a size will also delete this\n"
                                          "size from all the materials in the\ndatabase."));
        Listbox->setAccessibleName(QStringLiteral("Sizes"));
        FillSizeList();
        HelpRouter::setHelpContext(this, EditorHelp::DeleteSize);
    }
}

void TDelPropSizeFrm::FillPropertyList()
{
    // Signals are blocked while the list is refilled, so ListBoxClick does not run for the
    // clearing or for each added row.
    const QSignalBlocker blocker(Listbox);
    Listbox->clear();
    for (int i = 0; i < m_config.PropertyCount(); ++i) {
        qint32 id = -1;
        QString name;
        m_config.GetProperty(i, id, name);
        // An index for which GetProperty leaves the ID at -1 gets no row, so the list can be
        // shorter than PropertyCount.
        if (id == -1)
            continue;
        auto *item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, id);
        Listbox->addItem(item);
    }
}

void TDelPropSizeFrm::FillSizeList()
{
    const QSignalBlocker blocker(Listbox);
    Listbox->clear();
    for (int i = 0; i < m_config.SizeCount(); ++i) {
        auto *item = new QListWidgetItem(m_config.SizeName(i));
        // Every size is listed, each carrying its ID rather than its index, since indices shift as
        // sizes are removed.
        item->setData(Qt::UserRole, m_config.SizeID(i));
        Listbox->addItem(item);
    }
}

qint32 TDelPropSizeFrm::SelectedID() const
{
    const QListWidgetItem *item = ListPick::item(Listbox);
    // Returns -1 when nothing is picked, the same value the property list treats as no property.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TDelPropSizeFrm::ListBoxClick()
{
    // Only a picked row may be deleted; a row that is merely current (the list took the
    // focus) names nothing, nor does a row whose selection was taken back.
    const QListWidgetItem *item = ListPick::item(Listbox);
    ApplyBtn->setEnabled(item != nullptr);
    if (!item) {
        DeleteLabel->clear();
        return;
    }
    const qint32 id = item->data(Qt::UserRole).toInt();
    // Any mode other than 1 is read as sizes. The size is looked up by ID, and an ID that is no
    // longer found leaves only the prefix.
    if (Mode == 1)
        DeleteLabel->setText(QStringLiteral("Selected property: ") + m_config.PropertyNameByID(id));
    else
    {
        const int index = m_config.IndexOfSize(id);
        DeleteLabel->setText(QStringLiteral("Selected size: ") + (index >= 0 ? m_config.SizeName(index) : QString()));
    }
}

void TDelPropSizeFrm::ApplyBtnClick()
{
    // Only Yes accepts. Cancel leaves the dialog open with the same row picked.
    if (Prompter::ask(this, Prompter::Kind::Confirmation, QStringLiteral("Confirm delete"),
                      Prompter::Yes | Prompter::Cancel)
        == Prompter::ResultYes)
        accept();
}

void TDelPropSizeFrm::CancelBtnClick()
{
    reject();
}

void TDelPropSizeFrm::HelpBtnClick()
{
    // Nothing happens when no help router is installed. The topic follows the mode, with sizes for
    // any mode other than 1.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(Mode == 1 ? EditorHelp::DeleteProperty : EditorHelp::DeleteSize, this);
}
