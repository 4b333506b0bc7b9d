/*
 * Data-driven Qt tests for the window-placement helpers: MulDiv's rounding and its -1 failure
 * result, FitToWorkArea's choice between a 4:3 rectangle and maximising, and GetDefaultBounds'
 * rectangle with and without a work area. Each _data slot fills a table of named rows, and its
 * partner slot fetches one row at a time and compares the helper's result with the row's last
 * column. The metatype declarations let WinRect and optional WinRect travel through QTest columns,
 * and the toString specialisation prints a failing rectangle as its four edges.
 */
#include "placement.h"

#include <QtTest>

// Without these declarations QTest::addColumn and QFETCH cannot store WinRect or
// std::optional<WinRect> values.
Q_DECLARE_METATYPE(WinRect)
Q_DECLARE_METATYPE(std::optional<WinRect>)

namespace QTest {
template <>
char *toString(const WinRect &r)
{
    // QTest frees the returned buffer itself, so a heap copy is made with qstrdup; a rectangle
    // prints as "(266, 0, 1653, 1040)".
    return qstrdup(QByteArray("(" + QByteArray::number(r.Left) + ", " + QByteArray::number(r.Top) + ", "
                              + QByteArray::number(r.Right) + ", " + QByteArray::number(r.Bottom) + ")")
                       .constData());
}
} // namespace QTest

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void mulDiv_data();
    void mulDiv();
    void fitToWorkArea_data();
    void fitToWorkArea();
    void defaultBounds_data();
    void defaultBounds();
};

void TestPlacement::mulDiv_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");

    // 1040 * 4 = 4160, and 4160 / 3 = 1386.67, which rounds to 1387.
    QTest::newRow("4:3 of 1040") << 1040 << 4 << 3 << 1387;
    QTest::newRow("exact") << 960 << 4 << 3 << 1280;
    // 3 * 1 / 2 = 1.5, and an exact half goes up to 2; the next row's -1.5 goes to -2, away from
    // zero.
    QTest::newRow("half rounds up") << 3 << 1 << 2 << 2;
    QTest::newRow("negative half rounds away from zero") << -3 << 1 << 2 << -2;
    // 7 * 3 = 21, and 21 / -2 = -10.5 rounds to -11, so the divisor's sign enters the rounding.
    QTest::newRow("negative divisor") << 7 << 3 << -2 << -11;
    QTest::newRow("below half rounds down") << 4 << 1 << 3 << 1;
    // 2000000000 * 3 = 6000000000 does not fit in 32 bits, so this row passes only if the product
    // is held wider before dividing by 4.
    QTest::newRow("64-bit intermediate") << 2000000000 << 3 << 4 << 1500000000;
    // A zero divisor and a result past the int range (2147483647 * 2) both give -1.
    QTest::newRow("zero divisor") << 5 << 1 << 0 << -1;
    QTest::newRow("overflow") << 2147483647 << 2 << 1 << -1;
}

void TestPlacement::mulDiv()
{
    QFETCH(int, number);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(number, numerator, denominator), expected);
}

void TestPlacement::fitToWorkArea_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<std::optional<WinRect>>("workArea");
    QTest::addColumn<std::optional<WinRect>>("expected");

    using R = std::optional<WinRect>;
    // The work area is 1040 high, so its 4:3 width is MulDiv(1040, 4, 3) = 1387; (1920 - 1387) / 2
    // = 266 and 266 + 1387 = 1653.
    QTest::newRow("1920x1080, 40 px taskbar: 4:3 and centred")
        << 1920 << 1080 << R(WinRect{0, 0, 1920, 1040}) << R(WinRect{266, 0, 1653, 1040});
    // 1280 / 1024 = 1.25, below the 1.4 limit, so the work area comes back unchanged.
    QTest::newRow("1280x1024 fills the work area")
        << 1280 << 1024 << R(WinRect{0, 0, 1280, 994}) << R(WinRect{0, 0, 1280, 994});
    QTest::newRow("ratio exactly 1.4 is not narrowed")
        << 1400 << 1000 << R(WinRect{0, 30, 1400, 1000}) << R(WinRect{0, 30, 1400, 1000});
    // 1401 / 1000 passes 1.4: 4:3 of 960 is 1280, (1401 - 1280) / 2 = 60, and 60 + 1280 = 1340.
    QTest::newRow("just above 1.4 is narrowed")
        << 1401 << 1000 << R(WinRect{0, 0, 1401, 960}) << R(WinRect{60, 0, 1340, 960});
    // 4:3 of 1080 is 1440; the left edge 300 is the work area's 60 plus (1920 - 1440) / 2 = 240.
    QTest::newRow("work area beside a left taskbar")
        << 1920 << 1080 << R(WinRect{60, 0, 1920, 1080}) << R(WinRect{300, 0, 1740, 1080});
    // An empty optional in gives an empty optional out, which the window takes as a request to
    // maximise.
    QTest::newRow("no work area: maximised") << 1920 << 1080 << R() << R();
}

void TestPlacement::fitToWorkArea()
{
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(std::optional<WinRect>, workArea);
    QFETCH(std::optional<WinRect>, expected);
    const std::optional<WinRect> got = FitToWorkArea(workArea, screenWidth, screenHeight);
    // Presence is compared first, so *got is read only after a failed QCOMPARE has already
    // returned or when both hold a rectangle.
    QCOMPARE(got.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*got, *expected);
}

void TestPlacement::defaultBounds_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<std::optional<WinRect>>("workArea");
    QTest::addColumn<WinRect>("expected");

    using R = std::optional<WinRect>;
    QTest::newRow("wide screen") << 1920 << 1080 << R(WinRect{0, 0, 1920, 1040})
                                 << WinRect{266, 0, 1653, 1040};
    // Not narrowed at 1.25, the width stays 1180, and the left edge is 100 + (1280 - 1180) / 2 =
    // 150, so the right edge 1330 lies past the work area.
    QTest::newRow("not narrowed, still centred")
        << 1280 << 1024 << R(WinRect{100, 0, 1280, 994}) << WinRect{150, 0, 1330, 994};
    // With no work area a 1024 x 768 rectangle is centred on the screen width: (1920 - 1024) / 2 =
    // 448 and 448 + 1024 = 1472.
    QTest::newRow("no work area") << 1920 << 1080 << R() << WinRect{448, 0, 1472, 768};
    // (801 - 1024) / 2 = -111.5, which is truncated to -111, and -111 + 1024 = 913.
    QTest::newRow("no work area, small screen: division towards zero")
        << 801 << 600 << R() << WinRect{-111, 0, 913, 768};
}

void TestPlacement::defaultBounds()
{
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(std::optional<WinRect>, workArea);
    QFETCH(WinRect, expected);
    QCOMPARE(GetDefaultBounds(workArea, screenWidth, screenHeight), expected);
}

// The helpers need no application object, so the tests run without one.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
