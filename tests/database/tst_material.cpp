/*
 * Exercises TXMaterial and TInfoPage: keeping property and size lists sorted by Order, lookup and
 * removal by ID, index access, resizing, moving a material to a group, Assign, and the exact byte
 * layout of a saved record. Records are written through ByteWriter into a QByteArray and read back
 * through ByteReader, either from memory or from a QBuffer device. Reading is checked for
 * rejecting bad array counts without changing the material. Info pages read from a stream are
 * checked to keep their bytes through copies, moves and buffer refills. Loaded materials and their
 * Assign copies share array storage, and a change to one must never show in the other.
 */
#include "bytestream.h"
#include "dbfixture.h"
#include "dberrors.h"
#include "material.h"
#include "records.h"

#include <QBuffer>
#include <QtTest>

using DbFixture::hex;

namespace {

// Serialises a material into a fresh byte array, so tests can compare whole materials byte for
// byte, including fields that have no comparison of their own.
QByteArray saved(const TXMaterial &m)
{
    QByteArray bytes;
    ByteWriter w(bytes);
    m.SaveToStream(w);
    return bytes;
}

// Collects the Order of each property in stored sequence, so the sort result can be compared as a
// plain list.
QList<qint32> orders(const TPropValues &values)
{
    QList<qint32> out;
    for (const auto &v : values)
        out.append(v.Order);
    return out;
}

} // namespace

class TestMaterial : public QObject
{
    Q_OBJECT

private slots:
    void addSortsByOrder_data();
    void addSortsByOrder();
    void removeAndLookups();
    void indexDefaults();
    void setCountZeroFills();
    void moveDropExtras();
    void moveAddMissing();
    void assignAndInfoRows();
    void hasAllProps_data();
    void hasAllProps();
    void minimalRecordLayout();
    void recordRoundTripKeepsStoredOrder();
    void badArrayCounts_data();
    void badArrayCounts();
    void infoPageReadOrGiven();
    void infoPageMovedAndCopied();
    void pageMovedFromIsEmpty();
    void loadedCopiesChangeApart();
};

// Each row pairs the Order values in the order they are added with the order expected afterwards.
// The rows cover duplicates (-4 twice) and negative orders.
void TestMaterial::addSortsByOrder_data()
{
    QTest::addColumn<QList<qint32>>("added");
    QTest::addColumn<QList<qint32>>("expected");
    // Adding 2 after 5 must put it first, so AddProp inserts at its sorted place rather than
    // appending.
    QTest::newRow("new one first") << QList<qint32>{5, 2} << QList<qint32>{2, 5};
    QTest::newRow("3 1 2") << QList<qint32>{3, 1, 2} << QList<qint32>{1, 2, 3};
    QTest::newRow("negative") << QList<qint32>{0, -4, 9, -4} << QList<qint32>{-4, -4, 0, 9};
}

void TestMaterial::addSortsByOrder()
{
    QFETCH(QList<qint32>, added);
    QFETCH(QList<qint32>, expected);
    TXMaterial m;
    for (qint32 order : added) {
        // The ID and Cost are derived from the order so that each entry can still be matched after
        // sorting, e.g. order 3 gives ID 30 and cost 300.
        m.AddProp(order * 10, order, 1);
        m.AddSize(order * 10, order, order * 100);
    }
    QCOMPARE(orders(m.Props), expected);
    for (int i = 0; i < m.SizeCount(); ++i) {
        QCOMPARE(m.Sizes[i].Order, expected[i]);
        QCOMPARE(m.Sizes[i].Cost, expected[i] * 100); // argument order: ID, Order, Cost
        QCOMPARE(m.Props[i].Level, 1);                //                 ID, Order, Level
    }
}

