/*
 * Lets the user edit the data folder's alias list through two parallel list widgets, where row i
 * of each list forms one file and alias pair. The constructor builds the widgets and calls
 * FormCreate, which copies the context's alias manager into the lists and flags those rows as
 * stored. The new, edit and delete buttons change only the lists. Apply runs StoreAliases, which
 * checks the rows and only then replaces the manager's entries; the dialog closes as accepted only
 * when that store succeeds.
 */
#include "aliasfrm.h"

#include "alias.h"
#include "editorhelp.h"
#include "errorguard.h"
#include "editorcontext.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "mdxfilename.h"
#include "newdb.h"
#include "prompter.h"
#include "shownlabel.h"
#include "showntext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks the rows of "Database files" that were read from the alias list.
constexpr int StoredRole = Qt::UserRole + 1;

} // namespace

TAliasFrm::TAliasFrm(EditorContext &context, QWidget *Owner)
    : QDialog(Owner), m_ctx(context)
{
    setObjectName(QStringLiteral("AliasFrm"));
    setWindowTitle(QStringLiteral("Database alias manager"));

    DataDirLabel = ShownText::label(this, QStringLiteral("DataDirLabel"));
    Filelist = new QListWidget(this);
    Filelist->setObjectName(QStringLiteral("Filelist"));
    AliasList = new QListWidget(this);
    AliasList->setObjectName(QStringLiteral("AliasList"));

    // Buttons are not auto-default, so pressing Enter does not trigger whichever button happens to
    // have focus.
    const auto button = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    NewFileBtn = button(QStringLiteral("New alias"), QStringLiteral("NewFileBtn"));
    NewAliasBtn = button(QStringLiteral("Edit alias"), QStringLiteral("NewAliasBtn"));
    DeleteBtn = button(QStringLiteral("Delete alias"), QStringLiteral("DeleteBtn"));
    HelpBtn = button(QStringLiteral("help"), QStringLiteral("HelpBtn"));
    CancelBtn = button(QStringLiteral("cancel"), QStringLiteral("CancelBtn"));
    SaveBtn = button(QStringLiteral("apply"), QStringLiteral("SaveBtn"));
    // Apply stays off until a list changes; delete is switched on by FormCreate when more than one
    // row exists.
    SaveBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Database files"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Aliases"), this), 0, 1);
    lists->addWidget(Filelist, 1, 0);
    lists->addWidget(AliasList, 1, 1);
    auto *edits = new QHBoxLayout;
    edits->addWidget(NewFileBtn);
    edits->addWidget(NewAliasBtn);
    edits->addWidget(DeleteBtn);
    edits->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(HelpBtn);
    bottom->addStretch();
    bottom->addWidget(SaveBtn);
    bottom->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DataDirLabel);
    layout->addLayout(lists);
    layout->addLayout(edits);
    layout->addLayout(bottom);

    connect(NewFileBtn, &QPushButton::clicked, this, &TAliasFrm::NewFileBtnClick);
    connect(NewAliasBtn, &QPushButton::clicked, this, &TAliasFrm::NewAliasBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TAliasFrm::DeleteBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TAliasFrm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAliasFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TAliasFrm::HelpBtnClick);

    FormCreate();
}

void TAliasFrm::FormCreate()
{
    DataDirLabel->setText(QStringLiteral("Data directory: ") + withoutTrailingSeparator(m_ctx.DataDir));
    // With no manager, or one with no entries, both lists stay empty, nothing is selected and
    // delete stays disabled.
    if (!m_ctx.AliasManager || m_ctx.AliasManager->Count() == 0)
        return;
    for (int i = 0; i < m_ctx.AliasManager->Count(); ++i) {
        auto *file = new QListWidgetItem(m_ctx.AliasManager->FileName(i));
        // Only rows read here carry the stored flag, so StoreAliases skips the data-folder check
        // for them but checks every row added later.
        file->setData(StoredRole, true);
        Filelist->addItem(file);
        AliasList->addItem(m_ctx.AliasManager->AliasName(i));
    }
    // Both lists select the same row so that the pair shown stays aligned.
    selectRow(0);
    // Delete needs at least two rows, so the last alias can never be removed; for example, one row
    // gives count 1 and keeps the button off.
    DeleteBtn->setEnabled(Filelist->count() > 1);
}

void TAliasFrm::selectRow(int row)
{
    Filelist->setCurrentRow(row);
    AliasList->setCurrentRow(row);
}

