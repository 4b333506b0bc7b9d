/*
 * Unit tests for TConfiguration, which holds groups, properties and sizes. The tests check ID
 * allocation and deletes that also remove the ID from group lists. They check that lookups past
 * the end give defaults or -1 while negative indexes raise EListError, and they cover group moves,
 * property updates and stream save and load. The helper saved() turns a configuration into bytes
 * so a test can compare whole states, for example to show that a failed load or a call on a
 * missing group changed nothing. Each slot builds its own configuration. Each data-driven slot
 * pairs a _data method with the test of the same name.
 */
#include "bytestream.h"
#include "configuration.h"
#include "dbfixture.h"
#include "dberrors.h"
#include "material.h"

#include <QtTest>

using DbFixture::hex;
using DbFixture::makeSize;

namespace {

// Writes the configuration through a ByteWriter into a fresh array. Two equal results mean the two
// states save identically, so the tests use this to compare whole contents.
QByteArray saved(const TConfiguration &config)
{
    QByteArray bytes;
    ByteWriter w(bytes);
    config.SaveToStream(w);
    return bytes;
}

} // namespace

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void nextIDs_data();
    void nextIDs();
    void deleteProperty();
    void deleteSize();
    void renameShowsAtOnceEntryTextStays();
    void propLevelText_data();
    void propLevelText();
    void propertyLookupsMissDefaults();
    void sizeLookupsAtCount();
    void negativeIndexRaises();
    void groupQueriesWithDanglingIDs();
    void addToMissingGroupChangesNothing();
    void moveGroup();
    void updatePropertyWithoutPictureRemovesIt();
    void streamRoundTripReplacesContent();
    void loadFailureKeepsContent();
    void blockCounts_data();
    void blockCounts();
    void assignIsDeep();
};

void TestConfiguration::nextIDs_data()
{
    QTest::addColumn<TIntegerArray>("ids");
    QTest::addColumn<int>("nextGroup");
    QTest::addColumn<int>("nextOther");
    // Group IDs start at 1 even when there are no groups or all IDs are negative, while property
    // and size IDs start at 0. With IDs 0, 5 and 2, all three counters give the largest ID plus
    // one, which is 6.
    QTest::newRow("empty") << TIntegerArray{} << 1 << 0;
    QTest::newRow("0 5 2") << TIntegerArray{0, 5, 2} << 6 << 6;
    QTest::newRow("-3") << TIntegerArray{-3} << 1 << 0;
    QTest::newRow("-1") << TIntegerArray{-1} << 1 << 0;
}

void TestConfiguration::nextIDs()
{
    QFETCH(TIntegerArray, ids);
    QFETCH(int, nextGroup);
    QFETCH(int, nextOther);
    TConfiguration c;
    // Each ID goes to a group, a property and a size, so one row checks all three counters.
    for (qint32 id : ids) {
        c.AddGroup(id, QStringLiteral("g"));
        c.AddProperty(id, QStringLiteral("p"), {}, {}, {});
        c.AddSize(makeSize(id, 1));
    }
    QCOMPARE(c.NextGroupID(), nextGroup);
    QCOMPARE(c.NextPropertyID(), nextOther);
    QCOMPARE(c.NextSizeID(), nextOther);
}

void TestConfiguration::deleteProperty()
{
    TConfiguration c;
    c.AddProperty(4, QStringLiteral("first"), {}, {}, {});
    c.AddProperty(4, QStringLiteral("second"), {}, {}, {});
    c.AddProperty(5, QStringLiteral("other"), {}, {}, {});
    // Group a lists property 4 twice and also 9, which no property has, so both cases of the
    // delete are checked below.
    c.AddGroup(1, QStringLiteral("a"), {4, 5, 4, 9});
    c.AddGroup(2, QStringLiteral("b"), {9});

    c.DeleteProperty(4); // only the first property with the ID, every group entry of it
    QCOMPARE(c.PropertyCount(), 2);
    QCOMPARE(c.PropertyNameByID(4), QStringLiteral("second"));
    QCOMPARE(c.GetGroupPropIDs(0), TIntegerArray({5, 9}));

    c.DeleteProperty(9); // no property has it: the groups still lose it
    QCOMPARE(c.PropertyCount(), 2);
    QCOMPARE(c.GetGroupPropIDs(0), TIntegerArray({5}));
    // Group b held only 9 and is left empty but still present.
    QCOMPARE(c.GetGroupPropIDs(1), TIntegerArray());
}