void TestMaterial::removeAndLookups()
{
    TXMaterial m;
    // The fields are {ID, Cost, Order} for sizes and {ID, Level, Order} for properties. ID 4
    // appears twice, so IndexOfSize returns the first match (0) and RemoveSize(4) removes both
    // entries.
    m.Sizes = {{4, 100, 0}, {7, 200, 1}, {4, 300, 2}};
    m.Props = {{1, 2, 0}, {3, 1, 1}};
    QCOMPARE(m.IndexOfSize(4), 0);
    QVERIFY(m.HasSize(7));
    // Removing an ID that is not present leaves the list unchanged.
    m.RemoveSize(99);
    QCOMPARE(m.SizeCount(), 3);
    m.RemoveSize(4);
    QCOMPARE(m.Sizes, TSizes({{7, 200, 1}}));
    QCOMPARE(m.IndexOfProp(3), 1);
    // 2 occurs only as a Level, and lookup matches IDs only, so the result is -1.
    QCOMPARE(m.IndexOfProp(2), -1);
    m.RemoveProp(1);
    QCOMPARE(m.Props, TPropValues({{3, 1, 1}}));
    QVERIFY(!m.HasProp(1));
}

void TestMaterial::indexDefaults()
{
    // Index 1 is one past the end of each one-entry list.
    TXMaterial m;
    m.Props = {{1, 2, 3}};
    m.Sizes = {{4, 5, 6}};
    TPropValue p{9, 9, 9};
    // A property read past the end sets ID to -1 and Level to 0 but keeps the caller's Order (9).
    // A size read past the end resets all three fields.
    m.GetProp(1, p);
    QCOMPARE(p, (TPropValue{-1, 0, 9}));
    TSizeCost s{9, 9, 9};
    m.GetSize(1, s);
    QCOMPARE(s, (TSizeCost{-1, 0, 0}));
    QCOMPARE(m.PropLevel(1), -1);
    QCOMPARE(m.SizeCost(1), -1);
    QCOMPARE(m.SizeID(1), -1);
    // Setters given an index past the end change nothing, as the unchanged counts show.
    m.SetProp(1, TPropValue{7, 7, 7});
    m.SetSize(1, TSizeCost{7, 7, 7});
    m.SetPropLevel(1, 3);
    m.SetSizeCost(1, 3);
    QCOMPARE(m.PropCount(), 1);
    QCOMPARE(m.SizeCount(), 1);

    m.SetPropLevel(0, 3);
    m.SetSizeCost(0, 1999);
    QCOMPARE(m.PropLevel(0), 3);
    QCOMPARE(m.SizeCost(0), 1999);
    // A negative index throws EListError, unlike an index past the end, which yields defaults.
    QVERIFY_THROWS_EXCEPTION(EListError, m.GetProp(-1, p));
    QVERIFY_THROWS_EXCEPTION(EListError, m.SetSizeCount(-1));
}

void TestMaterial::setCountZeroFills()
{
    TXMaterial m;
    // Growing fills the new entries with zeros; shrinking keeps the leading entries.
    m.SetPropCount(3);
    QCOMPARE(m.Props, TPropValues(3, TPropValue{0, 0, 0}));
    m.Sizes = {{1, 2, 3}, {4, 5, 6}};
    m.SetSizeCount(1);
    QCOMPARE(m.Sizes, TSizes({{1, 2, 3}}));
}

void TestMaterial::moveDropExtras()
{
    TXMaterial m;
    m.GroupID = 1;
    m.OriginGroupID = 1;
    m.Props = {{5, 1, 2}, {6, 2, 0}, {7, 3, 1}};
    m.Sizes = {{1, 10, 0}, {2, 20, 1}};
    TMatGroup g;
    g.ID = 9;
    // The group lists properties 7 and 5 in that order and only size 3, so neither of the
    // material's sizes (1 and 2) is listed.
    g.SetPropIDs({7, 5});
    g.SetSizeIDs({3});
    // Keeps only properties whose IDs the group lists, in the material's existing order and with
    // their values. It drops unlisted sizes, sets GroupID, and leaves OriginGroupID and the group
    // itself unchanged.
    m.MoveToGroupDropExtras(g);
    QCOMPARE(m.GroupID, 9);
    QCOMPARE(m.OriginGroupID, 1);
    QCOMPARE(m.Props, TPropValues({{5, 1, 2}, {7, 3, 1}})); // present order, values kept
    QVERIFY(m.Sizes.isEmpty());
    QCOMPARE(g.PropIDs, TIntegerArray({7, 5}));

    // A group that lists nothing empties the properties.
    TMatGroup none;
    none.ID = 4;
    m.MoveToGroupDropExtras(none);
    QVERIFY(m.Props.isEmpty());
    QCOMPARE(m.GroupID, 4);
}

