#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TConfiguration;

// The dialog of Edit > "Delete group": choose the group to delete, then confirm. Rows
// carry the group IDs in Qt::UserRole.
class TGrpDeleteFrm : public QDialog
{
    Q_OBJECT
public:
    TGrpDeleteFrm(const TConfiguration &Config, QWidget *Owner = nullptr);

    QListWidget *GroupListbox = nullptr;
    QLabel *GroupLabel = nullptr;
    QLabel *WarningImage = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ApplyBtn = nullptr; // "Delete group"
    QPushButton *helpBtn = nullptr;

    // Every group of the configuration, in its order.
    void FillGroups();
    // The ID of the selected row; -1 when none is selected.
    qint32 SelectedGroupID() const;

public slots:
    void GroupListboxClick();
    void ApplyBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    const TConfiguration &m_config;
};
