/*
 * Qt Test suite, run without a QApplication, for TCuttingList and its rows. It covers how a row's
 * cost follows its cost type, how sizes and money are formatted, how the list behaves on
 * out-of-range indexes, and how it saves and loads through ByteWriter and ByteReader. initTestCase
 * fixes the C locale so expected texts use '.', and one test switches the locale briefly and
 * restores it. Stream tests check saving against the PineList bytes exactly, and they require
 * every failed load or save to throw while leaving the list or the output untouched.
 */
#include "cuttinglist.h"

#include "bytestream.h"
#include "dberrors.h"
#include "sharedsettings.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Builds a row from the given fields. Description and SizeText keep their defaults, and Name is
// empty unless given.
std::unique_ptr<TCuttingListItem> makeItem(qint32 costType, double unitCost, qint32 width,
                                           qint32 length, qint32 thickness, qint32 quantity,
                                           const QString &name = QString())
{
    auto item = std::make_unique<TCuttingListItem>();
    item->Name = name;
    item->CostType = costType;
    item->UnitCost = unitCost;
    item->Width = width;
    item->Length = length;
    item->Thickness = thickness;
    item->Quantity = quantity;
    return item;
}

// Serialises the whole list into a fresh byte array, so tests can compare saved bytes directly.
QByteArray saved(const TCuttingList &list)
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    list.SaveToStream(writer);
    return bytes;
}

// One row, "Pine", per metre, 1200 mm, two pieces at 2.50.
const QByteArray PineList = QByteArray::fromHex(
    "01000000" "0400000050696e65" "00000000" "00000000" "01000000" "00000000"
    "b0040000" "00000000" "02000000" "0000000000000440");

} // namespace

class TestCuttingList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rowCost_data();
    void rowCost();
    void dimensionText_data();
    void dimensionText();
    void dimensionAccessorsReadTheirField();
    void totalCostText_data();
    void totalCostText();
    void textsFollowCurrencySymbols();
    void textsUseLocaleSeparator();

    void newItemDefaults();
    void addDeleteExchangeClear();
    void setItemCopies();
    void accessorsBeyondCountGiveDefaults();
    void negativeIndexIsAListError();

    void streamExampleIsByteExact();
    void emptyListStream();
    void streamRoundTrip();
    void countOfZeroOrLessEmptiesTheList_data();
    void countOfZeroOrLessEmptiesTheList();
    void malformedStreamKeepsRows_data();
    void malformedStreamKeepsRows();
    void everyTruncationOfTheExampleFails();
    void unwritableTextWritesNothing();
};

// The default units, "£" and "p".
const CurrencyUnits kPounds;

void TestCuttingList::initTestCase()
{
    // The C locale gives '.' as the decimal separator in every expected text.
    // textsUseLocaleSeparator is the only test that switches the locale.
    QLocale::setDefault(QLocale::c());
}