void TestMaterial::moveAddMissing()
{
    TXMaterial m;
    m.GroupID = 1;
    m.OriginGroupID = 1;
    // Property ID 5 appears twice.
    m.Props = {{5, 1, 0}, {6, 2, 1}, {5, 3, 2}};
    m.Sizes = {{2, 10, 0}};
    const TPropValues props = m.Props;
    TMatGroup g;
    g.ID = 3;
    g.SetPropIDs({6});
    // The material's properties and sizes stay as they were. The group gains each missing ID
    // instead: 5 is appended after 6, and size 2 goes into its empty SizeIDs.
    m.MoveToGroupAddMissing(g);
    QCOMPARE(m.GroupID, 3);
    QCOMPARE(m.OriginGroupID, 1);
    QCOMPARE(m.Props, props);
    QCOMPARE(g.PropIDs, TIntegerArray({6, 5})); // listed twice, appended once
    QCOMPARE(g.SizeIDs, TIntegerArray({2}));
}

void TestMaterial::assignAndInfoRows()
{
    TXMaterial source;
    source.Name = QStringLiteral("Teak");
    source.Field2Value = QStringLiteral("x");
    source.InfoPage = QStringLiteral("<html></html>");
    source.GroupID = 2;
    source.OriginGroupID = 3;
    source.Available = true;
    source.ListIndex = 12;
    source.Selected = true;
    source.Props = {{1, 1, 0}};
    // Setting Field1Value later raises the count by one (to 3), and a default material gives 1.
    QCOMPARE(source.InfoRowCount(), 2);

    TXMaterial copy;
    // Assign carries ListIndex over but not Selected. The saved bytes match, so every serialised
    // field is copied.
    copy.Assign(source);
    QCOMPARE(copy.ListIndex, 12);
    QVERIFY(!copy.Selected);
    QCOMPARE(saved(copy), saved(source));
    // A change made to the source after Assign does not show in the copy.
    source.Props.data()[0].Level = 2;
    QCOMPARE(copy.Props[0].Level, 1);
    copy.Field1Value = QStringLiteral("y");
    QCOMPARE(copy.InfoRowCount(), 3);
    QCOMPARE(TXMaterial().InfoRowCount(), 1);
}

void TestMaterial::hasAllProps_data()
{
    QTest::addColumn<TPropValues>("wanted");
    QTest::addColumn<bool>("result");
    // An empty wanted list always matches. Entries match on ID and Level only.
    QTest::newRow("nothing wanted") << TPropValues{} << true;
    QTest::newRow("one, Order ignored") << TPropValues{{2, 3, 99}} << true;
    QTest::newRow("all of them") << TPropValues{{2, 3, 0}, {1, 1, 0}} << true;
    QTest::newRow("other level") << TPropValues{{1, 2, 0}} << false;
    QTest::newRow("one of two missing") << TPropValues{{1, 1, 0}, {5, 1, 0}} << false;
}

void TestMaterial::hasAllProps()
{
    QFETCH(TPropValues, wanted);
    QFETCH(bool, result);
    TXMaterial m;
    m.Props = {{1, 1, 0}, {2, 3, 1}};
    QCOMPARE(m.HasAllProps(wanted), result);
}

