#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TConfiguration;

// The dialog of Edit > "Move selected materials..": choose the destination group and the
// type of move. Group rows carry their IDs in Qt::UserRole.
class TMoveFrm : public QDialog
{
    Q_OBJECT
public:
    // The types of move (MatchRG's item indexes).
    enum MoveType : int { DropExtras = 0, AddMissing = 1 };

    TMoveFrm(const TConfiguration &Config, qint32 Group, QWidget *Owner = nullptr);

    QListWidget *GroupListbox = nullptr;
    QLabel *WarningImage = nullptr;
    QLabel *NewGpLabel = nullptr;
    QGroupBox *MatchRG = nullptr;
    QButtonGroup *MatchButtons = nullptr; // ids 0 and 1
    QRadioButton *RemoveRadio = nullptr;
    QRadioButton *AddRadio = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *OkBtn = nullptr; // "Apply"
    QPushButton *HelpBtn = nullptr;

    qint32 SourceGroup = 0;
    qint32 DestGroup = 0;

    void FillGroups();
    // The chosen type of move; -1 when none is chosen.
    int ItemIndex() const;

public slots:
    void GroupListboxClick();
    void MatchRGClick();
    void OKBtnClick();
    void CancelBtnClick();
    void SpeedButton1Click(); // "Help"

private:
    void updateApply();

    const TConfiguration &m_config;
};