// Expected costs worked out independently with exact rational arithmetic rounded to a
// 64-bit significand at each product; several differ from a double-only computation.
void TestCuttingList::rowCost_data()
{
    QTest::addColumn<int>("costType");
    QTest::addColumn<double>("unitCost");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("lineText");
    QTest::addColumn<QString>("unitText");

    // Cost types 1 to 4 are per metre, per square metre, per cubic metre and each, as the unit
    // texts show. For example, 2.50 × 1.230 m = 3.075, which costs 3.07, and costs under £1 are
    // written in pence.
    QTest::newRow("2.50 per m at 1230 mm") << 1 << 2.5 << 0 << 1230 << 0 << 1 << 3.07 << "£3.07" << "£2.50 per m";
    // The piece is rounded to the penny before the quantity is applied. 0.33 × 1.5 = 0.495 becomes
    // 0.50 a piece, so two pieces cost exactly 1.00.
    QTest::newRow("33p per m at 1500 mm, two") << 1 << 0.33 << 0 << 1500 << 0 << 2 << 1.0 << "£1.00" << "33p per m";
    QTest::newRow("each 2.50, three") << 4 << 2.5 << 0 << 0 << 0 << 3 << 7.5 << "£7.50" << "£2.50 each";
    // Rows priced "each" keep the unrounded cost, here 2.125, while their texts round to pennies.
    QTest::newRow("each 2.125") << 4 << 2.125 << 0 << 0 << 0 << 1 << 2.125 << "£2.13" << "£2.13 each";
    QTest::newRow("each 0.125") << 4 << 0.125 << 0 << 0 << 0 << 1 << 0.125 << "12p" << "12p each";
    // 12 × 0.600 × 2.440 = 17.568, which rounds to 17.57.
    QTest::newRow("per sq m") << 2 << 12.0 << 600 << 2440 << 0 << 1 << 17.57 << "£17.57" << "£12.00 per sq m";
    QTest::newRow("per cubic m") << 3 << 500.0 << 100 << 2000 << 50 << 1 << 5.0 << "£5.00" << "£500.00 per cubic m";
    QTest::newRow("10p per m at 500 mm") << 1 << 0.1 << 0 << 500 << 0 << 1 << 0.05 << "5p" << "10p per m";
    QTest::newRow("1p per m at 500 mm") << 1 << 0.01 << 0 << 500 << 0 << 1 << 0.01 << "1p" << "1p per m";
    QTest::newRow("half penny 12.5 to even") << 1 << 0.125 << 0 << 1000 << 0 << 1 << 0.12 << "12p" << "12p per m";
    QTest::newRow("half penny 37.5 to even") << 1 << 0.375 << 0 << 1000 << 0 << 1 << 0.38 << "38p" << "38p per m";
    QTest::newRow("million pieces") << 1 << 2.5 << 0 << 1230 << 0 << 1000000 << 3070000.0 << "£3070000.00" << "£2.50 per m";
    // At the largest quantity, 0.1 × 2147483647 keeps the exact double product with no rounding to
    // pence.
    QTest::newRow("largest quantity each") << 4 << 0.1 << 0 << 0 << 0 << 2147483647 << 214748364.70000002 << "£214748364.70" << "10p each";
    QTest::newRow("1001 mm") << 1 << 1.0 << 0 << 1001 << 0 << 1 << 1.0 << "£1.00" << "£1.00 per m";
    QTest::newRow("1005 mm, three") << 1 << 10.0 << 0 << 1005 << 0 << 3 << 30.15 << "£30.15" << "£10.00 per m";
    QTest::newRow("sq m 1005 x 1001, seven") << 2 << 0.33 << 1005 << 1001 << 0 << 7 << 2.31 << "£2.31" << "33p per sq m";
    QTest::newRow("cubic m sheet, four") << 3 << 1234.56 << 2440 << 1220 << 18 << 4 << 264.6 << "£264.60" << "£1234.56 per cubic m";
    QTest::newRow("1.25 per m at 900 mm") << 1 << 1.25 << 0 << 900 << 0 << 1 << 1.13 << "£1.13" << "£1.25 per m";
    QTest::newRow("3.50 per m at 3050 mm") << 1 << 3.5 << 0 << 3050 << 0 << 1 << 10.67 << "£10.67" << "£3.50 per m";
    QTest::newRow("3.50 per m at 610 mm") << 1 << 3.5 << 0 << 610 << 0 << 1 << 2.13 << "£2.13" << "£3.50 per m";
    QTest::newRow("45p per m at 900 mm") << 1 << 0.45 << 0 << 900 << 0 << 1 << 0.41 << "41p" << "45p per m";
    QTest::newRow("1.25 per sq m 305 x 915") << 2 << 1.25 << 305 << 915 << 0 << 1 << 0.35 << "35p" << "£1.25 per sq m";
    QTest::newRow("1250 per cubic m 150 x 1230 x 25") << 3 << 1250.0 << 150 << 1230 << 25 << 1 << 5.77 << "£5.77" << "£1250.00 per cubic m";
    QTest::newRow("19.99 per m at 1100 mm") << 1 << 19.99 << 0 << 1100 << 0 << 1 << 21.99 << "£21.99" << "£19.99 per m";
    // Per square and cubic metre, and a quantity after the piece's rounding, where a
    // double-only computation gives another penny.
    QTest::newRow("8.25 per sq m 1250 x 1200") << 2 << 8.25 << 1250 << 1200 << 0 << 1 << 12.37 << "£12.37" << "£8.25 per sq m";
    QTest::newRow("18.25 per sq m 900 x 1000") << 2 << 18.25 << 900 << 1000 << 0 << 1 << 16.43 << "£16.43" << "£18.25 per sq m";
    QTest::newRow("3.90 per sq m 1500 x 1500, three") << 2 << 3.9 << 1500 << 1500 << 0 << 3 << 26.31 << "£26.31" << "£3.90 per sq m";
    QTest::newRow("37.25 per cubic m 100 x 2000 x 100") << 3 << 37.25 << 100 << 2000 << 100 << 1 << 0.75 << "75p" << "£37.25 per cubic m";
    QTest::newRow("45 per cubic m 1250 x 2000 x 18") << 3 << 45.0 << 1250 << 2000 << 18 << 1 << 2.02 << "£2.02" << "£45.00 per cubic m";
    QTest::newRow("1.50 per m at 4270 mm, two") << 1 << 1.5 << 0 << 4270 << 0 << 2 << 12.8 << "£12.80" << "£1.50 per m";
    QTest::newRow("zero length") << 1 << 2.5 << 0 << 0 << 0 << 4 << 0.0 << "0p" << "£2.50 per m";
    // Unknown cost types give a cost of -1, shown as "-100p", and a unit text with an empty
    // suffix.
    QTest::newRow("cost type 0") << 0 << 2.5 << 0 << 1000 << 0 << 1 << -1.0 << "-100p" << "£2.50 ";
    QTest::newRow("cost type 5") << 5 << 2.5 << 0 << 1000 << 0 << 1 << -1.0 << "-100p" << "£2.50 ";
}

