#pragma once

#include "records.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TConfiguration;

// The dialog behind Edit > "Group properties.." and "Group sizes..": choose a group (page
// 1, only when opened for "All materials"), then rename it and move property or size IDs
// into, out of and within its list (page 2). It changes nothing itself: the caller reads
// the result after OK. Rows carry their IDs in Qt::UserRole.
class TGroupEditFrm : public QDialog
{
    Q_OBJECT
public:
    // Change flags (Changes()).
    enum ChangeFlag : int { MovedIn = 1, MovedOut = 2, Reordered = 4 };

    TGroupEditFrm(const TConfiguration &Config, QWidget *Owner = nullptr);

    QStackedWidget *PageControl = nullptr;
    // Page 1: the chooser.
    QWidget *ChooserPage = nullptr;
    QListWidget *GroupListbox = nullptr;
    QLabel *GroupLabel = nullptr;
    // Page 2: the group's list.
    QWidget *EditPage = nullptr;
    QLabel *AvailableLabel = nullptr;
    QListWidget *AvailableListbox = nullptr;
    QToolButton *MoveRtBtn = nullptr;
    QToolButton *MoveLeftBtn = nullptr;
    QToolButton *MoveUpBtn = nullptr;
    QToolButton *MoveDownBtn = nullptr;
    QLabel *ActualLabel = nullptr;
    QListWidget *ActualListbox = nullptr;
    QLabel *IDLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    // Buttons.
    QPushButton *NextBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // The captions of the two lists of the group's page.
    void SetListCaptions(const QString &Available, const QString &Actual);
    // The name in the name box.
    QString GroupName() const;
    // 1: the group's property IDs; 2: its size IDs.
    void SetMode(int Mode);
    int Mode() const { return m_mode; }
    // 0: the chooser page with Next and Back; any other ID: that group's page, Next and
    // Back hidden.
    void SelectGroup(qint32 GroupID);
    void ShowGroupProps(qint32 GroupID);
    void ShowGroupSizes(qint32 GroupID);
    // The change flags recorded since the group on show was shown.
    int Changes() const { return m_changes; }
    // The IDs of the group list, in row order.
    TIntegerArray GetPropIDs() const;
    TIntegerArray GetSizeIDs() const { return GetPropIDs(); }
    // The group whose page was shown last (the one the result belongs to); -1 when none.
    qint32 ShownGroupID() const { return m_shownGroup; }
    bool GroupWasEmpty() const { return m_groupWasEmpty; }
    // False, after a message, when the name box is empty or holds a character that a
    // database cannot store.
    bool CheckName();
    void FillGroups();

public slots:
    void GroupListboxClick();
    void NextBtnClick();
    void BackBtnClick();
    void AvailableListboxClick();
    void ActualListboxClick();
    // Both arrow buttons, told apart by the sender (MoveRtBtn unless it is MoveLeftBtn).
    void MoveRtBtnClick();
    // Up and Down, told apart by the sender (Up unless it is MoveDownBtn).
    void MoveUpBtnClick();
    void NameEditChange();
    void ApplyBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    void showGroup(qint32 GroupID);
    // Shows the group's page: its ID and name, and the two lists as fill leaves them
    // (fill gets the group's configuration index), no change recorded yet.
    void showLists(qint32 GroupID, void (TGroupEditFrm::*fill)(int));
    void fillPropertyLists(int index);
    void fillSizeLists(int index);
    // Moves the selected row of from to the end of to; false when from has none.
    static bool moveRow(QListWidget *from, QListWidget *to);
    void MoveItem(bool Down);
    void addChange(int flag);

    const TConfiguration &m_config;
    int m_mode = 1;
    int m_changes = 0;
    bool m_groupWasEmpty = false;
    bool m_suppressNameChange = true;
    qint32 m_shownGroup = -1;
};
