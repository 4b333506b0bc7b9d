#pragma once

#include "money.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class ByteReader;
class ByteWriter;

// One row of the cutting list: a piece of a material (or a user's own item), the cost
// rule that prices it and how many of it are wanted. Dimensions are whole millimetres;
// UnitCost is in major currency units per cost unit of CostType.
class TCuttingListItem
{
public:
    QString Name;
    double UnitCost = 0;
    // 1 per m, 2 per sq m, 3 per cubic m, 4 each; any other value prices the row at -1.
    qint32 CostType = 0;
    qint32 Width = 0;
    qint32 Length = 0;
    qint32 Thickness = 0;
    qint32 Quantity = 1;
    QString Description;
    QString SizeText;

    void Assign(const TCuttingListItem &source) { *this = source; }

    // The cost of the row in major units. For types 1 to 3 the price of one piece is
    // rounded to whole hundredths (ties to even) before it is multiplied by Quantity;
    // type 4 is Quantity x UnitCost unrounded. Products are taken left to right in
    // extended precision and the dimensions are first stored as doubles in metres.
    double Cost() const;

    // One item record: Name, Description, SizeText, then CostType, Width, Length,
    // Thickness, Quantity (int32) and UnitCost (double), all little-endian.
    void SaveToStream(ByteWriter &writer) const;
    // Reads one item record and sets all nine fields. A record that the bytes cannot
    // hold, or a unit cost that is not a finite number, raises EReadError
    // "Stream read error" and leaves the item unchanged.
    void LoadFromStream(ByteReader &reader);
};

// The cutting list: an ordered list of rows that owns its items. Accessors that take a
// row give their default (an empty text, -1, nullptr, or nothing done) for a row at or
// beyond Count(); a negative row raises EListError, except for Delete and Exchange,
// which ignore any row out of range.
class TCuttingList
{
public:
    TCuttingList() = default;
    TCuttingList(const TCuttingList &) = delete;
    TCuttingList &operator=(const TCuttingList &) = delete;

    int Count() const { return int(m_items.size()); }

    // Appends the item as the last row; the list owns it from now on. A null item is
    // ignored.
    void Add(std::unique_ptr<TCuttingListItem> item);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);

    // The row's own item, still owned by the list; nullptr at or beyond Count().
    TCuttingListItem *GetItem(int index) const;
    // Copies every field of item into the row; the caller keeps its own item.
    void SetItem(int index, const TCuttingListItem &item);

    QString MaterialName(int index) const;
    QString SizeText(int index) const;
    QString Description(int index) const;
    qint32 Quantity(int index) const;
    void SetQuantity(int index, qint32 value);
    void SetDescription(int index, const QString &text);

    // "" for 0, "600 mm" below 1000 (negatives included), "2.440 m" from 1000 up.
    QString WidthText(int index) const;
    QString LengthText(int index) const;
    QString ThicknessText(int index) const;
    // The money text of UnitCost, a blank, then the cost-unit text ("£2.50 per m").
    QString UnitCostText(int index, const CurrencyUnits &units) const;
    // The money text of the row's cost ("-100p" for a row of an unknown cost type).
    QString LineCostText(int index, const CurrencyUnits &units) const;
    // The money text of the sum of the rows' costs, or "" when it is below 0.01. Rows
    // of an unknown cost type (priced at -1) are left out of the sum.
    QString TotalCostText(const CurrencyUnits &units) const;

    // int32 Count, then each row's item record.
    void SaveToStream(ByteWriter &writer) const;
    // Replaces the rows by the list read from the stream (a count of 0 or less gives
    // an empty list). A short or damaged stream raises EReadError "Stream read error"
    // and the list keeps the rows it had.
    void LoadFromStream(ByteReader &reader);

    // Smallest item record: three empty strings and the 28-byte fixed part.
    static constexpr qint64 MinItemRecordSize = 3 * 4 + 5 * 4 + 8;

private:
    // The row's item; nullptr at or beyond Count(); EListError below 0.
    TCuttingListItem *row(int index) const;

    std::vector<std::unique_ptr<TCuttingListItem>> m_items;
};

// The text of a dimension in millimetres, as the grid shows it.
QString cuttingListDimensionText(qint32 millimetres);