void TestCuttingList::rowCost()
{
    QFETCH(int, costType);
    QFETCH(double, unitCost);
    QFETCH(int, width);
    QFETCH(int, length);
    QFETCH(int, thickness);
    QFETCH(int, quantity);
    QFETCH(double, cost);
    QFETCH(QString, lineText);
    QFETCH(QString, unitText);

    TCuttingList list;
    list.Add(makeItem(costType, unitCost, width, length, thickness, quantity));
    const double actual = list.GetItem(0)->Cost();
    // Exact comparison: a cost one bit off is a different price.
    QVERIFY2(std::memcmp(&actual, &cost, sizeof cost) == 0,
             qPrintable(QString::number(actual, 'g', 17) + " != " + QString::number(cost, 'g', 17)));
    // Both texts must agree with the exact cost above, including pence for costs under £1.
    QCOMPARE(list.LineCostText(0, kPounds), lineText);
    QCOMPARE(list.UnitCostText(0, kPounds), unitText);
}

void TestCuttingList::dimensionText_data()
{
    QTest::addColumn<int>("millimetres");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "1 mm";
    QTest::newRow("600") << 600 << "600 mm";
    QTest::newRow("999") << 999 << "999 mm";
    // From 1000 mm up, a size is shown in metres with three decimals, and below that in
    // millimetres. Zero gives an empty text.
    QTest::newRow("1000") << 1000 << "1.000 m";
    QTest::newRow("1001") << 1001 << "1.001 m";
    QTest::newRow("1005") << 1005 << "1.005 m";
    QTest::newRow("2440") << 2440 << "2.440 m";
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << "2147483.647 m";
    QTest::newRow("negative") << -600 << "-600 mm";
    // Negative sizes stay in millimetres even below -1000.
    QTest::newRow("negative below -1000") << -2440 << "-2440 mm";
}

void TestCuttingList::dimensionText()
{
    QFETCH(int, millimetres);
    QFETCH(QString, text);
    QCOMPARE(cuttingListDimensionText(millimetres), text);
}

void TestCuttingList::dimensionAccessorsReadTheirField()
{
    TCuttingList list;
    list.Add(makeItem(3, 1, 600, 2440, 18, 1));
    // The three sizes differ, so a swapped field would show in one of these texts.
    QCOMPARE(list.WidthText(0), QStringLiteral("600 mm"));
    QCOMPARE(list.LengthText(0), QStringLiteral("2.440 m"));
    QCOMPARE(list.ThicknessText(0), QStringLiteral("18 mm"));
}

