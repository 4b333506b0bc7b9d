/*
 * A two-page wizard dialog that collects a material's group, name and two optional name/value
 * fields. In new mode the user picks a group and types a name on the first page, Next moves to the
 * 2×2 field grid, and Apply validates before accepting. In edit mode the caller calls EditMaterial
 * before exec(), which jumps straight to the field page with the name in AlterNameEdit and with
 * Next and Back disabled. After acceptance the caller reads SelectedGroupID() and Fields(), which
 * takes the name from NameEdit or AlterNameEdit according to the mode.
 */
#include "newmatfrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "grouplist.h"
#include "helprouter.h"
#include "material.h"
#include "prompter.h"
#include "bytestream.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// NewMode chooses the help topic here and in HelpBtnClick, and it chooses the edit box that Fields
// reads the name from.
TNewMatFrm::TNewMatFrm(const TConfiguration &Config, bool NewMode, QWidget *Owner)
    : QDialog(Owner), m_config(Config), m_newMode(NewMode)
{
    setObjectName(QStringLiteral("NewMatFrm"));
    setWindowTitle(QStringLiteral("Create a new material"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    HelpRouter::setHelpContext(this, m_newMode ? EditorHelp::NewMaterial : EditorHelp::EditMaterial);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Page 1: group and name.
    GroupPage = new QWidget(PageControl);
    GroupPage->setObjectName(QStringLiteral("GroupPage"));
    auto *chooseLabel = new QLabel(QStringLiteral("1. Choose a group for the new material."), GroupPage);
    GroupListBox = new QListWidget(GroupPage);
    GroupListBox->setObjectName(QStringLiteral("GroupListBox"));
    chooseLabel->setBuddy(GroupListBox);
    GroupListBox->setAccessibleName(QStringLiteral("1. Choose a group for the new material."));
    GroupLabel = DialogParts::label(QString(), GroupPage, QStringLiteral("GroupLabel"));
    auto *nameLabel = new QLabel(QStringLiteral("2. Enter the name for the new material."), GroupPage);
    NameEdit = new QLineEdit(GroupPage);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    nameLabel->setBuddy(NameEdit);
    NameEdit->setAccessibleName(QStringLiteral("2. Enter the name for the new material."));
    auto *groupLayout = new QVBoxLayout(GroupPage);
    groupLayout->addWidget(chooseLabel);
    groupLayout->addWidget(GroupListBox);
    groupLayout->addWidget(GroupLabel);
    groupLayout->addWidget(nameLabel);
    groupLayout->addWidget(NameEdit);
    PageControl->addWidget(GroupPage);

    // Page 2: the optional fields (and the new name in edit mode).
    FieldsPage = new QWidget(PageControl);
    FieldsPage->setObjectName(QStringLiteral("FieldsPage"));
    CurrentNameLabel = new QLabel(QStringLiteral("New name"), FieldsPage);
    CurrentNameLabel->setObjectName(QStringLiteral("CurrentNameLabel"));
    AlterNameEdit = new QLineEdit(FieldsPage);
    AlterNameEdit->setObjectName(QStringLiteral("AlterNameEdit"));
    CurrentNameLabel->setBuddy(AlterNameEdit);
    AlterNameEdit->setAccessibleName(QStringLiteral("New name"));
    // The rename row stays hidden in new mode; only EditMaterial shows it.
    CurrentNameLabel->hide();
    AlterNameEdit->hide();
    InfoLabel = new QLabel(QStringLiteral("The following information can optionally be included."), FieldsPage);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    auto *ruleLabel = new QLabel(QStringLiteral("[If you enter a field name, you must also have a field value.]"), FieldsPage);
    grid = new QTableWidget(2, 2, FieldsPage);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Field name"), QStringLiteral("Field value")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 150);
    grid->setMinimumWidth(380);
    grid->setTabKeyNavigation(true);
    grid->setAccessibleName(QStringLiteral("Optional fields"));
    // Every cell gets an item up front, so grid->item() is never null for rows 0 and 1, which the
    // setText calls in EditMaterial rely on.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            grid->setItem(r, c, new QTableWidgetItem);
    // The height fits the header and both rows, plus the frame at top and bottom.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 2 * grid->rowHeight(0)
                         + 2 * grid->frameWidth());
    auto *fieldsLayout = new QVBoxLayout(FieldsPage);
    fieldsLayout->addWidget(CurrentNameLabel);
    fieldsLayout->addWidget(AlterNameEdit);
    fieldsLayout->addWidget(InfoLabel);
    fieldsLayout->addWidget(ruleLabel);
    fieldsLayout->addWidget(grid);
    fieldsLayout->addStretch();
    PageControl->addWidget(FieldsPage);

    DialogParts::helpFirstWizardFrame(this, PageControl, HelpBtn, BackBtn, NextBtn, CancelBtn, ApplyBtn);

    connect(GroupListBox, &QListWidget::itemSelectionChanged, this, &TNewMatFrm::GroupListBoxClick);
    connect(NameEdit, &QLineEdit::textChanged, this, &TNewMatFrm::NameEditChange);
    connect(NameEdit, &QLineEdit::returnPressed, this, &TNewMatFrm::NameEditKeyPress);
    connect(NextBtn, &QPushButton::clicked, this, &TNewMatFrm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewMatFrm::BackBtnClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TNewMatFrm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewMatFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewMatFrm::HelpBtnClick);

    FillGroups();
    GroupLabel->clear();
    PageControl->setCurrentWidget(GroupPage);
}

void TNewMatFrm::FillGroups()
{
    GroupList::fill(GroupListBox, m_config);
}

bool TNewMatFrm::groupSelected() const
{
    const QListWidgetItem *item = GroupListBox->currentItem();
    return item && item->isSelected();
}

qint32 TNewMatFrm::SelectedGroupID() const
{
    // The group ID comes from the selected row's Qt::UserRole data; the result is -1 when no row
    // is selected.
    return groupSelected() ? GroupListBox->currentItem()->data(Qt::UserRole).toInt() : -1;
}

void TNewMatFrm::EditMaterial(const TXMaterial &Material)
{
    // Next and Back are disabled so the group page cannot be reached, and Apply is enabled at
    // once.
    NextBtn->setEnabled(false);
    BackBtn->setEnabled(false);
    PageControl->setCurrentWidget(FieldsPage);
    CurrentNameLabel->show();
    AlterNameEdit->show();
    AlterNameEdit->setText(Material.Name);
    ApplyBtn->setEnabled(true);
    grid->item(0, 0)->setText(Material.Field1Name);
    grid->item(0, 1)->setText(Material.Field1Value);
    grid->item(1, 0)->setText(Material.Field2Name);
    grid->item(1, 1)->setText(Material.Field2Value);
    AlterNameEdit->setFocus();
}

QString TNewMatFrm::FieldText(int Row, int Column) const
{
    // Row is 1-based; Column 0 is the name and 1 is the value. So FieldText(2, 1) reads the item
    // at grid row 1, column 1.
    const QTableWidgetItem *item = grid->item(Row - 1, Column);
    return item ? item->text() : QString();
}

bool TNewMatFrm::FieldsValid() const
{
    // A field with a value but no name fails, while a name without a value, or an empty row,
    // passes. For row 1 = ("", "5") the result is false.
    for (int row = 1; row <= 2; ++row)
        if (!FieldText(row, 1).isEmpty() && FieldText(row, 0).isEmpty())
            return false;
    return true;
}

NewMaterialFields TNewMatFrm::Fields() const
{
    NewMaterialFields fields;
    fields.Name = m_newMode ? NameEdit->text() : AlterNameEdit->text();
    fields.Field1Name = FieldText(1, 0);
    fields.Field1Value = FieldText(1, 1);
    fields.Field2Name = FieldText(2, 0);
    fields.Field2Value = FieldText(2, 1);
    return fields;
}

void TNewMatFrm::GroupListBoxClick()
{
    if (!groupSelected())
        return;
    GroupLabel->setText(QStringLiteral("Group selected: ") + GroupListBox->currentItem()->text());
    // Next also needs a non-empty name, and focus moves to NameEdit so one can be typed.
    NextBtn->setEnabled(!NameEdit->text().isEmpty());
    NameEdit->setFocus();
}

void TNewMatFrm::NameEditChange()
{
    NextBtn->setEnabled(!NameEdit->text().isEmpty() && groupSelected());
}

void TNewMatFrm::NameEditKeyPress()
{
    // Return in the name box acts as Next, but only when Next would be allowed.
    if (!NameEdit->text().isEmpty() && groupSelected())
        NextBtnClick();
}

void TNewMatFrm::NextBtnClick()
{
    PageControl->setCurrentWidget(FieldsPage);
    NextBtn->setEnabled(false);
    BackBtn->setEnabled(true);
    ApplyBtn->setEnabled(!NameEdit->text().isEmpty());
    grid->setFocus();
    grid->setCurrentCell(0, 0);
}

void TNewMatFrm::BackBtnClick()
{
    PageControl->setCurrentWidget(GroupPage);
    // Back returns to the group page, where the group and name chosen before are still in place.
    NextBtn->setEnabled(true);
    BackBtn->setEnabled(false);
    NameEdit->setFocus();
}

void TNewMatFrm::commitGrid()
{
    // Moving the current cell ends an edit in progress and commits its text.
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row >= 0 && column >= 0) {
        // For example, with cell (1, 0) current, the cell moves to (1, 1) and then back to (1, 0).
        grid->setCurrentCell(row, column == 0 ? 1 : 0);
        grid->setCurrentCell(row, column);
    }
}

