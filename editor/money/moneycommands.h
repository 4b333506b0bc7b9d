#pragma once

#include "editorfeature.h"

#include <QList>

class QAction;
class QPushButton;
class QWidget;

// The money commands: the "Cost" button of the "Sizes" panel (the cost per metre of a
// size from the cost per cubic metre), and Currency > "Set currency units" and "Convert
// costs".
class MoneyCommands : public EditorFeature
{
    Q_OBJECT
public:
    MoneyCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner);

    // What the window places: the items of the Currency menu (Setcurrencyunits1,
    // Convertcosts1) and the "Sizes" panel's button (AutoCostBtn).
    QList<QAction *> currencyItems() const;
    QList<QPushButton *> panelButtons() const;
    // AutoCostBtn follows the selected size: a size priced per metre that the material
    // on show has, in a group with a size priced per cubic metre, while editing.
    void UpdateAutoCostBtn();

    // The cost per metre of the selected per-metre size, from the material's cost per
    // cubic metre, into the size grid.
    void AutoCost(qint32 W, qint32 T);
    void WriteCurrency();
    // Every positive size cost (and the record being edited) times Factor; false, after
    // a message, when a cost would not fit (then nothing changes).
    bool ConvertCosts(float Factor);
    void RefreshSizes();

public slots:
    void AutoCostBtnClick();
    void Setcurrencyunits1Click();
    void Convertcosts1Click();

private:
    QAction *Setcurrencyunits1 = nullptr;
    QAction *Convertcosts1 = nullptr;
    QPushButton *AutoCostBtn = nullptr; // "Cost"
};
