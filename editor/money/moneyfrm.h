#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The dialog of Currency > "Set currency units": the major and minor units, typed or
// taken from a preset.
class TMoneyFrm : public QDialog
{
    Q_OBJECT
public:
    struct Preset
    {
        QString Item;
        QString Major;
        QString Minor;
    };
    // "Pounds", "Euros", "Dollars" and "Other" (empty units), in this order.
    static const QList<Preset> &presets();
    // The first preset whose major unit is symbol exactly, else "Other".
    static int presetIndexOf(const QString &symbol);

    // Opens on the preset of the current major unit.
    explicit TMoneyFrm(const QString &CurrencySymbol, QWidget *Owner = nullptr);

    QLineEdit *Money1Edit = nullptr;
    QLineEdit *Money2Edit = nullptr;
    QGroupBox *MoneyRG = nullptr;
    QButtonGroup *MoneyButtons = nullptr; // ids are the preset indexes
    QPushButton *OKBtn = nullptr;              // "Apply"
    QPushButton *SpTBXSpeedButton2 = nullptr; // "Cancel"

    int ItemIndex() const;
    void SetItemIndex(int Index);
    // The units as typed.
    QString MajorUnit() const;
    QString MinorUnit() const;

public slots:
    void MoneyRGClick();
    void Money1EditChange();
    void OKBtnClick();
    void CancelBtnClick();
};
