#include "bytestream.h"
#include "dbfixture.h"
#include "dberrors.h"

#include <QBuffer>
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
    void slicesReadAlikeWholeAndInPieces_data();
    void slicesReadAlikeWholeAndInPieces();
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
    QTest::addColumn<int>("op"); // 0 int32, 1 bool, 2 string, 3 readBytes(5), 4 readSlice(5, 4), 5 string slice
    QTest::newRow("int32 short") << hex("01 02 03") << 0;
    QTest::newRow("bool at end") << QByteArray() << 1;
    QTest::newRow("string count short") << hex("05 00") << 2;
    QTest::newRow("string body short") << hex("05 00 00 00 41 42") << 2;
    QTest::newRow("string negative") << hex("ff ff ff ff 41 42") << 2;
    QTest::newRow("string huge") << hex("ff ff ff 7f 41") << 2;
    QTest::newRow("bytes short") << hex("01 02 03 04") << 3;
    QTest::newRow("slice short") << hex("01 02 03 04") << 4;
    QTest::newRow("string slice body short") << hex("05 00 00 00 41 42") << 5;
    QTest::newRow("string slice huge") << hex("ff ff ff 7f 41") << 5;
}

void TestByteStream::badReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, op);
    const qint64 storage = ByteReader::sliceStorageBytes();
    ByteReader r(bytes);
    try {
        switch (op) {
        case 0: r.readInt32(); break;
        case 1: r.readBool(); break;
        case 2: r.readString(); break;
        case 3: r.readBytes(5); break;
        case 4: r.readSlice(5, 4); break;
        default: r.readStringSlice(); break;
        }
        QFAIL("no error");
    } catch (const EReadError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(r.pos(), 0); // a failed read leaves the position
    QCOMPARE(ByteReader::sliceStorageBytes(), storage); // and allocates nothing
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

void TestByteStream::slicesReadAlikeWholeAndInPieces_data()
{
    QTest::addColumn<qint64>("piece");
    QTest::newRow("memory") << qint64(0);
    QTest::newRow("device, pieces of 5 bytes") << qint64(5);
    QTest::newRow("device, pieces of 1 MB") << ByteReader::DefaultPiece;
}

// Texts and aligned runs of bytes read as slices hold the bytes of the file and start on
// their alignment, however the pieces of a device fall and wherever the reader keeps
// them: moved down behind the last slice kept, left where they were read, or (when no
// aligned place lies in front of them) copied out. They keep their bytes when the reader
// and the other slices are gone, and the storage goes back when the last slice does.
void TestByteStream::slicesReadAlikeWholeAndInPieces()
{
    QFETCH(qint64, piece);
    QByteArray bytes;
    ByteWriter w(bytes);
    // Read whole from a device, the first text stays where it was read (its count is less
    // than an eighth of it), the run behind it has no aligned place in front of it, the
    // short text and the second run move down, the last run stays.
    const QByteArray longText(33, 'x');
    w.writeString(QString::fromLatin1(longText));
    w.writeBytes(hex("01 00 00 00 02 00 00 00"));
    w.writeString(QStringLiteral("abc"));
    w.writeBytes(hex("03 00 00 00 04 00 00 00"));
    w.writeString(QString());
    w.writeBytes(QByteArray(3000, 'y'));
    w.writeInt32(77);

    const qint64 before = ByteReader::sliceStorageBytes();
    std::vector<ByteReader::Slice> slices;
    {
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        std::unique_ptr<ByteReader> r = piece > 0 ? std::make_unique<ByteReader>(device, bytes.size(), piece)
                                                  : std::make_unique<ByteReader>(bytes);
        slices.push_back(r->readStringSlice());
        slices.push_back(r->readSlice(8, 4));
        slices.push_back(r->readStringSlice());
        slices.push_back(r->readSlice(8, 4));
        slices.push_back(r->readStringSlice());
        slices.push_back(r->readSlice(3000, 8));
        QCOMPARE(r->readInt32(), 77);
        QVERIFY(r->atEnd());
        QVERIFY(ByteReader::sliceStorageBytes() > before);
    }
    const QByteArray expected[] = {longText, hex("01 00 00 00 02 00 00 00"), "abc", hex("03 00 00 00 04 00 00 00"),
                                   QByteArray(), QByteArray(3000, 'y')};
    const int alignment[] = {1, 4, 1, 4, 1, 8};
    bytes.fill('z'); // the slices hold bytes of their own
    slices.erase(slices.begin()); // and keep them while other slices go
    for (size_t i = 1; i < std::size(expected); ++i) {
        const ByteReader::Slice &slice = slices[i - 1];
        QCOMPARE(QByteArray(slice.bytes.get(), slice.size), expected[i]);
        QCOMPARE(reinterpret_cast<quintptr>(slice.bytes.get()) % alignment[i], quintptr(0));
    }
    QVERIFY(!slices[3].bytes); // an empty text has no storage
    slices.clear();
    QCOMPARE(ByteReader::sliceStorageBytes(), before);
}

QTEST_APPLESS_MAIN(TestByteStream)
#include "tst_bytestream.moc"
