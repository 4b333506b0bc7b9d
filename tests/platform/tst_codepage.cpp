/*
 * Tests the Cp1252 conversions in both directions. Every byte decodes to one UTF-16 unit and
 * encodes back, and decoding a buffer agrees with decoding its bytes one by one at any offset and
 * length. Characters outside the code page are located by firstUnencodable and turned into '?'
 * with ok cleared. isValidUtf8 is checked on a few plain, Latin-1 and overlong inputs.
 */
#include <QtTest>
#include "codepage.h"

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    // Bytes 0 to 255 must give 256 characters and come back unchanged, unassigned bytes included,
    // with ok set and nothing unencodable.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = Cp1252::toUnicode(all);
        QCOMPARE(text.size(), 256);
        bool ok = false;
        QCOMPARE(Cp1252::fromUnicode(text, &ok), all);
        QVERIFY(ok);
        QCOMPARE(Cp1252::firstUnencodable(text), qsizetype(-1));
    }
    // Texts of any length and alignment, with the code page's own characters (0x80 to 0x9F)
    // among ASCII and Latin-1 ones, decode as their bytes do one by one.
    void decodesEveryBlockAndTail()
    {
        QByteArray bytes;
        // A worked pattern: i=0 gives 0x80 (multiple of 7), i=5 gives 0xA5 (multiple of 5), i=1
        // gives 0x21. So code page, Latin-1 and ASCII bytes are interleaved.
        for (int i = 0; i < 300; ++i)
            bytes.append(char(i % 7 == 0 ? 0x80 + i % 32 : (i % 5 == 0 ? 0xA0 + i % 96 : 0x20 + i % 95)));
        // Start offsets 0 to 16, with lengths stepping by 13, put each run at a different
        // alignment with a different tail.
        for (int start = 0; start < 17; ++start) {
            for (int length = 0; length + start <= bytes.size(); length += 13) {
                const QString text = Cp1252::toUnicode(bytes.constData() + start, length);
                QString expected;
                for (int k = 0; k < length; ++k)
                    expected += Cp1252::toUnicode(uchar(bytes[start + k]));
                QCOMPARE(text, expected);
                QVERIFY(Cp1252::equals(bytes.constData() + start, length, expected));
                // Swapping only the last character for U+20AD, which has no byte here, must make
                // equals fail, so equals compares up to the end.
                if (length > 0)
                    QVERIFY(!Cp1252::equals(bytes.constData() + start, length, expected.chopped(1) + u'\u20AD'));
            }
        }
    }

    void knownCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("pound") << 0xA3 << 0x00A3;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // Unassigned bytes decode to the code point of the same number, and encode back to it.
        QTest::newRow("unassigned 0x81") << 0x81 << 0x0081;
        QTest::newRow("unassigned 0x9D") << 0x9D << 0x009D;
        QTest::newRow("left quote") << 0x91 << 0x2018;
        QTest::newRow("y diaeresis") << 0x9F << 0x0178;
    }
    void knownCharacters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(Cp1252::toUnicode(uchar(byte)).unicode()), unicode);
        QCOMPARE(Cp1252::fromUnicode(char16_t(unicode)), byte);
    }
    void unencodableIsReported()
    {
        // U+0100 at index 2 is the first character with no byte. The emoji is a surrogate pair,
        // yet the expected output holds one '?' for it.
        const QString text = QStringLiteral("ab\u0100c\U0001F600");
        QCOMPARE(Cp1252::firstUnencodable(text), qsizetype(2));
        bool ok = true;
        QCOMPARE(Cp1252::fromUnicode(text, &ok), QByteArray("ab?c?"));
        QVERIFY(!ok);
    }
    void utf8Validation()
    {
        QVERIFY(Cp1252::isValidUtf8(QByteArray("plain")));
        QVERIFY(Cp1252::isValidUtf8(QStringLiteral("£5").toUtf8()));
        QVERIFY(!Cp1252::isValidUtf8(QByteArray("\xA3" "5")));
        // C0 80 is an overlong encoding of zero and must be rejected.
        QVERIFY(!Cp1252::isValidUtf8(QByteArray("\xC0\x80"))); // overlong
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