void TestCuttingList::totalCostText_data()
{
    // Each eachCosts value becomes a row of type 4 with quantity 1, so its cost adds to the total
    // exactly as given.
    QTest::addColumn<QList<double>>("eachCosts"); // unit costs of rows of type 4
    QTest::addColumn<QList<int>>("unknownTypes"); // extra rows of these cost types
    QTest::addColumn<QString>("text");
    QTest::newRow("empty list") << QList<double>{} << QList<int>{} << "";
    // Ten 0.1 rows give "100p", not "£1.00".
    QTest::newRow("ten 10p rows") << QList<double>(10, 0.1) << QList<int>{} << "100p";
    QTest::newRow("zero-cost rows") << QList<double>{0, 0} << QList<int>{} << "";
    // Totals that are zero, negative or below a penny give an empty text.
    QTest::newRow("below a penny") << QList<double>{0.005} << QList<int>{} << "";
    QTest::newRow("one penny") << QList<double>{0.01} << QList<int>{} << "1p";
    QTest::newRow("negative sum") << QList<double>{-5} << QList<int>{} << "";
    QTest::newRow("pounds") << QList<double>{2.5, 1.25, 0.3} << QList<int>{} << "\u00A34.05";
    QTest::newRow("only unknown types") << QList<double>{} << QList<int>{0, 5} << "";
    QTest::newRow("unknown types are left out")
        << QList<double>{3.07} << QList<int>{0, -3, 5} << "\u00A33.07";
    QTest::newRow("unknown type beside pennies")
        << QList<double>{0.45} << QList<int>{7} << "45p";
}

void TestCuttingList::totalCostText()
{
    QFETCH(QList<double>, eachCosts);
    QFETCH(QList<int>, unknownTypes);
    QFETCH(QString, text);
    TCuttingList list;
    for (double cost : eachCosts)
        list.Add(makeItem(4, cost, 0, 0, 0, 1));
    for (int type : unknownTypes)
        list.Add(makeItem(type, 2.5, 0, 1000, 0, 1));
    QCOMPARE(list.TotalCostText(kPounds), text);
}

void TestCuttingList::textsFollowCurrencySymbols()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1230, 0, 1));
    list.Add(makeItem(4, 0.45, 0, 0, 0, 1));
    const CurrencyUnits dollars{QStringLiteral("$"), QStringLiteral("c")};
    const QStringList texts{list.UnitCostText(0, dollars), list.LineCostText(0, dollars),
                            list.UnitCostText(1, dollars), list.LineCostText(1, dollars),
                            list.TotalCostText(dollars)};
    // The symbols come from the CurrencyUnits passed in: 3.07 + 0.45 gives "$3.52", and "c"
    // replaces "p".
    QCOMPARE(texts, (QStringList{"$2.50 per m", "$3.07", "45c each", "45c", "$3.52"}));
}

void TestCuttingList::textsUseLocaleSeparator()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1230, 0, 1));
    list.Add(makeItem(2, 0.45, 1220, 2440, 0, 1));
    // The German locale writes ',' in both sizes and pounds. The second row costs 0.45 × 1.22 ×
    // 2.44 = 1.33956, or 1.34, so the total is 3.07 + 1.34 = 4.41.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList texts{list.LengthText(0), list.UnitCostText(0, kPounds), list.LineCostText(0, kPounds),
                            list.WidthText(1), list.UnitCostText(1, kPounds), list.TotalCostText(kPounds)};
    // The locale is restored before comparing, so a failing comparison cannot leave German
    // formatting for later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(texts, (QStringList{"1,230 m", "£2,50 per m", "£3,07", "1,220 m", "45p per sq m", "£4,41"}));
}

void TestCuttingList::newItemDefaults()
{
    const TCuttingListItem item;
    QCOMPARE(item.Quantity, 1);
    QCOMPARE(item.UnitCost, 0.0);
    // Every numeric field but Quantity starts at zero, so the sum of these four fields must be
    // zero.
    QCOMPARE(item.CostType + item.Width + item.Length + item.Thickness, 0);
    QVERIFY(item.Name.isEmpty() && item.Description.isEmpty() && item.SizeText.isEmpty());
}

