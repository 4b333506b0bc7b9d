/*
 * Checks how NumberEntry turns typed text into numbers, dimensions and quantities, and how
 * CostPreview turns costs into labels. Reading depends on the default QLocale, so one test
 * switches to German and cleanup restores the C locale after every test function. Dimensions are
 * read in millimetres or metres, both checked against the int32 limit, and text can be converted
 * between the two units. Costs are held in hundredths as long double, then shown in pence below
 * one pound and in pounds otherwise, with a CurrencyUnits supplying the symbols.
 */
#include "costpreview.h"
#include "exception.h"
#include "numberentry.h"

#include <QLocale>
#include <QtTest>

#include <optional>

class TestNumberEntry : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so the German locale set in regionalSeparator cannot make
    // later rows accept or write commas.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void read_data();
    void read();
    void regionalSeparator();
    void dimension_data();
    void dimension();
    void unitSwitchTexts();
    void unitSwitchRefusesNonNumbers();
    void quantity_data();
    void quantity();
    void previews_data();
    void previews();
    void previewLabels();
    void extraLabels_data();
    void extraLabels();
};

void TestNumberEntry::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Accepted text is digits with at most one decimal point, and the point may lead or trail but
    // not stand alone.
    QTest::newRow("whole") << "1500" << true << 1500.0;
    QTest::newRow("fraction") << "1.5" << true << 1.5;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "2." << true << 2.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("lone point") << "." << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("sign") << "-3" << false << 0.0;
    QTest::newRow("plus") << "+3" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("blank") << " 1" << false << 0.0;
    QTest::newRow("comma in C") << "1,5" << false << 0.0;
    // About 10^400 lies past the largest double and is refused, even though read returns a long
    // double.
    QTest::newRow("beyond a double") << QString(400, QLatin1Char('9')) << false << 0.0;
}

void TestNumberEntry::read()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<long double> read = NumberEntry::read(text);
    QCOMPARE(read.has_value(), ok);
    if (ok)
        QCOMPARE(double(*read), value);
}

void TestNumberEntry::regionalSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(double(*NumberEntry::read(QStringLiteral("1.5"))), 1.5);
    // With German as default both '.' and ',' serve as the decimal separator, but text holding
    // both is refused.
    QCOMPARE(double(*NumberEntry::read(QStringLiteral("1,5"))), 1.5);
    QVERIFY(!NumberEntry::read(QStringLiteral("1,5.2")));
    // Texts written back carry the regional separator, and read back.
    const QString metres = NumberEntry::millimetresToMetreText(QStringLiteral("1500"));
    QCOMPARE(metres, QStringLiteral("1,500"));
    QCOMPARE(NumberEntry::metresToMillimetreText(metres), QStringLiteral("1500"));
}

void TestNumberEntry::dimension_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("millimetres");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("metres");
    QTest::addColumn<int>("whole");
    QTest::newRow("mm") << "1500" << true << true << 1.5 << 1500;
    QTest::newRow("m") << "2.44" << false << true << 2.44 << 2440;
    // 1000 x 1.2345 held as a double lies just below 1234.5.
    QTest::newRow("m below a half") << "1.2345" << false << true << 1.2345 << 1234;
    // 2147483.647 m is 2147483647 mm, the int32 maximum; one more millimetre in either unit is
    // refused.
    QTest::newRow("largest m") << "2147483.647" << false << true << 2147483.647 << 2147483647;
    QTest::newRow("m beyond int32") << "2147483.648" << false << false << 0.0 << 0;
    QTest::newRow("largest mm") << "2147483647" << true << true << 2147483.647 << 2147483647;
    QTest::newRow("mm beyond int32") << "2147483648" << true << false << 0.0 << 0;
    QTest::newRow("empty") << "" << true << false << 0.0 << 0;
}

void TestNumberEntry::dimension()
{
    QFETCH(QString, text);
    QFETCH(bool, millimetres);
    QFETCH(bool, ok);
    QFETCH(double, metres);
    QFETCH(int, whole);
    // The flag says which unit the text is in; the result carries metres and whole millimetres
    // rounded from metres × 1000, so 2.44 m gives 2440.
    const auto d = NumberEntry::readDimension(text, millimetres);
    QCOMPARE(d.has_value(), ok);
    if (ok) {
        QCOMPARE(d->metres, metres);
        QCOMPARE(d->millimetres, whole);
    }
}

void TestNumberEntry::unitSwitchTexts()
{
    // Metre text always has three decimals, so 600 mm becomes "0.600"; millimetre text has none,
    // and "1.5" and "1.500" both give "1500".
    QCOMPARE(NumberEntry::millimetresToMetreText(QStringLiteral("1500")), QStringLiteral("1.500"));
    QCOMPARE(NumberEntry::millimetresToMetreText(QStringLiteral("600")), QStringLiteral("0.600"));
    QCOMPARE(NumberEntry::metresToMillimetreText(QStringLiteral("1.500")), QStringLiteral("1500"));
    QCOMPARE(NumberEntry::metresToMillimetreText(QStringLiteral("1.5")), QStringLiteral("1500"));
}

