// The editor window's money commands: the "Cost" button of the "Sizes" panel, and
// Currency > "Set currency units" and "Convert costs".

#include "editfrm.h"

#include "autocostfrm.h"
#include "configuration.h"
#include "costtexts.h"
#include "errorguard.h"
#include "listpick.h"
#include "material.h"
#include "mcfrm.h"
#include "moneyfrm.h"
#include "prompter.h"
#include "sharedsettings.h"
#include "sizecosts.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

void TEditFrm::AutoCostBtnClick()
{
    guarded(this, [&] {
        if (!Editing || !AutoCostBtn->isEnabled())
            return;
        TAutoCostFrm dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        AutoCost(dialog.Width(), dialog.Thickness());
    });
}

void TEditFrm::AutoCost(qint32 W, qint32 T)
{
    const TXMaterial *material = SelectedMaterial();
    const QListWidgetItem *sizeRow = ListPick::item(SizeListbox);
    if (!material || !sizeRow || !Ctx.Config)
        return;
    const qint32 sizeID = sizeRow->data(Qt::UserRole).toInt();

    // The first of the material's sizes that is priced per cubic metre.
    std::optional<qint32> perCubicMetre;
    for (const TSizeCost &size : material->Sizes) {
        const int k = Ctx.Config->IndexOfSize(size.SizeID);
        if (k >= 0 && Ctx.Config->SizeCostType(k) == 3) {
            perCubicMetre = size.Cost;
            break;
        }
    }
    if (!perCubicMetre)
        return;

    // The grid row of the selected size, found by its ID (names can repeat).
    const int index = material->IndexOfSize(sizeID);
    const int row = index + 1;
    if (index < 0 || row >= SizeGrid->rowCount() || !SizeGrid->item(row, 0)
        || SizeGrid->item(row, 0)->text() != QString::number(sizeID))
        return;

    const std::optional<qint32> cost = SizeCosts::costPerMetre(W, T, *perCubicMetre);
    if (!cost) {
        Prompter::information(this, QStringLiteral("The cost per metre would be above 21474836.47; the cost was not changed."));
        return;
    }
    QTableWidgetItem *cell = SizeGrid->item(row, 2);
    if (!cell) {
        cell = new QTableWidgetItem;
        SizeGrid->setItem(row, 2, cell);
    }
    cell->setText(CostTexts::costCellText(*cost));
}

void TEditFrm::Setcurrencyunits1Click()
{
    guarded(this, [&] {
        TMoneyFrm dialog(Ctx.Currency.CurrencySymbol, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        Ctx.Currency.CurrencySymbol = dialog.MajorUnit();
        Ctx.Currency.SubUnitSymbol = dialog.MinorUnit();
        SetSizeGridHeaders();
        WriteCurrency();
    });
}

void TEditFrm::WriteCurrency()
{
    SharedSettings::writeCurrency(Ctx.Currency);
}

void TEditFrm::Convertcosts1Click()
{
    guarded(this, [&] {
        if (!Ctx.Config)
            return; // no database, no costs
        TMCFrm dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const std::optional<float> factor = dialog.Factor();
        if (!factor || !ConvertCosts(*factor))
            return;
        RefreshSizes();
        Modified = true;
    });
}

bool TEditFrm::ConvertCosts(float Factor)
{
    // The copy of the record being edited is converted too, so that Cancel keeps the
    // converted costs.
    if (!SizeCosts::convertCosts(Ctx.Materials, Backup.get(), Factor)) {
        Prompter::information(this, SizeCosts::conversionOverflowMessage());
        return false;
    }
    return true;
}

void TEditFrm::RefreshSizes()
{
    if (SelectedMaterial())
        ShowSizes(MatListbox->currentRow());
}