void TestMaterial::minimalRecordLayout()
{
    TXMaterial m;
    m.Name = QStringLiteral("Yew");
    m.GroupID = 2;
    m.OriginGroupID = -1;
    m.Available = true;
    // 44 bytes in total: the 4-byte count 3 and the 3 name bytes, then five zero counts for the
    // empty fields, GroupID 2, OriginGroupID -1, one byte for Available, and the zero property and
    // size counts. Everything except the 3 name bytes makes up the 41 fixed bytes.
    const QByteArray bytes = saved(m);
    QCOMPARE(bytes.size(), 41 + 3);
    QCOMPARE(bytes, hex("03000000 596577 00000000 00000000 00000000 00000000 00000000 02000000 ffffffff 01 "
                        "00000000 00000000"));
}

void TestMaterial::recordRoundTripKeepsStoredOrder()
{
    TXMaterial m;
    m.Name = QStringLiteral("Oak");
    m.Field1Value = QStringLiteral("v1");
    m.Field2Value = QStringLiteral("v2");
    m.Field1Name = QStringLiteral("n1");
    m.Field2Name = QStringLiteral("n2");
    m.InfoPage = QStringLiteral("<p>£ – €</p>");
    m.GroupID = 4;
    m.OriginGroupID = 5;
    m.Props = {{1, 2, 9}, {2, 3, 1}};
    m.Sizes = {{3, 4, 7}, {4, 5, 0}};
    const QByteArray bytes = saved(m);
    // The info page is stored as single cp1252 bytes after a 12-byte count.
    QVERIFY(bytes.contains(hex("0c000000 3c703e a3 20 96 20 80 3c2f703e"))); // cp1252 bytes

    // ListIndex and Selected are not in the record, so loading keeps them. Available comes back as
    // written (unset), and the earlier Props are replaced.
    TXMaterial read;
    read.ListIndex = 8;
    read.Selected = true;
    read.Props = {{9, 9, 9}};
    ByteReader r(bytes);
    read.LoadFromStream(r);
    QVERIFY(r.atEnd());
    QCOMPARE(read.Props, m.Props); // not sorted on reading
    QCOMPARE(read.Sizes, m.Sizes);
    QCOMPARE(read.ListIndex, 8);
    QVERIFY(read.Selected);
    QVERIFY(!read.Available);
    // Saving the loaded material reproduces the input exactly.
    QCOMPARE(saved(read), bytes);
}

void TestMaterial::badArrayCounts_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("negative props") << hex("ffffffff 00000000");
    QTest::newRow("huge props") << hex("ffffff7f 00000000");
    // Count 2, but only one 12-byte entry follows, plus 4 bytes of a second.
    QTest::newRow("props past end") << hex("02000000 01000000 01000000 01000000 00000000");
    QTest::newRow("negative sizes") << hex("00000000 f0ffffff");
    QTest::newRow("sizes missing") << hex("00000000");
    // Size count 1, followed by an entry cut to 14 bytes.
    QTest::newRow("size entry cut") << hex("00000000 01000000 01000000 01000000 0100");
}

void TestMaterial::badArrayCounts()
{
    QFETCH(QByteArray, tail);
    // A valid header: a one-byte name, five empty fields, group 1, origin 1 and Available 0. The
    // tail supplies the property and size counts.
    const QByteArray bytes = hex("01000000 41 00000000 00000000 00000000 00000000 00000000 01000000 01000000 00")
                             + tail;
    TXMaterial m;
    m.Name = QStringLiteral("kept");
    m.Props = {{1, 1, 1}};
    ByteReader r(bytes);
    // A failed load throws EReadError and leaves Name and Props as they were, with no partial
    // overwrite.
    QVERIFY_THROWS_EXCEPTION(EReadError, m.LoadFromStream(r));
    QCOMPARE(m.Name, QStringLiteral("kept"));
    QCOMPARE(m.Props, TPropValues({{1, 1, 1}}));
}