void TestNumberEntry::unitSwitchRefusesNonNumbers()
{
    try {
        NumberEntry::metresToMillimetreText(QStringLiteral("1.2.3"));
        // Reached only if no Exception is thrown, which fails the test.
        QFAIL("no error");
    } catch (const Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("'1.2.3' is not a valid number"));
    }
}

void TestNumberEntry::quantity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: not a quantity
    QTest::newRow("3") << "3" << 3;
    // Empty text and a lone minus count as a quantity of 0, not as errors, while "-3" is refused.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone minus") << "-" << 0;
    // Fractions round half to even: 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "3.5" << 4;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("negative") << "-3" << -1;
    QTest::newRow("beyond int32") << "99999999999" << -1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
}

void TestNumberEntry::quantity()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<qint32> q = NumberEntry::readQuantity(text);
    QCOMPARE(q.has_value(), expected >= 0);
    if (q)
        QCOMPARE(*q, expected);
}

void TestNumberEntry::previews_data()
{
    QTest::addColumn<double>("unitCost");
    QTest::addColumn<QList<double>>("metres");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("label");
    // Rounded once after the quantity: 99.000..., where the row itself costs 1.00.
    QTest::newRow("33p per m") << 0.33 << QList<double>{1.5} << 2 << "cost: 99p";
    // 2.5 × 1.23 is 3.075, yet the label shows 3.07, as the product held in floating point falls
    // just below the half.
    QTest::newRow("just below a half") << 2.5 << QList<double>{1.23} << 1 << "cost: \u00A33.07";
    // The typed 1.2345 m is used, not the 1234 mm it rounds to: 2.5 × 1.2345 = 3.08625, which
    // gives 3.09.
    QTest::newRow("metres as typed") << 2.5 << QList<double>{1.2345} << 1 << "cost: \u00A33.09";
    // Two dimensions multiply: 12.5 × 0.6 × 2.5 = 18.75.
    QTest::newRow("sheet") << 12.5 << QList<double>{0.6, 2.5} << 1 << "cost: \u00A318.75";
    QTest::newRow("each") << 2.5 << QList<double>{} << 1 << "cost: \u00A32.50";
    // 2.5 × 2000000 × 100 is 500,000,000 pounds, 5 × 10^10 hundredths, past the int32 limit yet
    // shown in full.
    QTest::newRow("beyond int32") << 2.5 << QList<double>{2000000} << 100 << "cost: \u00A3500000000.00";
}

void TestNumberEntry::previews()
{
    QFETCH(double, unitCost);
    QFETCH(QList<double>, metres);
    QFETCH(int, quantity);
    QFETCH(QString, label);
    long double hundredths = 0;
    // hundredths takes the dimensions as a braced list, so the data column is expanded by its size
    // into none, one length or two.
    switch (metres.size()) {
    case 0:
        hundredths = CostPreview::hundredths(unitCost, {}, quantity);
        break;
    case 1:
        hundredths = CostPreview::hundredths(unitCost, {metres[0]}, quantity);
        break;
    default:
        hundredths = CostPreview::hundredths(unitCost, {metres[0], metres[1]}, quantity);
        break;
    }
    // A default CurrencyUnits gives the £ and p seen in the expected labels.
    QCOMPARE(CostPreview::costLabel(hundredths, CurrencyUnits()), label);
}

void TestNumberEntry::previewLabels()
{
    const CurrencyUnits units;
    // The second argument is the number of dimensions: 2 gives "per sq m" and 1 gives "per m",
    // each after two spaces.
    QCOMPARE(CostPreview::unitCostLabelFromHundredths(1250, 2, units),
             QStringLiteral("unit cost: \u00A312.50  per sq m"));
    QCOMPARE(CostPreview::unitCostLabelFromHundredths(45, 1, units), QStringLiteral("unit cost: 45p  per m"));
    // unitCostLabelFromCost takes pounds rather than hundredths, so 2.5 shows as £2.50.
    QCOMPARE(CostPreview::unitCostLabelFromCost(2.5, 1, units), QStringLiteral("unit cost: \u00A32.50  per m"));
    const CurrencyUnits euro{QStringLiteral("\u20AC"), QStringLiteral("c")};
    // Custom units replace the minor symbol too, so 99 hundredths show as "99c".
    QCOMPARE(CostPreview::costLabel(99, euro), QStringLiteral("cost: 99c"));
}

void TestNumberEntry::extraLabels_data()
{
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("label");
    QTest::newRow("pence") << 0.54 << "Cost: 54p";
    QTest::newRow("pounds") << 2.4 << "Cost: \u00A32.40";
    // 2.125 rounds away from zero to £2.13, but 0.125, which is 12.5 pence, rounds to even and
    // gives 12p; these labels start with a capital "Cost:", unlike costLabel's.
    QTest::newRow("half away from zero") << 2.125 << "Cost: \u00A32.13";
    QTest::newRow("half to even in pence") << 0.125 << "Cost: 12p";
}

void TestNumberEntry::extraLabels()
{
    QFETCH(double, cost);
    QFETCH(QString, label);
    QCOMPARE(CostPreview::extraCostLabel(cost), label);
}

QTEST_GUILESS_MAIN(TestNumberEntry)
#include "tst_numberentry.moc"
