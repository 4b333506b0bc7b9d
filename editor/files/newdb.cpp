/*
 * Builds the alias dialog and keeps its Apply button tied to the alias text. The caller fills the
 * list with setDirectory and may call editAlias to lock the list on an existing file. It then runs
 * exec and, after an accept, reads selectedFileName and aliasName. Apply accepts whenever the
 * alias text is non-empty; no selected file is required, so selectedFileName can still be empty
 * after an accept.
 */
#include "newdb.h"

#include "editorhelp.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TNewDBFrm::TNewDBFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NewDBFrm"));
    DBFilesBox = new QListWidget(this);
    DBFilesBox->setObjectName(QStringLiteral("DBFilesBox"));
    DBFilesBox->setToolTip(QStringLiteral("click to select"));
    DBFilesBox->setStatusTip(QStringLiteral("click to select"));
    AliasEdit = new QLineEdit(this);
    AliasEdit->setObjectName(QStringLiteral("AliasEdit"));
    ApplyBtn = new QPushButton(QStringLiteral("apply"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    // Stays off until AliasEditChange or DBFilesBoxClick sees non-empty alias text.
    ApplyBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // With no auto-default button the dialog has no default button, so Enter in AliasEdit presses
    // none of them.
    for (QPushButton *button : {ApplyBtn, CancelBtn, HelpBtn})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBFilesBox);
    layout->addWidget(new QLabel(QStringLiteral("Alias name"), this));
    layout->addWidget(AliasEdit);
    layout->addLayout(buttons);

    connect(DBFilesBox, &QListWidget::itemClicked, this, &TNewDBFrm::DBFilesBoxClick);
    connect(AliasEdit, &QLineEdit::textChanged, this, &TNewDBFrm::AliasEditChange);
    connect(ApplyBtn, &QPushButton::clicked, this, &TNewDBFrm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewDBFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewDBFrm::HelpBtnClick);
}

void TNewDBFrm::setDirectory(const QString &folder)
{
    DBFilesBox->clear();
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.mdx")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters of QDir are case-insensitive by default, so "MASTERDB.MDX" is listed too.
    DBFilesBox->addItems(dir.entryList());
}

bool TNewDBFrm::selectFile(const QString &fileName)
{
    for (int i = 0; i < DBFilesBox->count(); ++i) {
        // Compared case-insensitively, so "Master.mdx" selects a listed "MASTER.MDX"; the first
        // matching row wins.
        if (DBFilesBox->item(i)->text().compare(fileName, Qt::CaseInsensitive) == 0) {
            DBFilesBox->setCurrentRow(i);
            return true;
        }
    }
    // Clearing the current row makes selectedFileName return empty.
    DBFilesBox->setCurrentRow(-1);
    return false;
}

QString TNewDBFrm::selectedFileName() const
{
    const QListWidgetItem *item = DBFilesBox->currentItem();
    // A current item can exist without being selected, so both are checked before the name is
    // returned.
    return item && item->isSelected() ? item->text() : QString();
}

void TNewDBFrm::DBFilesBoxClick()
{
    ApplyBtn->setEnabled(!AliasEdit->text().isEmpty());
}

void TNewDBFrm::AliasEditChange()
{
    ApplyBtn->setEnabled(!AliasEdit->text().isEmpty());
}

void TNewDBFrm::ApplyBtnClick()
{
    if (AliasEdit->text().isEmpty()) {
        // editAlias disables the list, so the list's state picks the wording for a new alias or an
        // edited one.
        Prompter::information(this, DBFilesBox->isEnabled()
                                        ? QStringLiteral("Please supply an alias name\r\nfor the new database file.")
                                        : QStringLiteral("Please supply an alias name\r\nfor the database file."));
        return;
    }
    accept();
}

void TNewDBFrm::CancelBtnClick()
{
    reject();
}

void TNewDBFrm::HelpBtnClick()
{
    // Without an installed router the button does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::DatabaseAliases, this);
}

void TNewDBFrm::editAlias(const QString &fileName, const QString &alias)
{
    // If fileName is not listed, no row is selected. Setting the text fires AliasEditChange, which
    // enables Apply for a non-empty alias.
    selectFile(fileName);
    DBFilesBox->setEnabled(false);
    AliasEdit->setText(alias);
}

QString TNewDBFrm::aliasName() const
{
    return AliasEdit->text();
}