void TestCuttingList::addDeleteExchangeClear()
{
    TCuttingList list;
    list.Add(makeItem(4, 1, 0, 0, 0, 1, "A"));
    list.Add(makeItem(4, 1, 0, 0, 0, 1, "B"));
    list.Add(makeItem(4, 1, 0, 0, 0, 1, "C"));
    // Adding a null row is ignored, so the count stays 3.
    list.Add(nullptr);
    QCOMPARE(list.Count(), 3);

    auto names = [&list] {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.MaterialName(i);
        return out.join(QString());
    };
    list.Exchange(0, 2);
    QCOMPARE(names(), QStringLiteral("CBA"));
    // Exchanges with an index out of range, or with itself, leave the order as it was and throw
    // nothing.
    list.Exchange(-1, 0);
    list.Exchange(0, 3);
    list.Exchange(1, 1);
    QCOMPARE(names(), QStringLiteral("CBA"));

    // Deleting beyond either end is ignored here, even at -1, which getters reject with
    // EListError.
    list.Delete(-1);
    list.Delete(3);
    QCOMPARE(names(), QStringLiteral("CBA"));
    list.Delete(1);
    QCOMPARE(names(), QStringLiteral("CA"));

    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.TotalCostText(kPounds), QString());
}

void TestCuttingList::setItemCopies()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1200, 0, 2, "Pine"));
    TCuttingListItem *row = list.GetItem(0);

    TCuttingListItem replacement;
    replacement.Name = "Oak";
    replacement.Description = "legs";
    replacement.SizeText = "50 x 50";
    replacement.CostType = 3;
    replacement.UnitCost = 900;
    replacement.Width = 50;
    replacement.Length = 700;
    replacement.Thickness = 50;
    replacement.Quantity = 4;
    // SetItem copies the replacement's fields into the row already in the list. The later changes
    // to the local replacement must not reach the list.
    list.SetItem(0, replacement);
    replacement.Name = "Ash";
    replacement.Quantity = 9;

    QCOMPARE(list.GetItem(0), row); // same row object, new contents
    QCOMPARE(row->Name, QStringLiteral("Oak"));
    QCOMPARE(list.Description(0), QStringLiteral("legs"));
    QCOMPARE(list.SizeText(0), QStringLiteral("50 x 50"));
    QCOMPARE(list.Quantity(0), 4);
    QCOMPARE(row->UnitCost, 900.0);
    // Packs three fields into one number: 3 × 1000000 + 50 × 10000 + 50 = 3500050.
    QCOMPARE(row->CostType * 1000000 + row->Width * 10000 + row->Thickness, 3500050);
    QCOMPARE(row->Length, 700);

    list.SetQuantity(0, 6);
    list.SetDescription(0, "table legs");
    QCOMPARE(list.Quantity(0), 6);
    QCOMPARE(list.Description(0), QStringLiteral("table legs"));
}

void TestCuttingList::accessorsBeyondCountGiveDefaults()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1200, 0, 2, "Pine"));
    const TCuttingListItem before = *list.GetItem(0);
    // Index 1 equals Count, the first index past the end.
    const int beyond = 1;
    QCOMPARE(list.GetItem(beyond), nullptr);
    // Past the end, getters give null, -1 or empty texts, and setters do nothing.
    QCOMPARE(list.Quantity(beyond), -1);
    const QStringList texts{list.MaterialName(beyond), list.SizeText(beyond),
                            list.Description(beyond), list.WidthText(beyond),
                            list.LengthText(beyond), list.ThicknessText(beyond),
                            list.UnitCostText(beyond, kPounds), list.LineCostText(beyond, kPounds)};
    QCOMPARE(texts.join(QString()), QString());
    TCuttingListItem other;
    other.Name = "Oak";
    list.SetItem(beyond, other);
    list.SetQuantity(beyond, 5);
    list.SetDescription(5, "x");
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.MaterialName(0), before.Name);
    QCOMPARE(list.Quantity(0), before.Quantity);
}

