/*
 * Stores cutting-list rows as owned items, prices them, and writes them to or reads them from a
 * byte stream. TCuttingListItem::Cost rounds one piece to whole hundredths by cost type, then
 * scales the result by Quantity. TCuttingList keeps a vector of unique_ptr and reaches rows
 * through row, which throws on a negative index and returns null past the end. The accessors that
 * use it return an empty text, -1 or nothing for a missing row. Both loaders read into temporaries
 * and replace the live data only after the whole record has been read.
 */
#include "cuttinglist.h"

#include "bytestream.h"
#include "dberrors.h"
#include "money.h"
#include "sharedsettings.h"


#include <cmath>
#include <utility>

namespace {

const QString StreamReadError = QStringLiteral("Stream read error");

// Converts millimetres to metres, for example 2500 to 2.5.
double metres(qint32 millimetres)
{
    return double(Money::extendedProduct(millimetres, 0.001L));
}

} // namespace

double TCuttingListItem::Cost() const
{
    const double wm = metres(Width);
    const double lm = metres(Length);
    const double tm = metres(Thickness);
    long double piece = 0;
    // Example for CostPerSquareMetre: UnitCost 12.5, Width 600, Length 2500 and Quantity 3 give a
    // piece of Round(100 x 12.5 x 0.6 x 2.5) = 1875, then 1875 x 0.01 x 3 = 56.25.
    switch (CostType) {
    case CostPerMetre:
        piece = Money::roundHalfEven(Money::extendedProduct(100.0L, UnitCost, lm));
        break;
    case CostPerSquareMetre:
        piece = Money::roundHalfEven(Money::extendedProduct(100.0L, UnitCost, wm, lm));
        break;
    case CostPerCubicMetre:
        piece = Money::roundHalfEven(Money::extendedProduct(100.0L, UnitCost, wm, lm, tm));
        break;
    case CostEach:
        // Each-priced items skip the rounding to hundredths and return Quantity x UnitCost
        // directly.
        return double(Money::extendedProduct(Quantity, UnitCost));
    default:
        // TotalCostText leaves out this -1 by checking isKnownCostType.
        return -1;
    }
    return double(Money::extendedProduct(piece, 0.01L, Quantity));
}

void TCuttingListItem::SaveToStream(ByteWriter &writer) const
{
    // The field order must match LoadFromStream exactly, because the stream carries only values in
    // sequence.
    writer.writeString(Name);
    writer.writeString(Description);
    writer.writeString(SizeText);
    writer.writeInt32(CostType);
    writer.writeInt32(Width);
    writer.writeInt32(Length);
    writer.writeInt32(Thickness);
    writer.writeInt32(Quantity);
    writer.writeDouble(UnitCost);
}

void TCuttingListItem::LoadFromStream(ByteReader &reader)
{
    // Reading into a local copy means a truncated record leaves this item as it was.
    TCuttingListItem item;
    try {
        item.Name = reader.readString();
        item.Description = reader.readString();
        item.SizeText = reader.readString();
        item.CostType = reader.readInt32();
        item.Width = reader.readInt32();
        item.Length = reader.readInt32();
        item.Thickness = reader.readInt32();
        item.Quantity = reader.readInt32();
        item.UnitCost = reader.readDouble();
    } catch (const EReadError &) {
        // Every read failure is rethrown with the one fixed message.
        throw EReadError(StreamReadError);
    }
    // No dialog can enter such a cost; it would only spread through every total.
    if (!std::isfinite(item.UnitCost))
        throw EReadError(StreamReadError);
    *this = std::move(item);
}

void TCuttingList::Add(std::unique_ptr<TCuttingListItem> item)
{
    // A null item is dropped, so every stored row is non-null, which TotalCostText and
    // SaveToStream rely on when they dereference.
    if (item)
        m_items.push_back(std::move(item));
}