void TestConfiguration::deleteSize()
{
    TConfiguration c;
    c.AddSize(makeSize(1, 1, QStringLiteral("x")));
    c.AddSize(makeSize(2, 2, QStringLiteral("y")));
    c.AddGroup(1, QStringLiteral("a"));
    // The size list holds 2 twice, so DeleteSize must remove each occurrence and leave only 1.
    c.SetGroupSizeIDs(0, {2, 1, 2});
    c.DeleteSize(2);
    QCOMPARE(c.SizeCount(), 1);
    QCOMPARE(c.IndexOfSize(2), -1);
    QCOMPARE(c.GetGroupSizeIDs(0), TIntegerArray({1}));
}

void TestConfiguration::renameShowsAtOnceEntryTextStays()
{
    TConfiguration c;
    c.AddGroup(3, QStringLiteral("Old"));
    c.SetGroupName(0, QStringLiteral("New"));
    QCOMPARE(c.GroupName(0), QStringLiteral("New"));
    QCOMPARE(c.GroupNameByID(3), QStringLiteral("New"));
    // Groups.Strings keeps the entry text given to AddGroup. SetGroupName changes only the name
    // that GroupName and GroupNameByID read.
    QCOMPARE(c.Groups.Strings(0), QStringLiteral("Old"));

    TConfiguration copy;
    copy.Assign(c); // entry texts are renewed from the names
    QCOMPARE(copy.Groups.Strings(0), QStringLiteral("New"));
}

void TestConfiguration::propLevelText_data()
{
    QTest::addColumn<int>("propID");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString in = QStringLiteral("in");
    QTest::newRow("high") << 1 << 1 << true << "Three" << "H3";
    QTest::newRow("low") << 1 << 2 << true << "Three" << "L3";
    QTest::newRow("intermediate") << 1 << 3 << true << "Three" << "I3";
    // Property 2 has an empty intermediate text, so level 3 falls back to its high text H2.
    QTest::newRow("intermediate of two-valued") << 2 << 3 << true << "Two" << "H2";
    // Levels outside 1 to 3 still count as found and set the name, but leave the text output as it
    // was.
    QTest::newRow("level 0") << 2 << 0 << true << "Two" << in;
    QTest::newRow("level 4") << 1 << 4 << true << "Three" << in;
    // An unknown property ID returns false and writes neither output.
    QTest::newRow("unknown property") << 7 << 1 << false << in << in;
}

void TestConfiguration::propLevelText()
{
    QFETCH(int, propID);
    QFETCH(int, level);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, text);
    TConfiguration c;
    c.AddProperty(1, QStringLiteral("Three"), QStringLiteral("H3"), QStringLiteral("L3"), QStringLiteral("I3"));
    c.AddProperty(2, QStringLiteral("Two"), QStringLiteral("H2"), QStringLiteral("L2"), QString());
    QString outName = QStringLiteral("in");
    QString outText = QStringLiteral("in");
    QCOMPARE(c.GetPropLevelText(TPropValue{propID, level, 0}, outName, outText), found);
    QCOMPARE(outName, name);
    QCOMPARE(outText, text);
}