// A page read from memory or from a device (as its bytes, undecoded) is the same page as
// its text given directly, and keeps its bytes while the reader goes on past its buffer.
void TestMaterial::infoPageReadOrGiven()
{
    const QString text = QStringLiteral("<p>£ – €\u0081</p>");
    const QByteArray stored = hex("0d000000 3c703e a3 20 96 20 80 81 3c2f703e");
    // A 300 KiB string after the page makes the 5-byte-piece device reader refill its buffer many
    // times while the page is still held.
    const QByteArray far(300 * 1024, 'x');
    QByteArray bytes = stored;
    ByteWriter(bytes).writeString(QString::fromLatin1(far));
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // Pieces of 5 bytes: the page's count, its bytes and the long text behind it all
    // cross the borders of pieces, and the buffer is filled again while the page is held.
    ByteReader fromDevice(device, bytes.size(), 5);
    ByteReader fromMemory(bytes);
    const TInfoPage given(text);
    ByteReader alone(stored);
    const TInfoPage read = TInfoPage::read(alone);
    for (ByteReader *reader : {&fromDevice, &fromMemory}) {
        const TInfoPage page = TInfoPage::read(*reader);
        // Reading the trailing string in full shows the reader stopped exactly at the end of the
        // page.
        QCOMPARE(reader->readString().size(), far.size());
        QCOMPARE(page.text(), text);
        QCOMPARE(page.size(), 13);
        QVERIFY(page == given && given == page && page == read);
        // A page holding only the first 12 characters is not equal.
        QVERIFY(!(page == TInfoPage(text.left(12))));
        QByteArray written;
        ByteWriter writer(written);
        page.write(writer);
        QCOMPARE(written, stored);
    }
    // A zero count gives an empty page, equal to the default page and to a page of a null QString.
    QByteArray empty = hex("00000000");
    ByteReader emptyReader(empty);
    const TInfoPage none = TInfoPage::read(emptyReader);
    QVERIFY(none.isEmpty() && none == TInfoPage() && none == TInfoPage(QString()));
}

// A page read keeps its bytes wherever it is moved or copied; a page moved from is empty,
// also once the page that took its bytes is gone.
void TestMaterial::infoPageMovedAndCopied()
{
    const QByteArray stored = hex("03000000 4f616b");
    ByteReader reader(stored);
    TInfoPage page = TInfoPage::read(reader);
    // The copy is taken before the move, and it must keep the bytes on its own.
    TInfoPage copy = page;
    TInfoPage moved(std::move(page));
    QCOMPARE(moved.text(), QStringLiteral("Oak"));
    QVERIFY(page.isEmpty()); // NOLINT(bugprone-use-after-move): a page moved from is empty
    QCOMPARE(page.text(), QString());
    {
        // assigned is destroyed at the end of this block, so the later checks show that moved did
        // not get the bytes back.
        TInfoPage assigned;
        assigned = std::move(moved);
        QCOMPARE(assigned.text(), QStringLiteral("Oak"));
        QCOMPARE(assigned.size(), 3);
    }
    QVERIFY(moved.isEmpty()); // NOLINT(bugprone-use-after-move)
    QCOMPARE(moved.text(), QString());
    QVERIFY(moved == TInfoPage());
    // The copy still writes exactly the bytes it was read from.
    QCOMPARE(copy.text(), QStringLiteral("Oak"));
    QByteArray written;
    ByteWriter writer(written);
    copy.write(writer);
    QCOMPARE(written, stored);
}

