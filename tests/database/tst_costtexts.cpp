/*
 * Tests CostTexts, which converts text to fixed-point numbers and back. readCost reads hundredths
 * and readMetres reads thousandths; both round half to even and return an empty optional for text
 * they refuse. The text functions show such numbers with two decimals. The default locale decides
 * the decimal separator, so init resets it to C before each test and the comma tests set German
 * themselves.
 */
#include "costtexts.h"

#include <QLocale>
#include <QTest>

#include <optional>

// Allows std::optional<qint32> to be used as a QTest data column.
Q_DECLARE_METATYPE(std::optional<qint32>)

namespace {

// Marks rows where readCost gives no value.
const std::optional<qint32> refused = std::nullopt;

std::optional<qint32> value(qint32 v)
{
    return v;
}

} // namespace

class TestCostTexts : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in the C locale, where only a point is a decimal separator.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void readCost_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint32>>("cost");
        QTest::newRow("12.5") << "12.5" << value(1250);
        QTest::newRow("12.50") << "12.50" << value(1250);
        // Digits past the hundredths are rounded away, so 12.504 gives 1250.
        QTest::newRow("12.504") << "12.504" << value(1250);
        // 2.125 is exactly halfway between 212 and 213 hundredths and goes to the even 212, while
        // 2.375 goes to 238.
        QTest::newRow("2.125 half to even, down") << "2.125" << value(212);
        QTest::newRow("2.375 half to even, up") << "2.375" << value(238);
        // The nearest double to 1.015 is just below 101.5 hundredths, yet the result is 102. The
        // decimal value is therefore rounded exactly, with the half going to even.
        QTest::newRow("1.015 read in extended precision") << "1.015" << value(102);
        // Empty or blank text reads as 0, not as a refusal.
        QTest::newRow("empty") << "" << value(0);
        QTest::newRow("blanks") << "  " << value(0);
        QTest::newRow("blanks around") << " 4.2 " << value(420);
        QTest::newRow("whole") << "7" << value(700);
        QTest::newRow("leading point") << ".5" << value(50);
        QTest::newRow("trailing point") << "3." << value(300);
        QTest::newRow("exponent") << "1e2" << value(10000);
        // The result must fit in qint32. 21474836.47 is INT_MAX hundredths, and one hundredth more
        // is refused.
        QTest::newRow("largest") << "21474836.47" << value(2147483647);
        QTest::newRow("beyond the largest") << "21474836.48" << refused;
        QTest::newRow("far beyond") << "1e4000" << refused;
        // A tiny exponent gives 0 instead of failing.
        QTest::newRow("tiny") << "1e-4000" << value(0);
        QTest::newRow("two points") << "12..5" << refused;
        QTest::newRow("letters") << "abc" << refused;
        QTest::newRow("trailing letters") << "12abc" << refused;
        // In the C locale a comma is not a decimal separator, so the text is refused.
        QTest::newRow("comma in a point locale") << "1,25" << refused;
        QTest::newRow("only a point") << "." << refused;
        QTest::newRow("only a sign") << "-" << refused;
        QTest::newRow("blank inside") << "1 2" << refused;
    }

    void readCost()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint32>, cost);
        QCOMPARE(CostTexts::readCost(text), cost);
    }

    void readCostCommaLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint32>>("cost");
        // In German both comma and point are accepted, but a text that uses both is refused.
        QTest::newRow("comma") << "1,25" << value(125);
        QTest::newRow("point") << "1.25" << value(125);
        QTest::newRow("both") << "1.000,25" << refused;
    }

    void readCostCommaLocale()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint32>, cost);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(CostTexts::readCost(text), cost);
    }

    void readMetres()
    {
        QCOMPARE(CostTexts::readMetres(u"2.4"), value(2400));
        // 0.0005 is half a thousandth and rounds to the even 0, while 0.0015 rounds to the even 2.
        QCOMPARE(CostTexts::readMetres(u"0.0005"), value(0));  // half to even
        QCOMPARE(CostTexts::readMetres(u"0.0015"), value(2));
        QCOMPARE(CostTexts::readMetres(u"x"), refused);
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("hundredths");
        QTest::addColumn<QString>("metres");
        QTest::addColumn<QString>("costCell");
        // A zero cost gives an empty cell.
        QTest::newRow("0") << qint64(0) << "0.00" << "0.00" << "";
        // metresText shows thousandths with two decimals. Here the halfway 5 becomes 0.01 and -5
        // becomes -0.01, away from zero, unlike the half-to-even rounding when reading.
        QTest::newRow("5") << qint64(5) << "0.05" << "0.01" << "0.05";
        QTest::newRow("4") << qint64(4) << "0.04" << "0.00" << "0.04";
        QTest::newRow("420") << qint64(420) << "4.20" << "0.42" << "4.20";
        QTest::newRow("1005") << qint64(1005) << "10.05" << "1.01" << "10.05";
        QTest::newRow("1234") << qint64(1234) << "12.34" << "1.23" << "12.34";
        QTest::newRow("2400") << qint64(2400) << "24.00" << "2.40" << "24.00";
        QTest::newRow("-1005") << qint64(-1005) << "-10.05" << "-1.01" << "-10.05";
        QTest::newRow("-5") << qint64(-5) << "-0.05" << "-0.01" << "-0.05";
        // INT_MAX thousandths, 2147483.647, shows as 2147483.65.
        QTest::newRow("largest") << qint64(2147483647) << "21474836.47" << "2147483.65" << "21474836.47";
    }

    void texts()
    {
        QFETCH(qint64, number);
        QFETCH(QString, hundredths);
        QFETCH(QString, metres);
        QFETCH(QString, costCell);
        QCOMPARE(CostTexts::hundredthsText(number), hundredths);
        QCOMPARE(CostTexts::metresText(number), metres);
        QCOMPARE(CostTexts::costCellText(number), costCell);
        // metresCellText matches metresText except that 0 gives an empty cell.
        QCOMPARE(CostTexts::metresCellText(number), number == 0 ? QString() : metres);
    }

    void textsUseLocaleSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(CostTexts::hundredthsText(1234), QStringLiteral("12,34"));
        QCOMPARE(CostTexts::metresText(2400), QStringLiteral("2,40"));
        // What is shown reads back as the same number.
        QCOMPARE(CostTexts::readCost(CostTexts::hundredthsText(1234)), value(1234));
    }
};

QTEST_APPLESS_MAIN(TestCostTexts)
#include "tst_costtexts.moc"