void TestConfiguration::propertyLookupsMissDefaults()
{
    TConfiguration c;
    c.AddProperty(1, QStringLiteral("P"), QStringLiteral("h"), QStringLiteral("l"), QString());
    QString n = QStringLiteral("n"), h = QStringLiteral("h0"), l = QStringLiteral("l0"), i = QStringLiteral("i0");
    // A miss returns false and leaves all four outputs as they were.
    QVERIFY(!c.GetPropertyByID(2, n, h, l, i));
    QCOMPARE(QStringList({n, h, l, i}), QStringList({"n", "h0", "l0", "i0"}));
    QVERIFY(c.GetPropertyByID(1, n, h, l, i));
    QCOMPARE(QStringList({n, h, l, i}), QStringList({"P", "h", "l", ""}));

    qint32 id = 5;
    QString name = QStringLiteral("x");
    // There is only one property, and this call resets the ID to -1 and the name to empty instead
    // of keeping the old values.
    c.GetProperty(1, id, name);
    QCOMPARE(id, -1);
    QVERIFY(name.isEmpty());
    QCOMPARE(c.IndexOfProperty(9), -1);
    QVERIFY(c.PropertyNameByID(9).isEmpty());

    // GetPropertyByIndex returns the ID of the property at that index, here 1.
    QCOMPARE(c.GetPropertyByIndex(0, n, h, l, i), 1);
    QCOMPARE(QStringList({n, h, l, i}), QStringList({"P", "h", "l", ""}));
    // i is set again so the miss below can be seen to clear it.
    i = QStringLiteral("i0");
    QCOMPARE(c.GetPropertyByIndex(1, n, h, l, i), -1); // beyond the count: texts emptied
    QCOMPARE(QStringList({n, h, l, i}), QStringList({"", "", "", ""}));
}

void TestConfiguration::sizeLookupsAtCount()
{
    TConfiguration c;
    c.AddSize(makeSize(0, 2, QStringLiteral("s")));
    // n equals SizeCount, the first index past the end. Getters there return 0, -1 or empty, while
    // a negative index raises instead.
    const int n = c.SizeCount();
    QCOMPARE(c.SizeCostType(n), 0);
    QCOMPARE(c.GetSizeInfo(n), (TSizeInfo{-1, -1, -1}));
    QCOMPARE(c.SizeID(n), -1);
    QVERIFY(c.SizeName(n).isEmpty());
    // No group exists yet, so index 0 is also past the end.
    QCOMPARE(c.GroupID(0), -1);
    QVERIFY(c.GroupName(0).isEmpty());
    QVERIFY(c.GetGroupPropIDs(0).isEmpty());
    QCOMPARE(c.GroupPropCount(0), 0);
    // GroupPropCount counts every entry, including the repeated 3.
    c.AddGroup(1, QStringLiteral("g"), {3, 4, 3});
    QCOMPARE(c.GroupPropCount(0), 3);
    // The first DeleteGroup removes the only group. The second one, at index 0 of an empty list,
    // does nothing.
    c.DeleteGroup(0);
    c.SetSizeInfo(n, TSizeInfo{4, 4, 4}); // setters do nothing out of range
    c.SetSizeName(n, QStringLiteral("t"));
    c.DeleteGroup(0);

    // All three TSizeInfo values come back unchanged through the out-parameter form of
    // GetSizeInfo.
    c.SetSizeInfo(0, TSizeInfo{3, 100, 200});
    TSizeInfo info;
    c.GetSizeInfo(0, info);
    QCOMPARE(info, (TSizeInfo{3, 100, 200}));
}

void TestConfiguration::negativeIndexRaises()
{
    TConfiguration c;
    c.AddGroup(1, QStringLiteral("g"));
    try {
        c.GroupName(-1);
        QFAIL("no error");
    } catch (const EListError &e) {
        // The message includes the negative index.
        QCOMPARE(e.message(), QStringLiteral("List index out of bounds (-1)"));
    }
    // Any negative index raises EListError, whether the call reads, writes, deletes or moves.
    QVERIFY_THROWS_EXCEPTION(EListError, c.SizeCostType(-2));
    QVERIFY_THROWS_EXCEPTION(EListError, c.SetGroupName(-1, QString()));
    QVERIFY_THROWS_EXCEPTION(EListError, c.DeleteGroup(-1));
    QVERIFY_THROWS_EXCEPTION(EListError, c.GroupPropCount(-1));
    QString n, h, l, i;
    QVERIFY_THROWS_EXCEPTION(EListError, c.GetPropertyByIndex(-1, n, h, l, i));
    QVERIFY_THROWS_EXCEPTION(EListError, c.MoveGroup(0, 1)); // outside 0..GroupCount-1
    // The group count is the same after all the failed calls.
    QCOMPARE(c.GroupCount(), 1);
}

