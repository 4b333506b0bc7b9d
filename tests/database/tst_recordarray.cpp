#include "material.h"

#include <QtTest>

#include <memory>

namespace {

// An array over values that it shares, as a loaded array shares the load's storage.
TPropValues sharing(const std::shared_ptr<TPropValue[]> &values, qsizetype count)
{
    return TPropValues(std::shared_ptr<const TPropValue>(values, values.get()), count);
}

} // namespace

class TestRecordArray : public QObject
{
    Q_OBJECT

private slots:
    void changesNeverReachSharedStorage();
    void copiesAreIndependent();
    void growsOneAtATime();
    void removeIfKeepsOrder();
    void resizeAndClear();
};

// Every change to an array over storage it shares gives it storage of its own: the shared
// values stay as they were, and an array that only reads keeps sharing them.
void TestRecordArray::changesNeverReachSharedStorage()
{
    auto storage = std::make_shared<TPropValue[]>(3);
    storage[0] = {1, 1, 0};
    storage[1] = {2, 2, 1};
    storage[2] = {3, 3, 2};
    const TPropValues reading = sharing(storage, 3);
    QCOMPARE(reading.constData(), storage.get());
    QCOMPARE(reading.value(1), (TPropValue{2, 2, 1}));
    QCOMPARE(reading.value(3), TPropValue());

    TPropValues changed = sharing(storage, 3);
    changed.data()[1].Level = 3;
    QVERIFY(changed.constData() != storage.get());
    QCOMPARE(storage[1].Level, 2);
    QCOMPARE(changed, (TPropValues{{1, 1, 0}, {2, 3, 1}, {3, 3, 2}}));

    TPropValues appended = sharing(storage, 2);
    appended.append({9, 1, 5});
    QCOMPARE(storage[2], (TPropValue{3, 3, 2})); // not read over by the appended value
    QCOMPARE(appended, (TPropValues{{1, 1, 0}, {2, 2, 1}, {9, 1, 5}}));

    TPropValues removed = sharing(storage, 3);
    QCOMPARE(removed.removeIf([](const TPropValue &v) { return v.PropID == 42; }), 0);
    QCOMPARE(removed.constData(), storage.get()); // nothing removed, nothing copied
    QCOMPARE(removed.removeIf([](const TPropValue &v) { return v.PropID == 1; }), 1);
    QCOMPARE(storage[0], (TPropValue{1, 1, 0}));
    QCOMPARE(reading, (TPropValues{{1, 1, 0}, {2, 2, 1}, {3, 3, 2}}));
    QCOMPARE(reading.constData(), storage.get());
}

void TestRecordArray::copiesAreIndependent()
{
    TSizes original{{1, 100, 0}, {2, 200, 1}};
    TSizes copy = original;
    QCOMPARE(copy.constData(), original.constData()); // shared until one of them changes
    copy.data()[0].Cost = 150;
    original.append({3, 300, 2});
    QCOMPARE(original, (TSizes{{1, 100, 0}, {2, 200, 1}, {3, 300, 2}}));
    QCOMPARE(copy, (TSizes{{1, 150, 0}, {2, 200, 1}}));
    // An array that no longer shares its storage is changed in place.
    const TSizeCost *storage = copy.constData();
    copy.data()[1].Cost = 250;
    QCOMPARE(copy.constData(), storage);
}

// Appending one value at a time doubles the room, so that building an array of n values
// takes about log2(n) allocations, not n.
void TestRecordArray::growsOneAtATime()
{
    TPropValues values;
    int moves = 0;
    const TPropValue *storage = nullptr;
    for (int i = 0; i < 1000; ++i) {
        values.append({i, 1 + i % 3, i});
        if (values.constData() != storage) {
            storage = values.constData();
            ++moves;
        }
    }
    QVERIFY2(moves <= 11, qPrintable(QString::number(moves)));
    QCOMPARE(values.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(values[i], (TPropValue{i, 1 + i % 3, i}));
}

void TestRecordArray::removeIfKeepsOrder()
{
    TPropValues values{{1, 1, 0}, {2, 1, 1}, {1, 2, 2}, {3, 1, 3}, {1, 3, 4}};
    QCOMPARE(values.removeIf([](const TPropValue &v) { return v.PropID == 1; }), 3);
    QCOMPARE(values, (TPropValues{{2, 1, 1}, {3, 1, 3}}));
    QCOMPARE(values.removeIf([](const TPropValue &) { return true; }), 2);
    QVERIFY(values.isEmpty());
    QCOMPARE(values.begin(), values.end());
}

void TestRecordArray::resizeAndClear()
{
    auto storage = std::make_shared<TPropValue[]>(2);
    storage[0] = {5, 1, 0};
    storage[1] = {6, 2, 1};
    TPropValues values = sharing(storage, 2);
    values.resize(1); // shorter: still shared, nothing copied
    QCOMPARE(values.constData(), storage.get());
    QCOMPARE(values, (TPropValues{{5, 1, 0}}));
    values.resize(3); // longer: new values are all zero
    QCOMPARE(values, (TPropValues{{5, 1, 0}, {0, 0, 0}, {0, 0, 0}}));
    QCOMPARE(storage[1], (TPropValue{6, 2, 1}));
    values.clear();
    QVERIFY(values.isEmpty());
    QCOMPARE(values, TPropValues());
    QCOMPARE(TPropValues(2, TPropValue{7, 1, 0}), (TPropValues{{7, 1, 0}, {7, 1, 0}}));
}

QTEST_APPLESS_MAIN(TestRecordArray)
#include "tst_recordarray.moc"
