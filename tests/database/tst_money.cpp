/*
 * Tests Money's text and rounding helpers. fixedText rounds a long double to a given number of
 * decimals, half away from zero by its true binary value, and uses the locale's decimal separator.
 * roundHalfEven and roundHalfEvenInt round ties to even, and the integer form saturates.
 * extendedProduct multiplies left to right in long double. moneyText and hundredthsText choose
 * between the major unit with a symbol and whole hundredths with a suffix. The default locale is
 * held at C so the expected texts use '.'.
 */
#include "money.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void fixedText_data();
    void fixedText();
    void fixedTextUsesLocaleSeparator();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenIntSaturates();
    void extendedProductsDifferFromDouble();
    void moneyText_data();
    void moneyText();
    void hundredthsText_data();
    void hundredthsText();
};

void TestMoney::fixedText_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // Exact binary halves round away from zero (printf would give 2.12, 0.12, 2).
    QTest::newRow("2.125 half up") << 2.125L << 2 << "2.13";
    QTest::newRow("0.125 half up") << 0.125L << 2 << "0.13";
    QTest::newRow("-2.125 half away") << -2.125L << 2 << "-2.13";
    QTest::newRow("2.5 no decimals") << 2.5L << 0 << "3";
    QTest::newRow("-0.5 no decimals") << -0.5L << 0 << "-1";
    QTest::newRow("0.0625 three") << 0.0625L << 3 << "0.063";
    // Decimal texts that are not halves in binary round by their true value.
    QTest::newRow("double 2.675 is below") << (long double)2.675 << 2 << "2.67";
    QTest::newRow("double 1.005 is below") << (long double)1.005 << 2 << "1.00";
    QTest::newRow("double 0.005 is above") << (long double)0.005 << 2 << "0.01";
    QTest::newRow("carry into a new digit") << (long double)999.995 << 2 << "1000.00";
    QTest::newRow("nines stay") << (long double)9.995 << 2 << "9.99";
    QTest::newRow("whole") << 12.0L << 2 << "12.00";
    QTest::newRow("large") << 1e20L << 2 << "100000000000000000000.00";
    // The product is formed in long double before formatting.
    QTest::newRow("dimension 1001 mm") << 1001 * 0.001L << 3 << "1.001";
    QTest::newRow("dimension 1005 mm") << 1005 * 0.001L << 3 << "1.005";
    QTest::newRow("dimension 2440 mm") << 2440 * 0.001L << 3 << "2.440";
    QTest::newRow("tiny") << 1e-30L << 2 << "0.00";
    // A value that rounds to zero prints without a sign, as negative zero does.
    QTest::newRow("small negative has no sign") << -0.001L << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0L << 2 << "0.00";
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << 2 << "INF";
    QTest::newRow("minus infinity") << -std::numeric_limits<long double>::infinity() << 2 << "-INF";
    QTest::newRow("nan") << std::numeric_limits<long double>::quiet_NaN() << 2 << "NAN";
}

void TestMoney::fixedText()
{
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Money::fixedText(value, decimals), text);
}

void TestMoney::fixedTextUsesLocaleSeparator()
{
    // An explicit separator argument is used in place of the locale's.
    QCOMPARE(Money::fixedText(2.5L, 2, u","), QStringLiteral("2,50"));
    // The C locale is restored before comparing, since a failing QCOMPARE returns early and would
    // leave German as the default for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = Money::fixedText(1234.5L, 2);
    const QString hundredths = Money::hundredthsText(250, "£", "p");
    QLocale::setDefault(QLocale::c());
    QCOMPARE(german, QStringLiteral("1234,50")); // no thousands separator
    QCOMPARE(hundredths, QStringLiteral("£2,50"));
}

void TestMoney::roundHalfEven_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<qint64>("rounded");
    // Ties go to the even neighbour (0.5 to 0, 2.5 to 2, -2.5 to -2), while anything past the half
    // rounds away.
    QTest::newRow("0.5") << 0.5L << qint64(0);
    QTest::newRow("1.5") << 1.5L << qint64(2);
    QTest::newRow("2.5") << 2.5L << qint64(2);
    QTest::newRow("-2.5") << -2.5L << qint64(-2);
    QTest::newRow("12.5") << 12.5L << qint64(12);
    QTest::newRow("2.5000001") << 2.5000001L << qint64(3);
    QTest::newRow("-1.6") << -1.6L << qint64(-2);
}

