#include <QtTest>

#include "spellchecker.h"
#include "spelltestsupport.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Holds the process's address space to what it uses now and a little more, so that the
// allocations of a dictionary being read fail as on a machine short of memory. (A
// program of its own: memory that earlier tests had freed would serve the reading.)
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        const bool read = statm.open(QIODevice::ReadOnly);
        const rlim_t used = read ? statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
        rlimit limit = m_old;
        limit.rlim_cur = used + headroom;
        m_set = read && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// The stack a new thread gets.
size_t threadStackBytes()
{
    pthread_attr_t attributes;
    size_t size = 8 << 20;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}

} // namespace

// A dictionary that cannot be read for want of memory is reported, and the checker goes
// on without one.
class TestSpellMemory : public QObject
{
    Q_OBJECT

private slots:
    void dictionaryThatCannotBeReadIsReported_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("headroomKiB");
        QTest::newRow("at once") << false << 0;
        // The reading thread needs room for its stack, and a little more.
        QTest::newRow("in the background") << true << int(threadStackBytes() >> 10) + 1024;
    }

    void dictionaryThatCannotBeReadIsReported()
    {
        QFETCH(bool, background);
        QFETCH(int, headroomKiB);
        SpellChecker checker;
        QSignalSpy failed(&checker, &SpellChecker::errorOccurred);
        {
            AddressSpaceLimit limit(rlim_t(headroomKiB) << 10);
            QVERIFY(limit.isSet());
            if (background) {
                // Read by a thread of its own (not by the fallback that reads at once when
                // no thread can be had): the failure arrives when it is waited for.
                QVERIFY(checker.configureInBackground(britishSpellSettings()));
                QVERIFY(checker.isLoadingDictionary());
                QCOMPARE(failed.count(), 0);
                checker.waitForDictionary();
            } else {
                QVERIFY(!checker.configure(britishSpellSettings()));
            }
        }
        QVERIFY(!checker.hasDictionary());
        QVERIFY(!checker.isLoadingDictionary());
        QCOMPARE(failed.count(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(QStringLiteral("en_GB.dic")) && message.contains(QStringLiteral("memory")),
                 qPrintable(message));
        QCOMPARE(checker.errorString(), message);
        QVERIFY(checker.isCorrect("xqzzkw")); // nothing is flagged without a dictionary
    }
};

QTEST_GUILESS_MAIN(TestSpellMemory)
#include "tst_spellmemory.moc"
