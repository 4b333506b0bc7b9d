#include <QtTest>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "fontstandins.h"

// The Windows fonts that the programs name are drawn with their free stand-ins, while
// the names themselves stay as they are.
class TestFontStandIns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FontStandIns::install(); }

    void standInOfEachWindowsFont_data()
    {
        QTest::addColumn<QString>("windowsFamily");
        QTest::addColumn<QString>("freeFamily");
        QTest::newRow("information pages") << "Comic Sans MS" << "Comic Neue";
        QTest::newRow("lists") << "Tahoma" << "DejaVu Sans";
        QTest::newRow("forms and footers") << "Arial" << "Liberation Sans";
        QTest::newRow("serif") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("fixed pitch") << "Courier New" << "Liberation Mono";
    }
    void standInOfEachWindowsFont()
    {
        QFETCH(QString, windowsFamily);
        QFETCH(QString, freeFamily);
        if (QFontDatabase::hasFamily(windowsFamily))
            return; // the real font is installed and drawn as it is
        QVERIFY(QFont::substitutes(windowsFamily).contains(freeFamily, Qt::CaseInsensitive));
        const QFont font(windowsFamily, 12);
        QCOMPARE(font.family(), windowsFamily); // what files and settings keep
        // The build installs the stand-ins: the font is drawn with one, and a font dialog,
        // which lists the stand-in, is preset to that.
        QVERIFY2(QFontDatabase::hasFamily(freeFamily), qPrintable(freeFamily + " is not installed"));
        QCOMPARE(QFontInfo(font).family(), freeFamily);
        QCOMPARE(FontStandIns::shownFamily(windowsFamily), freeFamily);
    }

    void installedOrUnknownFamilyShownAsItIs()
    {
        QCOMPARE(FontStandIns::shownFamily(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
        QCOMPARE(FontStandIns::shownFamily(QStringLiteral("Quarrix Missing Font")),
                 QStringLiteral("Quarrix Missing Font"));
        QCOMPARE(FontStandIns::shownFamily(QString()), QString());
    }

    // Files keep the family the user chose, never the name of the font that draws it.
    void storedFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Windows name") << "Arial" << "Arial";
        QTest::newRow("foundry") << "Nimbus Sans [urw]" << "Nimbus Sans";
        QTest::newRow("foundry with blank") << "Some Font [Foundry Ltd]" << "Some Font";
        QTest::newRow("other family") << "Noto Serif" << "Noto Serif";
        QTest::newRow("brackets inside") << "A [b] c" << "A [b] c";
    }
    void storedFamily()
    {
        QFETCH(QString, family);
        QTEST(FontStandIns::storedFamily(family), "stored");
    }

    void standInStoredUnderWindowsName()
    {
        for (const FontStandIns::StandIn &standIn : FontStandIns::table()) {
            if (QFontDatabase::hasFamily(standIn.windowsFamily))
                continue; // the free font is a family of its own there
            QCOMPARE(FontStandIns::storedFamily(standIn.freeFamily), standIn.windowsFamily);
            QCOMPARE(FontStandIns::storedFamily(standIn.freeFamily + " [foundry]"), standIn.windowsFamily);
        }
    }

    void installingTwiceRegistersOnce()
    {
        FontStandIns::install();
        for (const FontStandIns::StandIn &standIn : FontStandIns::table())
            QVERIFY(QFont::substitutes(standIn.windowsFamily).filter(standIn.freeFamily, Qt::CaseInsensitive).size() <= 1);
    }
};

QTEST_MAIN(TestFontStandIns)
#include "tst_fontstandins.moc"
