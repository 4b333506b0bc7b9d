/*
 * Tests SpellChecker on its own, with no application object, through QTEST_APPLESS_MAIN. The cases
 * cover how text is split into SpellWord spans, which words the British dictionary accepts in
 * isolation and in running text, suggestions, the order of dictionary folders, behaviour without a
 * dictionary, and the user's custom and ignored lists. Most tests load the British dictionary
 * through loadBritish and fail with MissingBritishDictionary when it cannot be found. Two tests
 * use a QTemporaryDir of their own, so their saved lists start from that directory. One of them
 * blocks the list folder with a plain file to force a failed save.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "spellchecker.h"
#include "spelltestsupport.h"

// Word splitting, checking, dictionary look-up and the user's word lists.
class TestSpellChecker : public QObject
{
    Q_OBJECT

    // Configures checker; false when the British dictionary is missing.
    static bool loadBritish(SpellChecker &checker, const SpellSettings &settings)
    {
        // This counts as loaded when configure succeeds, or when it reports false but a dictionary
        // was still loaded, so only a missing dictionary fails the caller.
        return checker.configure(settings) || checker.hasDictionary();
    }

private slots:
    void splitsWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("starts");
        // Each row gives the expected words and their start offsets in the text. An apostrophe
        // between letters stays in the word.
        QTest::newRow("apostrophe inside") << "I don't know" << QStringList{"I", "don't", "know"}
                                           << QList<int>{0, 2, 8};
        QTest::newRow("typographic apostrophe") << u"it\u2019s"_qs << QStringList{u"it\u2019s"_qs}
                                                << QList<int>{0};
        // Edge apostrophes are dropped from the span: "'tis" starts at 1, and "pupils'" becomes
        // "pupils" at 9, with the following space at 16 putting "work" at 17.
        QTest::newRow("apostrophes at the edges") << "'tis the pupils' work"
                                                  << QStringList{"tis", "the", "pupils", "work"}
                                                  << QList<int>{1, 5, 9, 17};
        // Hyphens and brackets split words, so "rock-solid" yields "rock" at 0 and "solid" at 5.
        QTest::newRow("hyphen and punctuation") << "rock-solid, (oak)."
                                                << QStringList{"rock", "solid", "oak"}
                                                << QList<int>{0, 5, 13};
        QTest::newRow("digits stay in the word") << "4x4 at 12mm" << QStringList{"4x4", "at", "12mm"}
                                                 << QList<int>{0, 4, 7};
        // Non-ASCII letters, including the dotless i, stay inside words, so "café" is one word of
        // four characters.
        QTest::newRow("accents") << u"caf\u00e9 na\u0131ve"_qs
                                 << QStringList{u"caf\u00e9"_qs, u"na\u0131ve"_qs} << QList<int>{0, 5};
        // Spaces, dashes and a lone apostrophe give no words at all.
        QTest::newRow("nothing") << " -- ' " << QStringList{} << QList<int>{};
    }
    void splitsWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, starts);
        QStringList gotWords;
        QList<int> gotStarts;
        for (const SpellWord &w : SpellChecker::words(text)) {
            // Each word's text must equal the slice at its own start and length, so offsets are in
            // QString units of the original text.
            QCOMPARE(text.mid(w.start, w.length), w.text);
            gotWords << w.text;
            gotStarts << w.start;
        }
        QCOMPARE(gotWords, words);
        QCOMPARE(gotStarts, starts);
    }

    void checksBritishSpelling_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("british") << "colour" << true;
        QTest::newRow("american") << "color" << false;
        QTest::newRow("typo") << "teh" << false;
        QTest::newRow("capitalised typo") << "Teh" << false;
        QTest::newRow("contraction") << "don't" << true;
        // The typographic apostrophe must give the same answer as the straight one.
        QTest::newRow("typographic contraction") << u"don\u2019t"_qs << true;
        QTest::newRow("missing apostrophe") << "dont" << false;
        // Digits make a word count as correct, whether it is a number, a mixed token or an
        // ordinal. An all-capitals word is accepted too.
        QTest::newRow("number") << "1234" << true;
        QTest::newRow("word with digits") << "abc123" << true;
        QTest::newRow("ordinal") << "2nd" << true;
        QTest::newRow("capitals") << "MATERIAL" << true;
    }
    void checksBritishSpelling()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        SpellChecker checker;
        QVERIFY2(loadBritish(checker, britishSpellSettings()), MissingBritishDictionary);
        QCOMPARE(checker.isCorrect(word), correct);
        QCOMPARE(checker.isCorrect(word), correct); // second answer comes from the cache
    }

    void flagsWordsOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("flagged");
        // These rows go through the SpellWord overload of isCorrect. They expect "etc" and
        // "approx" to pass only when a dot follows them in the text.
        QTest::newRow("abbreviations with their dot") << "Oak, ash etc. at approx. 3 m." << QStringList{};
        QTest::newRow("abbreviation without its dot") << "oak etc and teh." << QStringList{"etc", "teh"};
        QTest::newRow("contractions and sizes") << u"Don't cut 12mm or 4x4 boards; it’s fine."_qs
                                                << QStringList{};
        QTest::newRow("american spelling") << "The color is gray." << QStringList{"color"};
    }
    void flagsWordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, flagged);
        SpellChecker checker;
        QVERIFY2(loadBritish(checker, britishSpellSettings()), MissingBritishDictionary);
        QStringList got;
        for (const SpellWord &w : SpellChecker::words(text)) {
            if (!checker.isCorrect(w))
                got << w.text;
        }
        QCOMPARE(got, flagged);
    }

    void suggestsCorrections()
    {
        SpellChecker checker;
        QVERIFY2(loadBritish(checker, britishSpellSettings()), MissingBritishDictionary);
        QVERIFY(checker.suggestions("recieve").contains("receive"));
        // The second argument caps the list, here at one entry, and an empty word gets no
        // suggestions.
        QCOMPARE(checker.suggestions("recieve", 1).size(), 1);
        QVERIFY(checker.suggestions("").isEmpty());
    }

    void programFolderComesFirstAndNamesIgnoreCase()
    {
        // The fixture holds en_gb.aff/.dic in lower case with only a few words.
        SpellChecker checker;
        SpellSettings s = britishSpellSettings();
        // The test-data folder is prepended so it is searched before the standard folders. Its
        // lower-case file names must still match the British dictionary name.
        s.dictionaryFolders.prepend(QStringLiteral(TEST_DATA_DIR "/spell"));
        QVERIFY2(checker.configure(s), qPrintable(checker.errorString()));
        QVERIFY(checker.dictionaryPath().startsWith(QStringLiteral(TEST_DATA_DIR)));
        QVERIFY(checker.isCorrect("quizword"));
        // The fixture's small word list lacks "colour", so a false result shows the fixture was
        // loaded rather than a system dictionary.
        QVERIFY(!checker.isCorrect("colour"));
    }

    void withoutDictionaryNothingIsFlagged()
    {
        QTemporaryDir empty;
        SpellChecker checker;
        SpellSettings s;
        // An empty folder and an empty path are both searched without finding a dictionary.
        s.dictionaryFolders = {empty.path(), QString()};
        QVERIFY(!checker.configure(s));
        QVERIFY(!checker.hasDictionary());
        QVERIFY(checker.errorString().contains("en_GB"));
        // Without a dictionary, every word is correct and no suggestions come back.
        QVERIFY(checker.isCorrect("xqzzkw"));
        QVERIFY(checker.suggestions("xqzzkw").isEmpty());
    }

    void userListsPersist()
    {
        QTemporaryDir dir;
        SpellChecker checker;
        QVERIFY2(loadBritish(checker, britishSpellSettings(dir.path())), MissingBritishDictionary);
        // wordAccepted fires once per newly accepted word: the Add and the Ignore below give 2.
        // The repeated Add still returns true but emits nothing.
        QSignalSpy accepted(&checker, &SpellChecker::wordAccepted);
        QVERIFY(!checker.isCorrect("quizmill"));
        QVERIFY(checker.addToDictionary("quizmill"));
        QVERIFY(checker.ignoreWord(u"Orvane\u2019s"_qs));
        QVERIFY(checker.addToDictionary("quizmill")); // twice is once
        QCOMPARE(accepted.count(), 2);
        QVERIFY(checker.isCorrect("quizmill"));
        QVERIFY(checker.isCorrect("Quizmill")); // a lower-case word also covers its capitalised form
        // The ignored word was stored with a typographic apostrophe yet matches the straight form,
        // and the list below reports it with the straight apostrophe.
        QVERIFY(checker.isCorrect("Orvane's"));
        QVERIFY(!checker.isCorrect("orvane's")); // an ignored capitalised word stays exact

        SpellChecker later;
        // A second checker configured on the same directory reads both lists back, so both were
        // written to disk.
        QVERIFY(later.configure(britishSpellSettings(dir.path())));
        QCOMPARE(later.customWords(), QStringList{"quizmill"});
        QCOMPARE(later.ignoredWords(), QStringList{"Orvane's"});
        QVERIFY(later.isCorrect("quizmill"));
        // isUserWord is true for words on either user list, not for words the dictionary knows.
        QVERIFY(later.isUserWord("Orvane's"));
        QVERIFY(!later.isUserWord("colour"));
    }

    void failedSaveIsReportedAndWordKept()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("lists"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the list folder should be
        blocker.close();
        SpellChecker checker;
        QVERIFY2(loadBritish(checker, britishSpellSettings(dir.path())), MissingBritishDictionary);
        QSignalSpy failed(&checker, &SpellChecker::errorOccurred);
        // A failed save makes addToDictionary return false and emit errorOccurred once with a
        // message, yet the word is still accepted for this session.
        QVERIFY(!checker.addToDictionary("quizmill"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(checker.isCorrect("quizmill"));
    }
};

QTEST_APPLESS_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
