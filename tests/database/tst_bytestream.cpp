#include "bytestream.h"
#include "dbfixture.h"
#include "dberrors.h"

#include <QtTest>

using DbFixture::hex;

class TestByteStream : public QObject
{
    Q_OBJECT

private slots:
    void integersAndBooleans();
    void emptyStringIsFourZeroBytes();
    void everyByteRoundTrips();
    void unencodableCharacterIsRefused_data();
    void unencodableCharacterIsRefused();
    void badReads_data();
    void badReads();
    void countCheck_data();
    void countCheck();
};

void TestByteStream::integersAndBooleans()
{
    QByteArray bytes;
    ByteWriter w(bytes);
    w.writeInt32(2400);
    w.writeInt32(-1);
    w.writeInt32(std::numeric_limits<qint32>::min());
    w.writeBool(true);
    w.writeBool(false);
    QCOMPARE(bytes, hex("60 09 00 00 ff ff ff ff 00 00 00 80 01 00"));

    bytes.append('\x07'); // any byte other than 0 reads as true
    ByteReader r(bytes);
    QCOMPARE(r.readInt32(), 2400);
    QCOMPARE(r.readInt32(), -1);
    QCOMPARE(r.readInt32(), std::numeric_limits<qint32>::min());
    QCOMPARE(r.readBool(), true);
    QCOMPARE(r.readBool(), false);
    QCOMPARE(r.readBool(), true);
    QVERIFY(r.atEnd());
    QCOMPARE(r.pos(), 15);
}

void TestByteStream::emptyStringIsFourZeroBytes()
{
    QByteArray bytes;
    ByteWriter(bytes).writeString(QString());
    QCOMPARE(bytes, hex("00 00 00 00"));
    ByteReader r(bytes);
    QVERIFY(r.readString().isEmpty());
    QVERIFY(r.atEnd());
}

void TestByteStream::everyByteRoundTrips()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QByteArray image;
    ByteWriter(image).writeInt32(256);
    image.append(all);

    ByteReader r(image);
    const QString text = r.readString();
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0xA3), QChar(0x00A3));
    QCOMPARE(text.at(0x81), QChar(0x0081));

    QByteArray again;
    ByteWriter(again).writeString(text);
    QCOMPARE(again, image);
}

void TestByteStream::unencodableCharacterIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("greek") << QStringLiteral("Alpha α") << QStringLiteral("α");
    QTest::newRow("cjk") << QStringLiteral("木") << QStringLiteral("木");
    QTest::newRow("emoji") << QStringLiteral("ok 🌳 end") << QStringLiteral("🌳");
    // Characters that look ASCII in one byte or the other, at block edges.
    QTest::newRow("U+0100 last of eight") << QStringLiteral("0123456\u0100") << QStringLiteral("\u0100");
    QTest::newRow("U+0080 first") << QStringLiteral("\u0080bcdefghij") << QStringLiteral("\u0080");
    QTest::newRow("U+8000 mid") << QStringLiteral("abc\u8000defgh") << QStringLiteral("\u8000");
    QTest::newRow("U+FF41 tail") << QStringLiteral("abcdefgh\uFF41") << QStringLiteral("\uFF41");
}

void TestByteStream::unencodableCharacterIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QByteArray bytes("keep");
    ByteWriter w(bytes);
    try {
        w.writeString(text);
        QFAIL("no error");
    } catch (const EWriteError &e) {
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("\"%1\"").arg(shown)), qPrintable(e.message()));
    }
    QCOMPARE(bytes, QByteArray("keep")); // nothing half-written
}

void TestByteStream::badReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("op"); // 0 int32, 1 bool, 2 string, 3 readBytes(5)
    QTest::newRow("int32 short") << hex("01 02 03") << 0;
    QTest::newRow("bool at end") << QByteArray() << 1;
    QTest::newRow("string count short") << hex("05 00") << 2;
    QTest::newRow("string body short") << hex("05 00 00 00 41 42") << 2;
    QTest::newRow("string negative") << hex("ff ff ff ff 41 42") << 2;
    QTest::newRow("string huge") << hex("ff ff ff 7f 41") << 2;
    QTest::newRow("bytes short") << hex("01 02 03 04") << 3;
}

void TestByteStream::badReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, op);
    ByteReader r(bytes);
    try {
        switch (op) {
        case 0: r.readInt32(); break;
        case 1: r.readBool(); break;
        case 2: r.readString(); break;
        default: r.readBytes(5); break;
        }
        QFAIL("no error");
    } catch (const EReadError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(r.pos(), 0); // a failed read leaves the position
}

void TestByteStream::countCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("good");
    QTest::newRow("zero") << hex("00 00 00 00") << true;
    QTest::newRow("fits exactly") << hex("02 00 00 00 01 00 00 00 02 00 00 00") << true;
    QTest::newRow("one too many") << hex("03 00 00 00 01 00 00 00 02 00 00 00") << false;
    QTest::newRow("negative") << hex("ff ff ff ff 01 00 00 00") << false;
    QTest::newRow("huge") << hex("ff ff ff 7f 01 00 00 00") << false;
}

void TestByteStream::countCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, good);
    ByteReader r(bytes);
    if (good) {
        r.readCount(4, "IDs");
    } else {
        QVERIFY_THROWS_EXCEPTION(EReadError, r.readCount(4, "IDs"));
        QCOMPARE(r.pos(), 0);
    }
}

QTEST_APPLESS_MAIN(TestByteStream)
#include "tst_bytestream.moc"