// A page moved from, read or given, is the empty page: it neither points at the bytes that
// went with the move nor keeps them alive; the page moved to keeps them when the reader
// and its storage's other users are gone.
void TestMaterial::pageMovedFromIsEmpty()
{
    QByteArray bytes;
    ByteWriter(bytes).writeString(QStringLiteral("<p>read</p>"));
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // A baseline of storage held for pages, to show at the end that the storage is released.
    const qint64 before = ByteReader::sliceStorageBytes();
    TInfoPage read;
    {
        // The reader is destroyed before the moves, so afterwards only the page holds the bytes.
        ByteReader reader(device, bytes.size());
        read = TInfoPage::read(reader);
    }
    TInfoPage given(QStringLiteral("<p>given</p>"));
    for (TInfoPage *page : {&read, &given}) {
        const QString text = page->text();
        TInfoPage moved(std::move(*page));
        QVERIFY(page->isEmpty());
        QCOMPARE(page->size(), 0);
        QCOMPARE(page->text(), QString());
        QVERIFY(*page == TInfoPage());
        QByteArray written;
        ByteWriter writer(written);
        page->write(writer);
        QCOMPARE(written, hex("00000000"));
        TInfoPage assigned;
        assigned = std::move(moved);
        QVERIFY(moved.isEmpty());
        QCOMPARE(assigned.text(), text);
        *page = std::move(assigned); // back where it was
    }
    // Overwriting the source bytes leaves the read page's text intact, so the page does not view
    // that array.
    bytes.fill('z');
    QCOMPARE(read.text(), QStringLiteral("<p>read</p>"));
    // The storage is still counted while read holds it.
    QVERIFY(ByteReader::sliceStorageBytes() > before);
    TInfoPage last(std::move(read));
    // Once the page that last held the bytes is replaced by an empty page, the count returns to
    // the baseline.
    last = TInfoPage();
    QCOMPARE(ByteReader::sliceStorageBytes(), before);
}

// Materials read from a file share the storage of their arrays and pages with the copies
// made of them (the editor's backup of the record being edited): a change to one of them,
// through any of the operations that change an array, never shows in the other.
void TestMaterial::loadedCopiesChangeApart()
{
    TXMaterial written;
    written.Name = QStringLiteral("Oak");
    written.InfoPage = QStringLiteral("<p>oak</p>");
    written.Props = {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}};
    written.Sizes = {{7, 100, 0}, {8, 200, 1}};
    const QByteArray bytes = saved(written);
    QBuffer device;
    device.setData(bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    ByteReader fromDevice(device, bytes.size());
    ByteReader fromMemory(bytes);
    for (ByteReader *reader : {&fromDevice, &fromMemory}) {
        TXMaterial loaded;
        loaded.LoadFromStream(*reader);
        TXMaterial backup;
        backup.Assign(loaded);
        // Assign shares the arrays; the two data pointers are equal.
        QCOMPARE(backup.Props.constData(), loaded.Props.constData()); // shared, not copied

        loaded.SetPropLevel(0, 3);
        loaded.SetSizeCost(1, 250);
        // Worked through: after SetPropLevel the entries are {1,3,0},{2,2,1},{3,3,2}. AddProp(4,
        // order 1, level 2) places {4,2,1} after the existing order-1 entry, and SetProp then
        // replaces index 2 with {9,1,9}.
        loaded.AddProp(4, 1, 2);
        loaded.RemoveSize(7);
        loaded.SetProp(2, TPropValue{9, 1, 9});
        // None of these changes reaches the backup, whose bytes are still those first written.
        QCOMPARE(saved(backup), bytes);
        QCOMPARE(loaded.Props, (TPropValues{{1, 3, 0}, {2, 2, 1}, {9, 1, 9}, {3, 3, 2}}));
        QCOMPARE(loaded.Sizes, (TSizes{{8, 250, 1}}));

        // Shrinking the properties and growing the sizes (which appends a zero entry) carry over
        // to loaded through Assign.
        backup.SetPropCount(1);
        backup.SetSizeCount(3);
        loaded.Assign(backup);
        QCOMPARE(loaded.Props, (TPropValues{{1, 1, 0}}));
        QCOMPARE(loaded.Sizes, (TSizes{{7, 100, 0}, {8, 200, 1}, {0, 0, 0}}));
    }
}

QTEST_APPLESS_MAIN(TestMaterial)
#include "tst_material.moc"
