#include <QtTest>
#include <QTemporaryDir>

#include "spellchecker.h"
#include "spelltestsupport.h"

// The dictionary read in the background: nothing is flagged until it is in place, then
// its arrival is announced; waiting for it, replacing it and deleting the checker while it
// is being read are safe.
class TestSpellBackground : public QObject
{
    Q_OBJECT

    static bool britishInstalled()
    {
        SpellChecker probe;
        return probe.configure(britishSpellSettings()) || probe.hasDictionary();
    }

private slots:
    void initTestCase()
    {
        if (!britishInstalled())
            QFAIL(MissingBritishDictionary);
    }

    void arrivesAndIsAnnounced()
    {
        SpellChecker checker;
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        QVERIFY(checker.configureInBackground(britishSpellSettings()));
        if (checker.isLoadingDictionary()) {
            QVERIFY(!checker.hasDictionary());
            QVERIFY(checker.isCorrect(QStringLiteral("colur"))); // not checked yet
        }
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
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        QCoreApplication::sendPostedEvents(); // the queued hand-over finds nothing left to take
        QCOMPARE(changed.count(), 0);
    }

    void wordAddedWhileReadingStays()
    {
        QTemporaryDir dir;
        SpellChecker checker;
        QVERIFY(checker.configureInBackground(britishSpellSettings(dir.path())));
        QVERIFY(checker.addToDictionary(QStringLiteral("quizmill")));
        checker.waitForDictionary();
        QVERIFY(checker.isCorrect(QStringLiteral("quizmill")));
        QVERIFY(checker.isCorrect(QStringLiteral("Quizmill")));
    }

    void replacedOrDeletedWhileReading()
    {
        auto *checker = new SpellChecker;
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        QTRY_VERIFY(checker->hasDictionary());
        QVERIFY(checker->configureInBackground(britishSpellSettings()));
        delete checker;   // waits for the reading thread
        QCoreApplication::sendPostedEvents(); // a hand-over queued for it is dropped
        SpellChecker none;
        SpellSettings missing;
        missing.dictionaryFolders = {QStringLiteral("/nonexistent")};
        QVERIFY(!none.configureInBackground(missing));
        QVERIFY(!none.isLoadingDictionary());
        QVERIFY(!none.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpellBackground)
#include "tst_spellbackground.moc"
