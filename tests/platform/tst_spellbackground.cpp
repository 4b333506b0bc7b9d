/*
 * Tests a spell checker that reads its dictionary on another thread. While the read runs, the
 * checker has no dictionary and accepts every word; when the dictionary arrives, dictionaryChanged
 * is emitted a second time, after the emission for the lists. waitForDictionary takes the result
 * at once, so the queued hand-over later finds nothing to take. A new configuration during a read,
 * or deleting the checker, drops the earlier result. A reader set on the checker throws or returns
 * each kind of failure, which must come out as exactly one errorOccurred signal that matches
 * errorString, both in the background and when configuring at once.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "spellchecker.h"
#include "spelltestsupport.h"

#include <hunspell/hunspell.hxx>

#include <new>
#include <stdexcept>

// The dictionary read in the background: nothing is flagged until it is in place, then
// its arrival is announced; waiting for it, replacing it and deleting the checker while it
// is being read are safe.
class TestSpellBackground : public QObject
{
    Q_OBJECT

    static bool britishInstalled()
    {
        SpellChecker probe;
        // The dictionary counts as installed when configure succeeds, or when a dictionary is in
        // place even though configure returned false.
        return probe.configure(britishSpellSettings()) || probe.hasDictionary();
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase stops every test of the class, so a missing dictionary is
        // reported once here.
        if (!britishInstalled())
            QFAIL(MissingBritishDictionary);
    }

    void arrivesAndIsAnnounced()
    {
        SpellChecker checker;
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        QVERIFY(checker.configureInBackground(britishSpellSettings()));
        // The read may already be over when configureInBackground returns, so the not-yet-loaded
        // state is checked only while loading is still reported.
        if (checker.isLoadingDictionary()) {
            QVERIFY(!checker.hasDictionary());
            QVERIFY(checker.isCorrect(QStringLiteral("colur"))); // not checked yet
        }
        // QTRY_VERIFY processes events until its timeout, which lets the queued hand-over from the
        // reading thread run.
        QTRY_VERIFY(checker.hasDictionary());
        QVERIFY(!checker.isLoadingDictionary());
        QCOMPARE(changed.count(), 2); // the lists, then the dictionary
        QVERIFY(!checker.isCorrect(QStringLiteral("colur")));
        QVERIFY(checker.isCorrect(QStringLiteral("colour")));
        QVERIFY(checker.dictionaryPath().endsWith(QStringLiteral(".dic")));
    }

    void waitingTakesItAtOnce()
    {
        SpellChecker checker;
        QVERIFY(checker.configureInBackground(britishSpellSettings()));
        checker.waitForDictionary();
        QVERIFY(checker.hasDictionary());
        QVERIFY(!checker.isCorrect(QStringLiteral("colur")));
        // The spy is made after the wait, so it sees only what the queued hand-over emits.
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        QCoreApplication::sendPostedEvents(); // the queued hand-over finds nothing left to take
        QCOMPARE(changed.count(), 0);
    }

    void wordAddedWhileReadingStays()
    {
        QTemporaryDir dir;
        SpellChecker checker;
        QVERIFY(checker.configureInBackground(britishSpellSettings(dir.path())));
        // The word is added before the read has been taken, yet it must be accepted in the
        // dictionary that arrives, in lower case and capitalised.
        QVERIFY(checker.addToDictionary(QStringLiteral("quizmill")));
        checker.waitForDictionary();
        QVERIFY(checker.isCorrect(QStringLiteral("quizmill")));
        QVERIFY(checker.isCorrect(QStringLiteral("Quizmill")));
    }

    void replacedOrDeletedWhileReading()
    {
        auto *checker = new SpellChecker;
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        // The second configuration replaces a read that may still be running; the third starts a
        // new read just before the checker is deleted.
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        QTRY_VERIFY(checker->hasDictionary());
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        delete checker;   // waits for the reading thread
        QCoreApplication::sendPostedEvents(); // a hand-over queued for it is dropped
        SpellChecker none;
        SpellSettings missing;
        missing.dictionaryFolders = {QStringLiteral("/nonexistent")};
        // A folder that does not exist leaves nothing to read: the call returns false, nothing is
        // loading and the error string is set.
        QVERIFY(!none.configureInBackground(missing));
        QVERIFY(!none.isLoadingDictionary());
        QVERIFY(!none.errorString().isEmpty());
    }

    // Whatever reading the dictionary throws, in the background or at once, is reported as
    // the checker's error, and the checker goes on without a dictionary.
    void anyFailedReadIsReported_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        for (const bool background : {false, true}) {
            const char *where = background ? "in the background" : "at once";
            QTest::addRow("%s, standard exception", where) << background << 0 << "(bad affix table)";
            QTest::addRow("%s, anything else", where) << background << 1 << "could not be read.";
            QTest::addRow("%s, no dictionary made", where) << background << 2 << "could not be read.";
            QTest::addRow("%s, out of memory", where) << background << 3 << "not enough memory";
        }
    }
    void anyFailedReadIsReported()
    {
        QFETCH(bool, background);
        QFETCH(int, kind);
        QFETCH(QString, said);
        SpellChecker checker;
        // The reader set here replaces how the checker makes its Hunspell object: a standard
        // exception whose text is quoted in the message, a thrown int, a null result, and
        // bad_alloc reported as lack of memory.
        checker.setDictionaryReader([kind](const QString &, const QString &) -> std::unique_ptr<Hunspell> {
            switch (kind) {
            case 0:
                throw std::runtime_error("bad affix table");
            case 1:
                throw 42;
            case 2:
                return nullptr;
            default:
                throw std::bad_alloc();
            }
        });
        QSignalSpy failed(&checker, &SpellChecker::errorOccurred);
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        if (background) {
            QVERIFY(checker.configureInBackground(britishSpellSettings()));
            QVERIFY(checker.isLoadingDictionary());
            checker.waitForDictionary();
        } else {
            QVERIFY(!checker.configure(britishSpellSettings()));
        }
        // Posted events are delivered so that a result from the background thread reaches the
        // spies before they are counted.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!checker.hasDictionary());
        QVERIFY(!checker.isLoadingDictionary());
        QCOMPARE(failed.count(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(QStringLiteral("en_GB.dic")) && message.contains(said), qPrintable(message));
        QCOMPARE(checker.errorString(), message);
        QCOMPARE(changed.count(), 1); // the lists only
        QVERIFY(checker.isCorrect(QStringLiteral("colur"))); // nothing is flagged without a dictionary
    }
};

QTEST_GUILESS_MAIN(TestSpellBackground)
#include "tst_spellbackground.moc"