void TCuttingList::Delete(int index)
{
    // Out-of-range indexes are ignored here and in Exchange, whereas row throws on a negative
    // index.
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

void TCuttingList::Clear()
{
    m_items.clear();
}

void TCuttingList::Exchange(int a, int b)
{
    if (a >= 0 && a < Count() && b >= 0 && b < Count())
        std::swap(m_items[size_t(a)], m_items[size_t(b)]);
}

TCuttingListItem *TCuttingList::row(int index) const
{
    // A negative index throws, but an index at or past Count returns null, so each caller checks
    // for null.
    if (index < 0)
        throw EListError(index);
    return index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TCuttingListItem *TCuttingList::GetItem(int index) const
{
    return row(index);
}

void TCuttingList::SetItem(int index, const TCuttingListItem &item)
{
    if (TCuttingListItem *target = row(index))
        target->Assign(item);
}

QString TCuttingList::MaterialName(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? item->Name : QString();
}

QString TCuttingList::SizeText(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? item->SizeText : QString();
}

QString TCuttingList::Description(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? item->Description : QString();
}

qint32 TCuttingList::Quantity(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? item->Quantity : -1;
}

void TCuttingList::SetQuantity(int index, qint32 value)
{
    if (TCuttingListItem *item = row(index))
        item->Quantity = value;
}

void TCuttingList::SetDescription(int index, const QString &text)
{
    if (TCuttingListItem *item = row(index))
        item->Description = text;
}

// Zero gives an empty text, values under 1000 stay in whole millimetres, and anything longer is
// shown in metres with three decimals, so 2500 becomes 2.5 written to three places with " m".
QString cuttingListDimensionText(qint32 millimetres)
{
    if (millimetres == 0)
        return QString();
    if (millimetres < 1000)
        return QString::number(millimetres) + QStringLiteral(" mm");
    return Money::fixedText(Money::extendedProduct(millimetres, 0.001L), 3) + QStringLiteral(" m");
}

QString TCuttingList::WidthText(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? cuttingListDimensionText(item->Width) : QString();
}

QString TCuttingList::LengthText(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? cuttingListDimensionText(item->Length) : QString();
}

QString TCuttingList::ThicknessText(int index) const
{
    const TCuttingListItem *item = row(index);
    return item ? cuttingListDimensionText(item->Thickness) : QString();
}

QString TCuttingList::UnitCostText(int index, const CurrencyUnits &units) const
{
    const TCuttingListItem *item = row(index);
    if (!item)
        return QString();
    return Money::moneyText(item->UnitCost, units) + QLatin1Char(' ') + CostUnitText(item->CostType);
}

QString TCuttingList::LineCostText(int index, const CurrencyUnits &units) const
{
    const TCuttingListItem *item = row(index);
    return item ? Money::moneyText(item->Cost(), units) : QString();
}

QString TCuttingList::TotalCostText(const CurrencyUnits &units) const
{
    double sum = 0;
    for (const auto &item : m_items) {
        // Rows with an unknown type are skipped so that their -1 does not lower the sum. Each
        // addition is made in extended precision and stored back as a double.
        if (isKnownCostType(item->CostType))
            sum = double(static_cast<long double>(sum) + item->Cost());
    }
    // A sum under one hundredth, which includes an empty list, gives an empty text instead of a
    // zero cost.
    if (sum < 0.01)
        return QString();
    return Money::moneyText(sum, units);
}

void TCuttingList::SaveToStream(ByteWriter &writer) const
{
    // Built apart first, so that an item that cannot be written adds nothing.
    QByteArray bytes;
    ByteWriter list(bytes);
    // The count comes first, because LoadFromStream reads it before any item.
    list.writeInt32(qint32(m_items.size()));
    for (const auto &item : m_items)
        item->SaveToStream(list);
    writer.writeBytes(bytes);
}

void TCuttingList::LoadFromStream(ByteReader &reader)
{
    std::vector<std::unique_ptr<TCuttingListItem>> rows;
    qint32 count = 0;
    try {
        count = reader.readInt32();
    } catch (const EReadError &) {
        throw EReadError(StreamReadError);
    }
    // Each item takes at least MinItemRecordSize bytes, so a count above remaining /
    // MinItemRecordSize cannot fit and is rejected before any row is allocated.
    if (count > 0 && count > reader.remaining() / MinItemRecordSize)
        throw EReadError(StreamReadError);
    // A zero or negative count reads no items and leaves the list empty after the swap.
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<TCuttingListItem>();
        item->LoadFromStream(reader);
        rows.push_back(std::move(item));
    }
    m_items.swap(rows);
}