void TestConfiguration::groupQueriesWithDanglingIDs()
{
    TConfiguration c;
    c.AddSize(makeSize(1, 1));
    c.AddSize(makeSize(2, 3));
    c.AddGroup(1, QStringLiteral("dangling first"), {8});
    c.SetGroupSizeIDs(0, {99, 2}); // 99 names no size: skipped
    c.AddGroup(2, QStringLiteral("no volume"));
    c.SetGroupSizeIDs(1, {1});
    // Group 1 has a volume size through size 2. Group 2's only size, 1, was made with a different
    // second makeSize argument and does not count.
    QVERIFY(c.GroupHasVolumeSize(1));
    QVERIFY(!c.GroupHasVolumeSize(2));
    // An unknown group ID gives false from each query instead of raising.
    QVERIFY(!c.GroupHasVolumeSize(42));
    QVERIFY(c.GroupHasProperty(1, 8));
    QVERIFY(!c.GroupHasProperty(1, 9));
    QVERIFY(!c.GroupHasProperty(42, 8));
    QVERIFY(c.GroupHasSize(2, 1));
    QVERIFY(!c.GroupHasSize(42, 1));
}

void TestConfiguration::addToMissingGroupChangesNothing()
{
    TConfiguration c;
    c.AddGroup(1, QStringLiteral("g"), {1});
    // Two groups share ID 1.
    c.AddGroup(1, QStringLiteral("twin"));
    // The state is captured so the calls on group 5, which does not exist, can be shown to change
    // nothing.
    const QByteArray before = saved(c);
    c.AddPropertyToGroup(5, 2);
    c.AddSizeToGroup(5, 2);
    QCOMPARE(saved(c), before);
    c.AddPropertyToGroup(1, 1); // first group with the ID, duplicates allowed
    c.AddSizeToGroup(1, 3);
    QCOMPARE(c.GetGroupPropIDs(0), TIntegerArray({1, 1}));
    QCOMPARE(c.GetGroupSizeIDs(0), TIntegerArray({3}));
    // The second group with ID 1 receives nothing.
    QVERIFY(c.GetGroupPropIDs(1).isEmpty());
}

void TestConfiguration::moveGroup()
{
    TConfiguration c;
    for (int i = 1; i <= 4; ++i)
        c.AddGroup(i, QString::number(i));
    // Joins each group's entry text and ID. Texts are the numbers given at creation, so "11" means
    // text 1 with ID 1.
    auto order = [&] {
        QString s;
        for (int i = 0; i < c.GroupCount(); ++i)
            s += c.Groups.Strings(i) + QString::number(c.GroupID(i));
        return s;
    };
    // Moving index 1 to 2 swaps the neighbours and gives 1 3 2 4. Moving back restores the order.
    // Moving 0 to 3 puts the first group last and shifts the others up.
    c.MoveGroup(1, 2);
    QCOMPARE(order(), QStringLiteral("11332244"));
    c.MoveGroup(2, 1);
    QCOMPARE(order(), QStringLiteral("11223344"));
    c.MoveGroup(0, 3);
    QCOMPARE(order(), QStringLiteral("22334411"));
}

void TestConfiguration::updatePropertyWithoutPictureRemovesIt()
{
    TConfiguration c;
    c.AddProperty(1, QStringLiteral("P"), {}, {}, {});
    const TBitmap bitmap(DbFixture::picture(2));
    // A bitmap pointer gives the property a picture and sets the spare text.
    c.UpdateProperty(0, QStringLiteral("Q"), QStringLiteral("h"), QStringLiteral("l"), QStringLiteral("i"),
                     QStringLiteral("s"), &bitmap);
    TMatProp *p = c.Properties.Objects(0);
    QVERIFY(p->HasPicture);
    QCOMPARE(p->SpareText, QStringLiteral("s"));
    // A null bitmap clears HasPicture and resets Picture to null. p still points at the same
    // property object, which is changed in place.
    c.UpdateProperty(0, QStringLiteral("Q"), {}, {}, {}, {}, nullptr);
    QVERIFY(!p->HasPicture);
    QVERIFY(!p->Picture);
    QCOMPARE(c.PropertyNameByID(1), QStringLiteral("Q"));
}

