#pragma once

#include "newmaterial.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TConfiguration;
class TXMaterial;

// The dialog of New > "Material" (new mode: choose a group and a name on page 1, then the
// optional fields on page 2) and of Edit > "Material.. " (edit mode: page 2 only, with
// the new name). It changes nothing itself: the caller reads it after OK. Group rows
// carry their IDs in Qt::UserRole.
class TNewMatFrm : public QDialog
{
    Q_OBJECT
public:
    TNewMatFrm(const TConfiguration &Config, bool NewMode, QWidget *Owner = nullptr);

    QStackedWidget *PageControl = nullptr;
    QWidget *GroupPage = nullptr;
    QListWidget *GroupListBox = nullptr;
    QLabel *GroupLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    QWidget *FieldsPage = nullptr;
    QLabel *InfoLabel = nullptr;
    // The optional fields: row 0 is the first field, row 1 the second; column 0 the
    // field's name, column 1 its value.
    QTableWidget *grid = nullptr;
    QLabel *CurrentNameLabel = nullptr;
    QLineEdit *AlterNameEdit = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    bool NewMode() const { return m_newMode; }
    // Edit mode for Material: page 2 with its name and fields.
    void EditMaterial(const TXMaterial &Material);
    // False when a field row has a value but no name.
    bool FieldsValid() const;
    void FillGroups();
    // The ID of the selected group row; -1 when none is selected.
    qint32 SelectedGroupID() const;
    // The name (the name box in new mode, the new-name box in edit mode) and the fields.
    NewMaterialFields Fields() const;
    // The text of a field cell: Row 1 or 2, Column 0 (name) or 1 (value).
    QString FieldText(int Row, int Column) const;

public slots:
    void GroupListBoxClick();
    void NameEditChange();
    void NameEditKeyPress();
    void NextBtnClick();
    void BackBtnClick();
    void ApplyBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    bool groupSelected() const;
    // Commits a cell being typed into.
    void commitGrid();

    const TConfiguration &m_config;
    bool m_newMode;
};
