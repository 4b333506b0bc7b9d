#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;

// The small dialog of the alias manager that names a database file: with the file list
// enabled a new alias is made (choose a file, type its alias); with it disabled the alias
// of the file selected by the caller is edited.
class TNewDBFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TNewDBFrm(QWidget *parent = nullptr);

    QListWidget *DBFilesBox = nullptr; // the "*.mdx" files of one folder, by name
    QLineEdit *AliasEdit = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // Lists the database files of folder (any letter case of ".mdx"), sorted by name.
    void setDirectory(const QString &folder);
    // Selects the row of fileName (compared without regard to case); false when not listed.
    bool selectFile(const QString &fileName);
    // The name of the selected file, without its folder; empty when none is selected.
    QString selectedFileName() const;
    // Edits the alias of fileName, whose row is selected and cannot be changed.
    void editAlias(const QString &fileName, const QString &alias);
    // The alias as typed.
    QString aliasName() const;

public slots:
    void DBFilesBoxClick();
    void AliasEditChange();
    void ApplyBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
};
