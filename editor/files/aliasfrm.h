#pragma once

#include "exception.h"

#include <QDialog>

class EditorContext;
class QLabel;
class QListWidget;
class QPushButton;

// Raised when the alias manager's two lists differ in length.
class EMissingValue : public Exception
{
public:
    using Exception::Exception;
};

// The alias manager: the database files of the data folder and their aliases, as two
// parallel lists (row i of both is one alias). It works on its own lists; AliasManager
// changes only when "apply" succeeds.
class TAliasFrm : public QDialog
{
    Q_OBJECT
public:
    // Works on the alias list and data folder of context.
    TAliasFrm(EditorContext &context, QWidget *Owner = nullptr);

    QLabel *DataDirLabel = nullptr;
    QListWidget *Filelist = nullptr;
    QListWidget *AliasList = nullptr;
    QPushButton *NewFileBtn = nullptr;
    QPushButton *NewAliasBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *SaveBtn = nullptr;

    void FormCreate();
    // Replaces the aliases of AliasManager by the rows of the two lists; raises
    // EMissingValue when they differ in length and Exception for a new row's file name
    // outside the data folder, leaving AliasManager as it was. Rows read from the alias
    // list are kept as they are, whatever they name.
    void StoreAliases();

public slots:
    void NewFileBtnClick();
    void NewAliasBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    void centreOverThis(QWidget *dialog);
    void selectRow(int row);

    EditorContext &m_ctx;
};
