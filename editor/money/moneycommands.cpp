// The editor window's money commands: the "Cost" button of the "Sizes" panel, and
// Currency > "Set currency units" and "Convert costs".

#include "moneycommands.h"

#include "autocostfrm.h"
#include "commandaction.h"
#include "configuration.h"
#include "costtexts.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "errorguard.h"
#include "material.h"
#include "mcfrm.h"
#include "moneyfrm.h"
#include "prompter.h"
#include "recordbrowser.h"
#include "sharedsettings.h"
#include "sizecosts.h"

#include <QAction>
#include <QPushButton>

MoneyCommands::MoneyCommands(EditorContext &context, EditorShell &shell, RecordBrowser &browser, QWidget *owner)
    : EditorFeature(QStringLiteral("MoneyCommands"), context, shell, browser, owner)
{
    Setcurrencyunits1 = makeCommand(this, QStringLiteral("Set currency units"), QStringLiteral("Setcurrencyunits1"));
    Convertcosts1 = makeCommand(this, QStringLiteral("Convert costs"), QStringLiteral("Convertcosts1"));
    connect(Setcurrencyunits1, &QAction::triggered, this, &MoneyCommands::Setcurrencyunits1Click);
    connect(Convertcosts1, &QAction::triggered, this, &MoneyCommands::Convertcosts1Click);
    AutoCostBtn = makePanelButton(QStringLiteral("Cost"), QStringLiteral("AutoCostBtn"),
                                  QStringLiteral("Calculate costs"), owner);
    connect(AutoCostBtn, &QPushButton::clicked, this, &MoneyCommands::AutoCostBtnClick);
}

QList<QAction *> MoneyCommands::currencyItems() const
{
    return {Setcurrencyunits1, Convertcosts1};
}

QList<QPushButton *> MoneyCommands::panelButtons() const
{
    return {AutoCostBtn};
}

void MoneyCommands::UpdateAutoCostBtn()
{
    // Without materials, without material rows, or outside edit mode, the button is always
    // disabled.
    if (Ctx.Materials.IsEmpty() || m_browser.materialRowCount() == 0 || !m_shell.isEditing()) {
        AutoCostBtn->setEnabled(false);
        return;
    }
    const TXMaterial *material = m_browser.SelectedMaterial();
    const int id = m_browser.selectedSizeID();
    if (!material || id == -1)
        return; // as it was
    // With no configuration k is -1, so the && below stops before Ctx.Config is used.
    const int k = Ctx.Config ? Ctx.Config->IndexOfSize(id) : -1;
    // Enabled only for a per-metre size the material actually has, and only when its group has a
    // size priced per cubic metre, which AutoCost needs as its source.
    AutoCostBtn->setEnabled(k >= 0 && Ctx.Config->SizeCostType(k) == CostPerMetre && material->HasSize(id)
                            && Ctx.Config->GroupHasVolumeSize(material->GroupID));
}

void MoneyCommands::AutoCostBtnClick()
{
    guarded(m_owner, [&] {
        // The slot re-checks edit mode and the button state, so a click that arrives when either
        // no longer holds opens no dialog.
        if (!m_shell.isEditing() || !AutoCostBtn->isEnabled())
            return;
        TAutoCostFrm dialog(m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // The dialog accepts only when both sizes read as integers, so these are the parsed values
        // and never the 0 fallback.
        AutoCost(dialog.Width(), dialog.Thickness());
    });
}

void MoneyCommands::AutoCost(qint32 W, qint32 T)
{
    const TXMaterial *material = m_browser.SelectedMaterial();
    const qint32 sizeID = m_browser.selectedSizeID();
    if (!material || sizeID == -1 || !Ctx.Config)
        return;

    // The first of the material's sizes that is priced per cubic metre.
    std::optional<qint32> perCubicMetre;
    for (const TSizeCost &size : material->Sizes) {
        const int k = Ctx.Config->IndexOfSize(size.SizeID);
        // Cost type 3 is the by-volume type. The first such size in the material's own order is
        // the source, and any later ones are ignored.
        if (k >= 0 && Ctx.Config->SizeCostType(k) == 3) {
            perCubicMetre = size.Cost;
            break;
        }
    }
    // A material with no by-volume size leaves the grid unchanged and shows no message.
    if (!perCubicMetre)
        return;

    // The grid row of the selected size, found by its ID (names can repeat).
    const int row = m_browser.sizeGridRow(sizeID);
    // A negative row means the selected size has no row in the grid, so nothing is written.
    if (row < 0)
        return;

    const std::optional<qint32> cost = SizeCosts::costPerMetre(W, T, *perCubicMetre);
    if (!cost) {
        Prompter::information(m_owner, QStringLiteral("The cost per metre would be above 21474836.47; the cost was not changed."));
        return;
    }
    // Only the grid's cost cell is set; this method does not change the material record.
    m_browser.setCostCellText(row, CostTexts::costCellText(*cost));
}

void MoneyCommands::Setcurrencyunits1Click()
{
    guarded(m_owner, [&] {
        TMoneyFrm dialog(Ctx.Currency.CurrencySymbol, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        // Both units are taken as typed. Apply is enabled only while both edits are non-empty.
        Ctx.Currency.CurrencySymbol = dialog.MajorUnit();
        Ctx.Currency.SubUnitSymbol = dialog.MinorUnit();
        // The context is updated first; then the headers are rebuilt and the units are written to
        // the shared settings.
        m_browser.SetSizeGridHeaders();
        WriteCurrency();
    });
}

void MoneyCommands::WriteCurrency()
{
    SharedSettings::writeCurrency(Ctx.Currency);
}

void MoneyCommands::Convertcosts1Click()
{
    guarded(m_owner, [&] {
        if (!Ctx.Config)
            return; // no database, no costs
        TMCFrm dialog(m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.hide();
        const std::optional<float> factor = dialog.Factor();
        // A factor that does not read, or a conversion that would overflow, returns before the
        // refresh, so the database is not marked modified.
        if (!factor || !ConvertCosts(*factor))
            return;
        RefreshSizes();
        m_shell.setModified(true);
    });
}

bool MoneyCommands::ConvertCosts(float Factor)
{
    // The copy of the record being edited is converted too, so that Cancel keeps the
    // converted costs.
    if (!SizeCosts::convertCosts(Ctx.Materials, m_browser.editBackup(), Factor)) {
        // On overflow nothing has been converted, so the caller skips the refresh.
        Prompter::information(m_owner, SizeCosts::conversionOverflowMessage());
        return false;
    }
    return true;
}

void MoneyCommands::RefreshSizes()
{
    // The grid is redrawn only when a material is on show, so that it shows the converted costs.
    if (m_browser.SelectedMaterial())
        m_browser.ShowSizes(m_browser.currentMaterialRow());
}
