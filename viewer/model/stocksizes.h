#pragma once

// The "Stock sizes" panel: the rows of the shown material's sizes with their costs, the
// per-cubic-metre size behind "Custom size", and the enabled state of the two commands.

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

struct CurrencyUnits;
class TConfiguration;
class TXMaterial;
struct TSizeInfo;


struct StockSizeRow
{
    QString Text;     // size name + " : " + cost text + "  " + cost-unit text
    qint32 SizeID;
};

// The cost text of a size cost in hundredths: the currency symbol and two decimals from
// 100 on, else the hundredths followed by the sub-unit symbol ("£2.50", "£1.00", "99p").
QString sizeCostText(qint32 cost, const CurrencyUnits &units);

// One row per size entry of the material in stored order, except those of cost type 0
// (including sizes the configuration lacks) and 3.
QList<StockSizeRow> stockSizeRows(const TXMaterial &material, const TConfiguration &config,
                                  const CurrencyUnits &units);

// For each listed size of the configuration, the rows with the longest and the shortest
// cost that any of the materials given gives it: the texts that the panel's width must
// hold. The materials are given one by one.
class WidestStockSizeTexts
{
public:
    explicit WidestStockSizeTexts(const TConfiguration &config);
    void add(const TXMaterial &material);
    QList<QString> texts(const CurrencyUnits &units) const;

private:
    struct Range
    {
        qint32 lowest = 0;
        qint32 highest = 0;
        bool seen = false;
    };
    const TConfiguration &m_config;
    QList<Range> m_ranges;       // by size index
    QHash<qint32, int> m_indexes; // size IDs to indexes
};

// True when an entry of the material names a per-cubic-metre size with a cost above 0.
bool HasCustomSize(const TXMaterial &material, const TConfiguration &config);

// The position in the material's size list of the first entry that names a
// per-cubic-metre size with a cost above 0, and that size's TSizeInfo in info; -1 (info
// untouched) when there is none. It finds exactly the entry that makes HasCustomSize true.
int FindCustomSize(const TXMaterial &material, const TConfiguration &config, TSizeInfo &info);

struct SizeButtonsState
{
    bool stockEnabled = false;   // "Stock size"
    bool customEnabled = false;  // "Custom size"
};

// Both disabled without a selected material or for one that is not available in the
// workshop; else "Stock size" follows whether a size row is selected and "Custom size"
// HasCustomSize.
SizeButtonsState sizeButtonsFor(const TXMaterial *selected, bool sizeRowSelected,
                                const TConfiguration &config);