void TAliasFrm::centreOverThis(QWidget *dialog)
{
    // The size is settled first so that the frame read next is the final one; its centre is then
    // placed over this dialog's centre.
    dialog->adjustSize();
    QRect rect = dialog->frameGeometry();
    rect.moveCenter(frameGeometry().center());
    dialog->move(rect.topLeft());
}

void TAliasFrm::NewFileBtnClick()
{
    // The new pair is appended to both lists only on accept, and its file row has no stored flag,
    // so apply will check its file name.
    TNewDBFrm dialog;
    dialog.setWindowTitle(QStringLiteral("Add new database file and alias"));
    dialog.setDirectory(m_ctx.DataDir);
    centreOverThis(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AliasList->addItem(dialog.aliasName());
    Filelist->addItem(dialog.selectedFileName());
    selectRow(Filelist->count() - 1);
    SaveBtn->setEnabled(true);
    DeleteBtn->setEnabled(Filelist->count() > 1);
}

void TAliasFrm::NewAliasBtnClick()
{
    const int row = Filelist->currentRow();
    // Returns when nothing is selected or when the selected row has no alias partner.
    if (row < 0 || row >= AliasList->count())
        return;
    const QString fileName = Filelist->item(row)->text();
    // AliasFilePath is called only for its check: a file name it rejects shows an error through
    // guarded and stops the edit before the dialog opens.
    if (!guarded(this, [&] { AliasFilePath(m_ctx.DataDir, fileName); }))
        return;
    TNewDBFrm dialog;
    dialog.setWindowTitle(ShownText::caption(QStringLiteral("New alias for ") + fileName));
    dialog.setDirectory(m_ctx.DataDir);
    // The dialog starts from the current pair; only the alias text is taken back, and the file row
    // keeps its name.
    dialog.editAlias(fileName, AliasList->item(row)->text());
    centreOverThis(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AliasList->item(row)->setText(dialog.aliasName());
    SaveBtn->setEnabled(true);
}

void TAliasFrm::DeleteBtnClick()
{
    const int row = Filelist->currentRow();
    if (row < 0 || row >= AliasList->count())
        return;
    // The alias is shown upper-cased and in quotes, on its own line.
    const QString text = QStringLiteral("Delete alias") + QStringLiteral("\r") + QStringLiteral("\"")
                         + AliasList->item(row)->text().toUpper() + QStringLiteral("\"");
    if (Prompter::ask(this, Prompter::Kind::Confirmation, text, Prompter::Yes | Prompter::Cancel)
        == Prompter::ResultYes) {
        // takeItem detaches the rows, so they are deleted here; both lists lose the same row,
        // which keeps the pairing intact.
        delete Filelist->takeItem(row);
        delete AliasList->takeItem(row);
        // The row above is selected, or row 0 when the first row went; for example, deleting row 0
        // of three selects the new row 0.
        selectRow(qMax(0, row - 1));
        SaveBtn->setEnabled(true);
    }
    // Also runs after Cancel, when the count is unchanged.
    DeleteBtn->setEnabled(Filelist->count() > 1);
}

void TAliasFrm::StoreAliases()
{
    if (Filelist->count() != AliasList->count())
        throw EMissingValue(QStringLiteral("Missing filename or alias"));
    // A new row must name a file inside the data folder. A row read from DB.dfg is written
    // back as it was even when its file name leads out (it is never opened), so that one
    // such row does not hold up every other change.
    for (int i = 0; i < Filelist->count(); ++i)
        if (!Filelist->item(i)->data(StoredRole).toBool())
            AliasFilePath(m_ctx.DataDir, Filelist->item(i)->text());
    // The manager is cleared only here, after every new row has passed, and then refilled in list
    // order.
    m_ctx.AliasManager->Clear();
    for (int i = 0; i < Filelist->count(); ++i)
        m_ctx.AliasManager->Add(AliasList->item(i)->text(), Filelist->item(i)->text());
}

void TAliasFrm::SaveBtnClick()
{
    // An Exception from the store is shown, and the dialog stays open with its lists as they were.
    try {
        StoreAliases();
    } catch (const Exception &e) {
        Prompter::error(this, e.message());
        return;
    }
    accept();
}

void TAliasFrm::CancelBtnClick()
{
    reject();
}

void TAliasFrm::HelpBtnClick()
{
    // Help opens only when a router is installed; otherwise the button does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(EditorHelp::DatabaseAliases, this);
}