void TestMoney::roundHalfEven()
{
    QFETCH(long double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(Money::roundHalfEvenInt(value), rounded);
    QCOMPARE(Money::roundHalfEven(value), (long double)rounded);
}

void TestMoney::roundHalfEvenIntSaturates()
{
    // Values beyond qint64 saturate to its limits, and NaN gives 0. -2^63 is exactly representable
    // and maps to the minimum.
    QCOMPARE(Money::roundHalfEvenInt(1e30L), std::numeric_limits<qint64>::max());
    QCOMPARE(Money::roundHalfEvenInt(-1e30L), std::numeric_limits<qint64>::min());
    QCOMPARE(Money::roundHalfEvenInt(std::numeric_limits<long double>::quiet_NaN()), qint64(0));
    QCOMPARE(Money::roundHalfEvenInt(-9223372036854775808.0L), std::numeric_limits<qint64>::min());
}

void TestMoney::extendedProductsDifferFromDouble()
{
    // 100 x 2.5 x 1.23: just below 307.5 in extended precision, exactly 307.5 in double.
    const double metres = double(1230 * 0.001L);
    const long double extended = Money::extendedProduct(100.0L, 2.5, metres);
    QVERIFY(extended < 307.5L);
    QCOMPARE(Money::roundHalfEven(extended), 307.0L);
    // volatile forces each intermediate product to be stored as a double rather than kept at wider
    // precision.
    volatile double plain = 100.0 * 2.5;
    plain = plain * metres;
    QCOMPARE(double(plain), 307.5);

    // 100 x 0.33 x 1.5: just above 49.5 in extended precision.
    const long double piece = Money::extendedProduct(100.0L, 0.33, double(1500 * 0.001L));
    QVERIFY(piece > 49.5L);
    QCOMPARE(Money::roundHalfEven(piece), 50.0L);

    // Left to right: (a * b) * c, not a * (b * c).
    const long double a = 1e4000L, b = 1e-4000L, c = 1e-4000L;
    QCOMPARE(Money::extendedProduct(a, b, c), (a * b) * c);
}

void TestMoney::moneyText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5 << "£12.50";
    QTest::newRow("0.45") << 0.45 << "45p";
    QTest::newRow("exactly 1") << 1.0 << "£1.00";
    // The choice between forms is made on the unrounded value, so 0.999 rounds to 100 but stays in
    // the suffix form.
    QTest::newRow("just below 1 reads 100p") << 0.999 << "100p";
    // Hundredths tie to even (0.125 gives 12p), yet 2.125 gives £2.13, following fixedText's rule
    // of half away from zero.
    QTest::newRow("0.125 ties to even") << 0.125 << "12p";
    QTest::newRow("0.375 ties to even") << 0.375 << "38p";
    QTest::newRow("2.125 half away") << 2.125 << "£2.13";
    QTest::newRow("zero") << 0.0 << "0p";
    // A negative value is below 1, so it takes the suffix form.
    QTest::newRow("minus one") << -1.0 << "-100p";
    QTest::newRow("large") << 123456789.5 << "£123456789.50";
}

void TestMoney::moneyText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Money::moneyText(value, "£", "p"), text);
    // Swapping the symbol and suffix shows that both come from the arguments.
    QCOMPARE(Money::moneyText(value, "$", "c"),
             QString(text).replace(u'£', u'$').replace(u'p', u'c'));
}

void TestMoney::hundredthsText_data()
{
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<QString>("text");
    // From an integer count: 100 or more shows the symbol with two decimals, and anything less,
    // negatives included, shows whole hundredths.
    QTest::newRow("250") << qint64(250) << "£2.50";
    QTest::newRow("100") << qint64(100) << "£1.00";
    QTest::newRow("99") << qint64(99) << "99p";
    QTest::newRow("0") << qint64(0) << "0p";
    QTest::newRow("105") << qint64(105) << "£1.05";
    QTest::newRow("123456") << qint64(123456) << "£1234.56";
    QTest::newRow("negative") << qint64(-5) << "-5p";
}

void TestMoney::hundredthsText()
{
    QFETCH(qint64, hundredths);
    QFETCH(QString, text);
    QCOMPARE(Money::hundredthsText(hundredths, "£", "p"), text);
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
