#pragma once

#include "definitionedits.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TConfiguration;

// The wizard "Create a new property": the groups to link it to, its name, its number of
// values and their texts, then a summary. The editor builds the property on Apply.
class TNewPropFrm : public QDialog
{
    Q_OBJECT
public:
    TNewPropFrm(const TConfiguration &Config, QWidget *Owner = nullptr);

    QStackedWidget *PageControl = nullptr;
    // Page 0: groups.
    QListWidget *GroupListbox = nullptr; // checkable rows carry the group ID (Qt::UserRole)
    QLabel *PropIDLabel = nullptr;
    // Page 1: name.
    QLineEdit *NameEdit = nullptr;
    // Page 2: type.
    QGroupBox *ValueRG = nullptr;
    QButtonGroup *ValueButtons = nullptr; // ids: 0 two valued, 1 three valued
    // Page 3: values.
    QLineEdit *HiValEdit = nullptr;
    QLineEdit *LowValEdit = nullptr;
    QLabel *IntValLabel = nullptr;
    QLineEdit *IntValEdit = nullptr;
    // Page 4: summary.
    QLabel *NameLabel = nullptr;
    QLabel *GroupLabel = nullptr;
    QLabel *ValueLabel = nullptr;
    // Buttons.
    QPushButton *NextBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *FinishBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    int PageIndex() const;
    // The chosen number of values: -1 none, 0 two valued, 1 three valued.
    int ValueType() const;
    bool AnyGroupTicked() const;
    bool ValuesValid() const;
    void ShowSummary();
    // The property as the entries stand (no intermediate text unless three valued).
    DefinitionEdits::NewProperty Property() const;
    // The IDs of the ticked groups, in list order.
    TIntegerArray TickedGroupIDs() const;

public slots:
    void GroupListboxClickCheck();
    void NameEditChange();
    void NameEditKeyPress();
    void ValueRGClick();
    void HiValEditChange();
    void NextBtnClick();
    void BackBtnClick();
    void FinishBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    static constexpr int LastPage = 4;
};
