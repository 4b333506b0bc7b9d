#pragma once

#include "cuttinglist.h"
#include "viewerhelp.h"

#include <QDialog>
#include <QString>

#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;
struct TSizeInfo;

// The entry dialog of the cutting list: adds a row for a stock or custom size, or edits
// an existing row. One of four pages shows, by the row's cost type: per metre (a
// length), per square metre (length and width), per cubic metre (length, width and
// thickness) and each (the number of pieces only). The cost is previewed while the
// user types; on commit the dimensions are checked against the stock maximum.
//
// Modal results: 1 after a row was added or updated; 2 after Cancel, Escape or the
// close box. The list is changed only on result 1.
class TCutDlgFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = ViewerHelp::AddToCuttingList;

    TCutDlgFrm(QWidget *parent, TCuttingList &list, const CurrencyUnits &currency);
    ~TCutDlgFrm() override;

    // Prepares a new row: cost in hundredths of the major unit per cost unit; of
    // sizeInfo the maximum width and length are used (0: no limit).
    void PrepareAdd(const QString &materialName, const QString &sizeName, qint32 cost,
                    qint32 costType, const TSizeInfo &sizeInfo);
    // Prepares the editing of a row; false, with nothing changed, when there is no
    // such row.
    bool PrepareEdit(int row);
    // False, with message set, when the entered dimensions exceed the stock maximum.
    bool CheckSize(QString &message) const;

    TCuttingList *List;
    qint32 MaxWidth = 0;
    qint32 MaxLength = 0;
    std::unique_ptr<TCuttingListItem> Item;
    qint32 EditIndex = 0;
    quint8 Editing = 0;

    // Components (objectName = member name).
    QStackedWidget *PC;
    QWidget *LinearTab, *SquareTab, *VolTab, *UnitTab;
    QLabel *Image1, *Image2, *Image3, *Image4;
    QLabel *SizeLabel, *LinMaxSizeLabel, *LengthUnitCostLabel, *LengthCostLabel;
    QLabel *SqSizeLabel, *SqUnitCostLabel, *SqMaxSizeLabel, *SqCostLabel;
    QLabel *volUnitCostLabel, *VolMaxSizeLabel, *VolCostLabel;
    QLabel *UnitSizeLabel, *UnitCostLabel, *CostLabel;
    QLineEdit *LengthEdit, *SqLengthEdit, *SqWidthEdit, *VolLengthEdit, *VolWidthEdit, *VolThickEdit;
    QRadioButton *LengthRBmm, *LengthRBmetre;
    QRadioButton *SqLengthRBmm, *SqLengthRBmetre, *SqWidthRBmm, *SqWidthRBmetre;
    QRadioButton *VolLengthRBmm, *VolLengthRBmetre, *VolWidthRBmm, *VolWidthRBmetre,
        *VolThickRBmm, *VolThickRBmetre;
    QSpinBox *LengthSE, *SquareSE, *VolumeSE;
    // The per-item page counts in hundredths of a piece (a typed 2.5 is priced as such).
    QDoubleSpinBox *NOffUpDn;
    QPushButton *CancelBtn, *AddBtn, *HelpBtn;

public slots:
    void LengthEditChange();
    void DoSquareEditChange();
    void DoVolumeEditChange();
    void LengthSEValueChanged();
    void SquareSEValueChanged();
    void VolumeSEValueChanged();
    void NOffUpDnValueChanged();
    // tag: which unit button (0 to 11) was switched.
    void DoUnitsChange(int tag);
    void AddBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Page { Linear, Square, Volume, Unit };
    QWidget *buildLinearTab();
    QWidget *buildSquareTab();
    QWidget *buildVolTab();
    QWidget *buildUnitTab();
    void showPage(Page page);
    Page pageFor(qint32 costType) const;
    QString sizeLabelText() const;
    QString maxSizeLabelText(bool lengthOnly) const;
    void setMaxSizeLabel(QLabel *label, bool lengthOnly) const;
    QString unitCostLabelText() const;
    // Writes the page's preview; false when a field does not convert.
    bool previewLinear();
    bool previewSquare();
    bool previewVolume();
    void FormShow();

    // The stock size's cost in hundredths while adding (the unit-cost label shows it).
    qint32 m_addCost = 0;
    CurrencyUnits m_currency;
};
