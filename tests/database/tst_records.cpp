/*
 * Checks the byte layouts that TMatSize, TMatProp and TMatGroup write and read through ByteWriter
 * and ByteReader, comparing against expected bytes built by DbFixture::hex. Integers are 32-bit
 * little-endian, and a text is a 32-bit length followed by that many bytes. Each record type is
 * saved and compared byte for byte, then loaded back. Malformed input must throw EReadError and
 * leave the record's fields as they were. Assign is checked to copy fields the stream never
 * carries, such as Spare, and to give the destination its own copy of the picture.
 */
#include "bytestream.h"
#include "dbfixture.h"
#include "dberrors.h"
#include "records.h"

#include <QtTest>

using DbFixture::hex;

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void sizeRecordGoldenBytes();
    void sizeReadKeepsSpareAndAssignCopiesIt();
    void propertyWithoutPictureEndsAfterSpareText();
    void propertyPictureRoundTrip();
    void propertyPictureBytesKeptVerbatim();
    void propertyBadPictureBlock_data();
    void propertyBadPictureBlock();
    void propertyAssignAndSetPicture();
    void groupRecordLayout();
    void groupIDListOperations();
    void groupBadCounts_data();
    void groupBadCounts();
};

void TestRecords::sizeRecordGoldenBytes()
{
    TMatSize size;
    size.ID = 3;
    size.CostType = 1;
    size.MaxLength = 2400;
    size.Name = QStringLiteral("Pine");
    size.Spare = 77; // not part of the record
    QByteArray bytes;
    ByteWriter w(bytes);
    size.SaveToStream(w);
    // This reads as ID 3, CostType 1, MaxWidth 0, MaxLength 0x0960 = 2400, then the name length 4
    // and its four bytes; Spare (77) appears nowhere.
    QCOMPARE(bytes, hex("03000000 01000000 00000000 60090000 04000000 50696E65"));
}

void TestRecords::sizeReadKeepsSpareAndAssignCopiesIt()
{
    // The layout is the same as when saving: ID 7, CostType 2, MaxWidth 0x04C4 = 1220, MaxLength
    // 0x1388 = 5000, and a name of length 2.
    const QByteArray bytes = hex("07000000 02000000 c4040000 88130000 02000000 4142");
    TMatSize size;
    size.Spare = 9;
    ByteReader r(bytes);
    size.LoadFromStream(r);
    QVERIFY(r.atEnd());
    QCOMPARE(size.ID, 7);
    QCOMPARE(size.CostType, 2);
    QCOMPARE(size.MaxWidth, 1220); // width comes before length
    QCOMPARE(size.MaxLength, 5000);
    QCOMPARE(size.Name, QStringLiteral("AB"));
    // Spare is not in the stream, so loading keeps the value set before it.
    QCOMPARE(size.Spare, 9);

    TMatSize copy;
    // Assign copies Spare even though the stream never carries it.
    copy.Assign(size);
    QCOMPARE(copy.Spare, 9);
    QCOMPARE(copy.MaxWidth, 1220);
    QCOMPARE(copy.Name, size.Name);
}

void TestRecords::propertyWithoutPictureEndsAfterSpareText()
{
    TMatProp prop;
    prop.ID = 2;
    prop.Name = QStringLiteral("Colour");
    prop.HighValue = QStringLiteral("Dark");
    prop.LowValue = QStringLiteral("Light");
    QByteArray bytes;
    ByteWriter w(bytes);
    // The layout is ID, a flag byte (0: no picture), then five length-prefixed texts: Name,
    // HighValue, LowValue and the two empty ones.
    prop.SaveToStream(w);
    // Two-valued: the empty intermediate and spare texts are still there.
    QCOMPARE(bytes, hex("02000000 00 06000000 436f6c6f7572 04000000 4461726b 05000000 4c69676874 00000000 00000000"));

    bytes.append(hex("99999999")); // the next record
    TMatProp read;
    ByteReader r(bytes);
    read.LoadFromStream(r);
    // Because the flag byte said no picture follows, reading stops right after the last text and
    // leaves the four appended bytes unread.
    QCOMPARE(r.pos(), bytes.size() - 4);
    QCOMPARE(read.Name, prop.Name);
    QCOMPARE(read.HighValue, prop.HighValue);
    QCOMPARE(read.LowValue, prop.LowValue);
    QVERIFY(read.IntermediateValue.isEmpty());
    QVERIFY(!read.HasPicture);
    QVERIFY(!read.Picture);

    // A record without a picture block leaves a picture the property already had.
    TMatProp holder;
    holder.SetPicture(DbFixture::picture(4));
    ByteReader again(bytes);
    holder.LoadFromStream(again);
    QVERIFY(!holder.HasPicture);
    // After this load HasPicture and Picture disagree, so the two are checked separately.
    QVERIFY(holder.Picture);
}