void TestCuttingList::negativeIndexIsAListError()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1200, 0, 2, "Pine"));
    // A negative index throws EListError instead of giving a default, unlike an index past the
    // end.
    QVERIFY_THROWS_EXCEPTION(EListError, list.GetItem(-1));
    QVERIFY_THROWS_EXCEPTION(EListError, list.LineCostText(-1, kPounds));
    QVERIFY_THROWS_EXCEPTION(EListError, list.SetQuantity(-2, 3));
    try {
        list.MaterialName(-1);
        QFAIL("no error");
    } catch (const EListError &error) {
        // The message carries the offending index.
        QCOMPARE(error.message(), QStringLiteral("List index out of bounds (-1)"));
    }
    // The failed calls left the row as it was.
    QCOMPARE(list.Quantity(0), 2);
}

void TestCuttingList::streamExampleIsByteExact()
{
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1200, 0, 2, "Pine"));
    QCOMPARE(saved(list), PineList);

    TCuttingList loaded;
    // Two extra bytes follow the list, and loading must stop right before them.
    const QByteArray withTrailer = PineList + QByteArray("\x07\x08", 2);
    ByteReader reader(withTrailer);
    loaded.LoadFromStream(reader);
    QCOMPARE(reader.pos(), qint64(PineList.size())); // left just behind the list
    QCOMPARE(loaded.Count(), 1);
    const TCuttingListItem *row = loaded.GetItem(0);
    QCOMPARE(row->Name, QStringLiteral("Pine"));
    QCOMPARE(row->CostType, 1);
    QCOMPARE(row->Length, 1200);
    QCOMPARE(row->Quantity, 2);
    QCOMPARE(row->UnitCost, 2.5);
    QVERIFY(row->Description.isEmpty() && row->SizeText.isEmpty());
    QCOMPARE(row->Width + row->Thickness, 0);
    // Saving the loaded list gives back the same bytes.
    QCOMPARE(saved(loaded), PineList);
}

void TestCuttingList::emptyListStream()
{
    TCuttingList list;
    // An empty list saves only four zero bytes.
    QCOMPARE(saved(list), QByteArray(4, '\0'));
    list.Add(makeItem(4, 1, 0, 0, 0, 1));
    const QByteArray empty(4, '\0');
    ByteReader reader(empty);
    list.LoadFromStream(reader);
    // Loading a count of zero replaces the existing row with nothing.
    QCOMPARE(list.Count(), 0);
}

void TestCuttingList::streamRoundTrip()
{
    TCuttingList list;
    // Non-ASCII text, extreme integers, an unknown cost type and a negative cost must all survive
    // a save and load unchanged.
    auto first = makeItem(3, 1234.56, 2440, 1220, 18, 4, QStringLiteral("Birch ply \u00E9"));
    first->Description = QStringLiteral("carcass \u00A3");
    first->SizeText = QStringLiteral("8' x 4'");
    list.Add(std::move(first));
    list.Add(makeItem(7, -0.1, -5, std::numeric_limits<qint32>::min(),
                      std::numeric_limits<qint32>::max(), -3, QStringLiteral("odd")));
    list.Add(makeItem(4, 0.125, 0, 0, 0, 100));

    const QByteArray bytes = saved(list);
    TCuttingList loaded;
    ByteReader reader(bytes);
    loaded.LoadFromStream(reader);
    QVERIFY(reader.atEnd());
    QCOMPARE(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TCuttingListItem *a = list.GetItem(i);
        const TCuttingListItem *b = loaded.GetItem(i);
        QCOMPARE(b->Name, a->Name);
        QCOMPARE(b->Description, a->Description);
        QCOMPARE(b->SizeText, a->SizeText);
        QCOMPARE(b->CostType, a->CostType);
        QCOMPARE(b->Width, a->Width);
        QCOMPARE(b->Length, a->Length);
        QCOMPARE(b->Thickness, a->Thickness);
        QCOMPARE(b->Quantity, a->Quantity);
        // The unit cost is compared bit for bit, so any change in the stored double is caught.
        QVERIFY(std::memcmp(&b->UnitCost, &a->UnitCost, sizeof(double)) == 0);
    }
    QCOMPARE(saved(loaded), bytes);
}

void TestCuttingList::countOfZeroOrLessEmptiesTheList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero") << QByteArray::fromHex("00000000");
    QTest::newRow("minus one") << QByteArray::fromHex("ffffffff");
    // Even with rows following, a count of zero or less empties the list and reads only the four
    // count bytes.
    QTest::newRow("most negative, rows follow") << QByteArray::fromHex("00000080") + PineList;
}

