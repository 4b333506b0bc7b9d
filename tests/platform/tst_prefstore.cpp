/*
 * Checks PrefStore, a typed store of named values and subkeys kept under two names through
 * QSettings in native user scope. It checks that strings, integers, binary data and subkey values
 * survive a round trip, and that a value of the wrong type or size reads back as an empty
 * optional. It also checks when a key and its subkeys exist, and how value names are listed and
 * removed. init points native user-scope storage at a fresh temporary folder before each slot, so
 * every test starts with nothing stored.
 */
#include "prefstore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestPrefStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip();
    void wrongTypeOrSizeIsAbsent_data();
    void wrongTypeOrSizeIsAbsent();
    void keyExistence();
    void subKeyValuesAndRemoval();

private:
    // Held by pointer so init can replace it for each test; replacing it deletes the previous
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrefStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
}

void TestPrefStore::roundTrip()
{
    {
        PrefStore store(QStringLiteral("Orvane"), QStringLiteral("Tarvo"));
        store.writeString(QStringLiteral("Fontname"), QStringLiteral("Comic Sans MS, bold"));
        store.writeInt(QStringLiteral("FontSize"), 14);
        store.writeInt(QStringLiteral("HTMLColor"), 0xFFEAD9);
        store.writeInt(QStringLiteral("Negative"), -7);
        store.writeBinary(QStringLiteral("position"), QByteArray("\x00\x01\x02\xff@x", 6));
        store.subKey(QStringLiteral("MRU")).writeString(QStringLiteral("1"), QStringLiteral("/tmp/é.pjx"));
        // flush reports whether the write succeeded; the values must reach storage before another
        // object reads them.
        QVERIFY(store.flush());
    }
    // A fresh object reads what the file holds, not a cache.
    PrefStore store(QStringLiteral("Orvane"), QStringLiteral("Tarvo"));
    QCOMPARE(store.readString(QStringLiteral("Fontname")), QStringLiteral("Comic Sans MS, bold"));
    QCOMPARE(store.readInt(QStringLiteral("FontSize")), 14);
    QCOMPARE(store.readInt(QStringLiteral("HTMLColor")), 0xFFEAD9);
    QCOMPARE(store.readInt(QStringLiteral("Negative")), -7);
    QCOMPARE(store.readBinary(QStringLiteral("position"), 6), QByteArray("\x00\x01\x02\xff@x", 6));
    QCOMPARE(store.subKey(QStringLiteral("MRU")).readString(QStringLiteral("1")),
             QStringLiteral("/tmp/é.pjx"));
    // A missing name gives an empty optional, not an empty string.
    QVERIFY(!store.readString(QStringLiteral("missing")).has_value());
}

void TestPrefStore::wrongTypeOrSizeIsAbsent_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("readAs");
    // Used only by the binary rows; -1 elsewhere.
    QTest::addColumn<int>("exactSize");

    QTest::newRow("text read as integer") << QVariant(QStringLiteral("abc")) << "int" << -1;
    // A value that does not fit in 32 bits is refused rather than cut short.
    QTest::newRow("integer beyond 32 bits") << QVariant(qlonglong(1) << 40) << "int" << -1;
    QTest::newRow("binary read as integer") << QVariant(QByteArray("\x01\x02", 2)) << "int" << -1;
    QTest::newRow("binary read as text") << QVariant(QByteArray("abc")) << "string" << -1;
    QTest::newRow("list read as text") << QVariant(QStringList{"a", "b"}) << "string" << -1;
    QTest::newRow("integer read as binary") << QVariant(16) << "binary" << 16;
    // readBinary wants exactly the size asked for, so both 15 and 17 bytes are refused.
    QTest::newRow("15 bytes where 16 are asked") << QVariant(QByteArray(15, 'x')) << "binary" << 16;
    QTest::newRow("17 bytes where 16 are asked") << QVariant(QByteArray(17, 'x')) << "binary" << 16;
}

void TestPrefStore::wrongTypeOrSizeIsAbsent()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, readAs);
    QFETCH(int, exactSize);
    {
        // A raw QSettings with the same two names stores the value with its own type, bypassing
        // the PrefStore writers. It is written when it leaves scope.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Tarvo");
        raw.setValue("value", stored);
    }
    PrefStore store(QStringLiteral("Orvane"), QStringLiteral("Tarvo"));
    // The name is present even though every typed read below refuses it.
    QVERIFY(store.contains(QStringLiteral("value")));
    if (readAs == "int")
        QVERIFY(!store.readInt(QStringLiteral("value")).has_value());
    else if (readAs == "string")
        QVERIFY(!store.readString(QStringLiteral("value")).has_value());
    else
        QVERIFY(!store.readBinary(QStringLiteral("value"), exactSize).has_value());
}

void TestPrefStore::keyExistence()
{
    PrefStore store(QStringLiteral("Orvane"), QStringLiteral("Tarvo"));
    // Nothing is stored yet, so neither the key nor its subkey exists.
    QVERIFY(!store.exists());
    QVERIFY(!store.subKey(QStringLiteral("MRU")).exists());

    PrefStore mru = store.subKey(QStringLiteral("MRU"));
    // Writing into the subkey alone is enough to make the parent key exist too.
    mru.writeString(QStringLiteral("1"), QStringLiteral("a"));
    QVERIFY(mru.flush());
    QVERIFY(store.exists());
    QVERIFY(mru.exists());
    // Values of a subkey are not values of its parent.
    QVERIFY(!store.contains(QStringLiteral("1")));

    // Another program's key is separate.
    QVERIFY(!PrefStore(QStringLiteral("Orvane"), QStringLiteral("Other")).exists());
}

void TestPrefStore::subKeyValuesAndRemoval()
{
    PrefStore store(QStringLiteral("Orvane"), QStringLiteral("Tarvo"));
    store.writeInt(QStringLiteral("maximised"), 1);
    PrefStore mru = store.subKey(QStringLiteral("MRU"));
    for (int i = 1; i <= 4; ++i)
        mru.writeString(QString::number(i), QStringLiteral("p%1").arg(i));
    mru.remove(QStringLiteral("3"));
    mru.remove(QStringLiteral("4"));
    QVERIFY(store.flush());

    QStringList names = mru.valueNames();
    // Sorted so the comparison does not depend on listing order.
    names.sort();
    QCOMPARE(names, QStringList({"1", "2"}));
    // The parent lists only its own value, not the MRU subkey.
    QCOMPARE(store.valueNames(), QStringList({"maximised"}));
}

// No application object is created, since only QSettings is used.
QTEST_APPLESS_MAIN(TestPrefStore)
#include "tst_prefstore.moc"