void TestRecords::propertyPictureRoundTrip()
{
    const QImage image = DbFixture::picture(3, 9, 5);
    TMatProp prop;
    prop.ID = 1;
    prop.Name = QStringLiteral("Hardness");
    prop.SetPicture(image);
    QVERIFY(prop.HasPicture);

    QByteArray bytes;
    ByteWriter w(bytes);
    prop.SaveToStream(w);
    // These are the bytes before the picture block: ID 4, flag 1, name length 4 plus the 8 bytes
    // of the name, and the four 4-byte lengths of the empty texts, 4 + 1 + 4 + 8 + 16 = 33.
    const qint64 stringsEnd = 4 + 1 + 4 + 8 + 4 * 4;
    QCOMPARE(bytes.at(4), '\1');
    ByteReader sizeReader(bytes);
    sizeReader.skip(stringsEnd);
    // The picture block is a 32-bit byte count N followed by N bytes of BMP data, which begin with
    // the BM signature.
    const qint32 n = sizeReader.readInt32();
    QVERIFY(n > 0);
    QCOMPARE(bytes.size(), stringsEnd + 4 + n); // exactly N picture bytes
    QVERIFY(bytes.mid(stringsEnd + 4).startsWith("BM"));

    TMatProp read;
    ByteReader r(bytes);
    read.LoadFromStream(r);
    QVERIFY(r.atEnd());
    QVERIFY(read.HasPicture);
    QVERIFY(read.Picture);
    QCOMPARE(read.Picture->toImage().convertToFormat(QImage::Format_RGB32), image);
}

void TestRecords::propertyPictureBytesKeptVerbatim()
{
    // A bitmap as another writer may have stored it (here: with trailing padding and a
    // nonstandard flag byte); an untouched property writes the very same bytes back,
    // the flag normalised to 1.
    QByteArray bmp = TBitmap(DbFixture::picture(5)).bmpData() + QByteArray(3, '\xEE');
    // The record is ID 4, a flag byte of 2 and five empty texts; the writer appends, so the
    // picture size and then the bitmap bytes land right after them.
    QByteArray record = hex("04000000 02 00000000 00000000 00000000 00000000 00000000");
    ByteWriter(record).writeInt32(qint32(bmp.size()));
    record.append(bmp);

    TMatProp prop;
    ByteReader r(record);
    prop.LoadFromStream(r);
    // bmpData gives back the stored bytes unchanged, the trailing padding included, not a new
    // encoding of the image.
    QCOMPARE(prop.Picture->bmpData(), bmp);

    QByteArray out;
    ByteWriter w(out);
    prop.SaveToStream(w);
    QByteArray expected = record;
    // Only the flag byte at offset 4 differs: a flag of 2 is read as a picture present but written
    // back as 1.
    expected[4] = 1;
    QCOMPARE(out, expected);
}

void TestRecords::propertyBadPictureBlock_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("size missing") << QByteArray();
    // Rows cover a zero size, a negative one (0xFFFFFFF6 = -10), 0x7FFFFFFF with only two bytes
    // after it, and sixteen bytes that do not form a bitmap.
    QTest::newRow("size zero") << hex("00000000");
    QTest::newRow("size negative") << hex("f6ffffff 424d");
    QTest::newRow("size beyond end") << hex("ffffff7f 424d");
    QTest::newRow("not a bitmap") << hex("10000000 89504e47 0d0a1a0a 00000000 00000000");
}

void TestRecords::propertyBadPictureBlock()
{
    QFETCH(QByteArray, tail);
    // The record is ID 4, flag 1 (a picture follows), a one-byte name and four empty texts,
    // followed by the picture block under test.
    const QByteArray record = hex("04000000 01 01000000 58 00000000 00000000 00000000 00000000") + tail;
    TMatProp prop;
    prop.Name = QStringLiteral("before");
    ByteReader r(record);
    // The texts come before the bad block, yet Name keeps its old value, so loaded fields are not
    // written into the record before the picture block is accepted.
    QVERIFY_THROWS_EXCEPTION(EReadError, prop.LoadFromStream(r));
    QCOMPARE(prop.Name, QStringLiteral("before")); // left as it was
}