void TNewMatFrm::ApplyBtnClick()
{
    // The grid is committed first so that text still being typed in a cell is counted by
    // FieldsValid and Fields.
    commitGrid();
    if (!FieldsValid()) {
        // The dialog returns to the field page so the offending fields are in view.
        PageControl->setCurrentWidget(FieldsPage);
        Prompter::information(this, QStringLiteral("If you specify a value for the field\ryou must also give the field a name"));
        return;
    }
    const NewMaterialFields fields = Fields();
    // Each of the five texts is checked with ByteWriter::unencodableMessage. The first non-empty
    // message is shown and the dialog stays open.
    for (const QString &text : {fields.Name, fields.Field1Name, fields.Field1Value, fields.Field2Name,
                                fields.Field2Value}) {
        const QString problem = ByteWriter::unencodableMessage(text);
        if (!problem.isEmpty()) {
            Prompter::information(this, problem);
            return;
        }
    }
    // accept() is reached only after both checks pass.
    accept();
}

void TNewMatFrm::CancelBtnClick()
{
    reject();
}

void TNewMatFrm::HelpBtnClick()
{
    // This uses the same topic choice as the constructor and shows help only when a HelpRouter is
    // installed.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(m_newMode ? EditorHelp::NewMaterial : EditorHelp::EditMaterial, this);
}
