#pragma once

#include "viewerhelp.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TCuttingList;

// The wizard that adds a user-defined item to the cutting list: a name and size name of
// the user's own, a unit cost in pounds or pence, a cost rule (per metre, per square
// metre, each) and for the first two the length and width of one piece. Its texts name
// pounds and pence whatever currency the settings give.
//
// Modal results: 1 after "Apply" added the row; 2 after Cancel, Escape or the close box.
class TAddExtraFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = ViewerHelp::UserDefinedItem;

    // The row goes to list.
    TAddExtraFrm(QWidget *parent, TCuttingList &list);

    // Working values, reset when the wizard is created: the unit cost in pounds, the
    // previewed cost of one piece, and the piece's width and length in metres.
    double ExtraUnitCost = 0;
    double ExtraTotalCost = 0;
    double ExtraWidth = 0;
    double ExtraLength = 0;

    // Components (objectName = member name). The radio groups' buttons are named after
    // the group and their index ("CostTypeRG0" is "per metre").
    QStackedWidget *PC;
    QWidget *Tab1, *Tab2, *Tab3;
    QLineEdit *NameEdit, *SizeEdit, *UnitCostEdit, *LengthEdit, *WidthEdit;
    QGroupBox *CostUnitRG, *CostTypeRG, *WidthGB;
    QRadioButton *mmLengthRB, *mLengthRB, *mmWidthRB, *mWidthRB;
    QLabel *TotalCostLabel;
    QPushButton *NextBtn, *BackBtn, *CancelBtn, *OKBtn, *HelpBtn;

    // Index of the chosen item of a radio group; -1 when none is chosen.
    int CostUnitIndex() const;
    int CostTypeIndex() const;

public slots:
    void NameEditChange();
    void NextBtnClick();
    void BackBtnClick();
    void UnitCostEditChange();
    void CostUnitRGClick();
    void CostTypeRGClick();
    // tag: 0 mmLengthRB, 1 mLengthRB, 2 mmWidthRB, 3 mWidthRB.
    void QuantityUnitsChange(int tag);
    void LengthEditChange();
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Rule { PerMetre = 0, PerSquareMetre = 1, Each = 2 };
    QWidget *buildTab1();
    QWidget *buildTab2();
    QWidget *buildTab3();
    // "Apply" is enabled exactly when the row it would add is complete.
    void UpdateApply();
    bool DimensionsComplete() const;
    void UpdateNext();

    TCuttingList &m_list;
    QList<QRadioButton *> m_costUnits;
    QList<QRadioButton *> m_costTypes;
};