void TestRecords::propertyAssignAndSetPicture()
{
    TMatProp withPicture;
    withPicture.ID = 5;
    withPicture.Name = QStringLiteral("Grain");
    withPicture.SpareText = QStringLiteral("spare");
    withPicture.SetPicture(DbFixture::picture(1));

    TMatProp copy;
    copy.Assign(withPicture);
    QCOMPARE(copy.ID, 5);
    QCOMPARE(copy.SpareText, QStringLiteral("spare"));
    QVERIFY(copy.HasPicture);
    // Assign makes a separate bitmap with equal contents rather than sharing the source's pointer.
    QVERIFY(copy.Picture && copy.Picture.get() != withPicture.Picture.get());
    QCOMPARE(*copy.Picture, *withPicture.Picture);

    TMatProp plain;
    copy.Assign(plain); // a source without picture frees the destination's
    QVERIFY(!copy.HasPicture);
    QVERIFY(!copy.Picture);

    // The cast selects the overload taking a TBitmap pointer, since SetPicture also accepts an
    // image; a null bitmap clears both HasPicture and Picture.
    withPicture.SetPicture(static_cast<const TBitmap *>(nullptr));
    QVERIFY(!withPicture.HasPicture);
    QVERIFY(!withPicture.Picture);
}

void TestRecords::groupRecordLayout()
{
    TMatGroup empty;
    empty.Name = QStringLiteral("G");
    empty.ID = 4;
    QByteArray bytes;
    ByteWriter w(bytes);
    empty.SaveToStream(w);
    // This is name length 1 and its byte, ID 4, then a zero prop count and a zero size count; each
    // ID list is a count followed by that many 32-bit IDs.
    QCOMPARE(bytes, hex("01000000 47 04000000 00000000 00000000"));

    TMatGroup group;
    group.Name = QStringLiteral("Woods");
    group.ID = 2;
    // IDs are stored as given, duplicates and negatives included: the expected bytes are the name
    // (length 5), ID 2, count 3 with 3, 1, 3, then count 2 with -1 (FFFFFFFF) and 0.
    group.SetPropIDs({3, 1, 3});
    group.SetSizeIDs({-1, 0});
    bytes.clear();
    // The writer keeps appending to the same array, which was just emptied, so bytes holds this
    // record alone.
    group.SaveToStream(w);
    QCOMPARE(bytes, hex("05000000 576f6f6473 02000000 03000000 03000000 01000000 03000000 "
                        "02000000 ffffffff 00000000"));

    TMatGroup read;
    // Loading replaces this list entirely instead of adding to it.
    read.SetPropIDs({9});
    ByteReader r(bytes);
    read.LoadFromStream(r);
    QVERIFY(r.atEnd());
    QCOMPARE(read.Name, group.Name);
    QCOMPARE(read.ID, 2);
    QCOMPARE(read.PropIDs, TIntegerArray({3, 1, 3})); // order and duplicates kept
    QCOMPARE(read.SizeIDs, TIntegerArray({-1, 0}));
}

void TestRecords::groupIDListOperations()
{
    TMatGroup g;
    g.AddPropID(4);
    g.AddPropID(7);
    // Adding an ID that is already present keeps both entries.
    g.AddPropID(4);
    QCOMPARE(g.PropCount(), 3);
    QVERIFY(g.HasPropID(7));
    QCOMPARE(g.PropIDAt(2), 4);
    // An index at or past the end gives -1, while a negative index throws EListError.
    QCOMPARE(g.PropIDAt(g.PropCount()), -1);
    QVERIFY_THROWS_EXCEPTION(EListError, g.PropIDAt(-1));
    // Removing 4 takes out both of its entries, leaving only 7.
    g.RemovePropID(4);
    QCOMPARE(g.GetPropIDs(), TIntegerArray({7}));

    g.SetSizeIDs({5, 6, 5});
    // Removing an absent ID changes nothing and does not throw.
    g.RemoveSizeID(99);
    QCOMPARE(g.GetSizeIDs(), TIntegerArray({5, 6, 5}));
    QCOMPARE(g.SizeIDAt(3), -1);

    TMatGroup copy;
    copy.Assign(g);
    g.AddSizeID(1);
    QCOMPARE(copy.SizeIDs, TIntegerArray({5, 6, 5})); // a copy, not shared
}

void TestRecords::groupBadCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row starts with a name length, then ID 1 where the name is empty. Each row breaks a
    // count: a negative one, 0x7FFFFFFF, two size IDs with one present, a name length of 9 with
    // one byte, or no size count at all.
    QTest::newRow("negative prop count") << hex("00000000 01000000 ffffffff 00000000");
    QTest::newRow("huge prop count") << hex("00000000 01000000 ffffff7f 00000000");
    QTest::newRow("size count past end") << hex("00000000 01000000 00000000 02000000 05000000");
    QTest::newRow("name past end") << hex("09000000 41");
    QTest::newRow("size count missing") << hex("00000000 01000000 00000000");
}

void TestRecords::groupBadCounts()
{
    QFETCH(QByteArray, bytes);
    TMatGroup g;
    g.Name = QStringLiteral("kept");
    ByteReader r(bytes);
    // Each malformed count throws before Name is replaced, so a failed load leaves the group as it
    // was.
    QVERIFY_THROWS_EXCEPTION(EReadError, g.LoadFromStream(r));
    QCOMPARE(g.Name, QStringLiteral("kept"));
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