void TestConfiguration::streamRoundTripReplacesContent()
{
    auto source = DbFixture::richConfig();
    // Spare is set only in the source. Every loaded size reads 0, so the stream does not carry
    // this field.
    source->Sizes.Objects(0)->Spare = 12;
    const QByteArray bytes = saved(*source);

    TConfiguration c;
    // These entries must disappear after the load, which shows that LoadFromStream replaces the
    // content instead of adding to it.
    c.AddGroup(77, QStringLiteral("old"));
    c.AddProperty(77, QStringLiteral("old"), {}, {}, {});
    ByteReader r(bytes);
    c.LoadFromStream(r);
    // The reader is fully used, so the configuration block leaves no bytes behind.
    QVERIFY(r.atEnd());
    QCOMPARE(c.IndexOfGroup(77), -1);
    QCOMPARE(c.IndexOfProperty(77), -1);
    QCOMPARE(c.GroupCount(), source->GroupCount());
    QCOMPARE(c.PropertyCount(), source->PropertyCount());
    QCOMPARE(c.SizeCount(), source->SizeCount());
    for (int i = 0; i < c.SizeCount(); ++i) {
        QCOMPARE(c.SizeName(i), source->SizeName(i));
        QCOMPARE(c.Sizes.Objects(i)->Spare, 0);
    }
    // A name with non-ASCII characters survives the round trip.
    QCOMPARE(c.Properties.Strings(1), QStringLiteral("Finish – café"));
    // Saving the loaded configuration gives the same bytes again.
    QCOMPARE(saved(c), bytes);
}

void TestConfiguration::loadFailureKeepsContent()
{
    auto c = DbFixture::richConfig();
    const QByteArray before = saved(*c);
    // Removing the last three bytes makes the final read fail.
    QByteArray cut = before.left(before.size() - 3);
    ByteReader r(cut);
    QVERIFY_THROWS_EXCEPTION(EReadError, c->LoadFromStream(r));
    // The failed load left the earlier content in place, so no partly read data was kept.
    QCOMPARE(saved(*c), before);
}

void TestConfiguration::blockCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("good");
    // A count of 0 or less reads no record.
    QTest::newRow("all zero") << hex("00000000 00000000 00000000") << true;
    // Counts are 32-bit little-endian. -1, the most negative value and -2 all read nothing, and
    // the load still succeeds.
    QTest::newRow("negative counts read nothing") << hex("ffffffff 00000080 feffffff") << true;
    // A count near the 32-bit maximum with no records after it raises EReadError.
    QTest::newRow("huge property count") << hex("ffffff7f 00000000 00000000") << false;
    // Two sizes are announced, but only the four bytes of the group count follow.
    QTest::newRow("size count beyond data") << hex("00000000 02000000 00000000") << false;
    // Only two counts are present, so reading the third count, for groups, fails.
    QTest::newRow("group count missing") << hex("00000000 00000000") << false;
}

void TestConfiguration::blockCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, good);
    TConfiguration c;
    ByteReader r(bytes);
    if (good) {
        c.LoadFromStream(r);
        // A good block gives no entries and uses exactly its twelve bytes.
        QCOMPARE(c.PropertyCount() + c.SizeCount() + c.GroupCount(), 0);
        QVERIFY(r.atEnd());
    } else {
        QVERIFY_THROWS_EXCEPTION(EReadError, c.LoadFromStream(r));
    }
}

void TestConfiguration::assignIsDeep()
{
    auto source = DbFixture::richConfig();
    // This Spare value is not carried by the stream, so finding it in the copy shows that Assign
    // copies fields directly.
    source->Sizes.Objects(1)->Spare = 5;
    TConfiguration copy;
    // This group must not survive the Assign, which the comparison with the saved source checks.
    copy.AddGroup(50, QStringLiteral("gone"));
    copy.Assign(*source);
    const QByteArray expected = saved(*source);
    QCOMPARE(copy.Sizes.Objects(1)->Spare, 5);
    // The copy gets its own picture object instead of sharing the source's.
    QVERIFY(copy.Properties.Objects(0)->Picture.get() != source->Properties.Objects(0)->Picture.get());
    // After the source is destroyed, the copy must still be complete, picture included.
    source.reset();
    QCOMPARE(saved(copy), expected);
    QVERIFY(copy.Properties.Objects(0)->HasPicture);
    QVERIFY(!copy.Properties.Objects(0)->Picture->toImage().isNull());
}

QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
