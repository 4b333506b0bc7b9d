#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog of New > "Group": shows the new group's ID and asks for its name.
class TNewGrpFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TNewGrpFrm(QWidget *Owner = nullptr);

    QLabel *GroupIDLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    QPushButton *ApplyBtn = nullptr; // "Create group"
    QPushButton *CancelBtn = nullptr;

    // Shows the ID the new group will have.
    void SetGroupID(qint32 GroupID);
    // The name typed for the new group.
    QString GroupName() const;

public slots:
    void NameEditChange();
    void NameEditKeyPress();
    void SpeedButton1Click(); // "Create group"
    void SpeedButton2Click(); // "Cancel"
};