void TestCuttingList::countOfZeroOrLessEmptiesTheList()
{
    QFETCH(QByteArray, bytes);
    TCuttingList list;
    list.Add(makeItem(4, 1, 0, 0, 0, 1));
    ByteReader reader(bytes);
    list.LoadFromStream(reader);
    QCOMPARE(list.Count(), 0);
    QCOMPARE(reader.pos(), qint64(4));
}

void TestCuttingList::malformedStreamKeepsRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The example without its leading count, reused to build streams with a wrong count or name
    // length.
    const QByteArray record = PineList.mid(4);
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("short count") << QByteArray::fromHex("0100");
    QTest::newRow("count without records") << QByteArray::fromHex("01000000");
    QTest::newRow("count beyond the records") << QByteArray::fromHex("02000000") + record;
    QTest::newRow("largest count") << QByteArray::fromHex("ffffff7f") + record;
    QTest::newRow("negative name length")
        << QByteArray::fromHex("01000000" "feffffff") + record.mid(4);
    QTest::newRow("name length beyond the bytes")
        << QByteArray::fromHex("01000000" "00010000") + record.mid(4);
    QTest::newRow("huge name length")
        << QByteArray::fromHex("01000000" "ffffff7f") + record.mid(4);
    QByteArray notANumber = PineList;
    // Replaces the final eight bytes of the example, the unit cost according to these rows' names,
    // with a value that is not a number.
    notANumber.replace(notANumber.size() - 8, 8, QByteArray::fromHex("000000000000f87f"));
    QTest::newRow("unit cost not a number") << notANumber;
    QByteArray infinite = PineList;
    infinite.replace(infinite.size() - 8, 8, QByteArray::fromHex("000000000000f0ff"));
    QTest::newRow("unit cost infinite") << infinite;
}

void TestCuttingList::malformedStreamKeepsRows()
{
    QFETCH(QByteArray, bytes);
    TCuttingList list;
    list.Add(makeItem(1, 2.5, 0, 1230, 0, 1, "Kept"));
    ByteReader reader(bytes);
    try {
        list.LoadFromStream(reader);
        QFAIL("the stream was accepted");
    } catch (const EReadError &error) {
        // Every malformed case throws EReadError with this one message.
        QCOMPARE(error.message(), QStringLiteral("Stream read error"));
    }
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.MaterialName(0), QStringLiteral("Kept"));
    // The kept row still costs 2.50 × 1.230 m = £3.07, so the failed load changed none of its
    // fields.
    QCOMPARE(list.LineCostText(0, kPounds), QStringLiteral("\u00A33.07"));
}

void TestCuttingList::everyTruncationOfTheExampleFails()
{
    // A stream of two copies of the example record. Every shorter prefix, from no bytes up to one
    // byte short, must fail to load and keep the row.
    const QByteArray two = QByteArray::fromHex("02000000") + PineList.mid(4) + PineList.mid(4);
    for (qsizetype size = 0; size < two.size(); ++size) {
        const QByteArray bytes = two.left(size);
        TCuttingList list;
        list.Add(makeItem(4, 1, 0, 0, 0, 1, "Kept"));
        ByteReader reader(bytes);
        QVERIFY_THROWS_EXCEPTION(EReadError, list.LoadFromStream(reader));
        QCOMPARE(list.MaterialName(0), QStringLiteral("Kept"));
    }
}

void TestCuttingList::unwritableTextWritesNothing()
{
    TCuttingList list;
    list.Add(makeItem(4, 1, 0, 0, 0, 1, "Pine"));
    list.Add(makeItem(4, 1, 0, 0, 0, 1, QStringLiteral("Kiefer \u0104")));
    QByteArray bytes("head");
    ByteWriter writer(bytes);
    // Saving fails on the second row's name, yet nothing is appended, not even the count or the
    // "Pine" row before it.
    QVERIFY_THROWS_EXCEPTION(EWriteError, list.SaveToStream(writer));
    QCOMPARE(bytes, QByteArray("head"));
}

QTEST_APPLESS_MAIN(TestCuttingList)
#include "tst_cuttinglist.moc"
