/*
 * Tests the list of common typing errors and the live corrector that uses it. The list is checked
 * against a British dictionary made in the class's temporary folder: every key must be flagged as
 * misspelt and every word of its correction accepted. correctionFor is checked directly for how it
 * follows the case of what was typed. The live corrector is driven by simulated typing into a
 * shown text edit, where a word is replaced only once it ends, nothing changes when it is switched
 * off, two undos bring back the typed word, and words added to the given checker are left alone.
 */
#include <QtTest>
#include <QTemporaryDir>
#include <QTextEdit>

#include "autocorrect.h"
#include "spellchecker.h"
#include "spelltestsupport.h"

// The list of common typing errors and its live use while typing.
class TestSpellAutoCorrect : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void listReplacesOnlyMisspellingsWithGoodWords()
    {
        const std::unique_ptr<SpellChecker> owner = makeBritishSpellChecker(m_dir.path());
        // A null checker means no British dictionary was found, and the test then fails instead of
        // being skipped.
        if (!owner)
            QFAIL(MissingBritishDictionary);
        SpellChecker &checker = *owner;
        const auto &entries = AutoCorrectList::common().entries();
        // A lower bound on the size keeps an empty or cut-short list from letting the loop below
        // prove nothing.
        QVERIFY(entries.size() >= 50);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            QVERIFY2(!checker.isCorrect(it.key()), qPrintable(it.key() + " is a real word"));
            // The correction is split into words so that one like "a lot" is checked word by word,
            // since the whole phrase is not a single dictionary word.
            for (const SpellWord &w : SpellChecker::words(it.value()))
                QVERIFY2(checker.isCorrect(w.text), qPrintable(it.value() + " is misspelt"));
        }
    }

    void correctionFollowsCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("correction");
        QTest::newRow("lower") << "teh" << "the";
        QTest::newRow("capitalised") << "Teh" << "The";
        QTest::newRow("capitals") << "TEH" << "THE";
        // Mixed case gets no correction at all, the same empty result as a word off the list or an
        // empty string.
        QTest::newRow("mixed case is left alone") << "tEh" << "";
        QTest::newRow("apostrophe added") << "Dont" << "Don't";
        QTest::newRow("two words") << "alot" << "a lot";
        QTest::newRow("not on the list") << "xyzzy" << "";
        QTest::newRow("empty") << "" << "";
    }
    void correctionFollowsCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, correction);
        QCOMPARE(AutoCorrectList::common().correctionFor(typed), correction);
    }

    void correctsWhenAWordEnds_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("space") << true << "teh cat " << "the cat ";
        QTest::newRow("punctuation") << true << "I dont." << "I don't.";
        QTest::newRow("capitalised") << true << "Adn so" << "And so";
        // With nothing typed after it, the word has not ended, so it stays as typed.
        QTest::newRow("word still being typed") << true << "teh" << "teh";
        QTest::newRow("apostrophe does not end a word") << true << "adn'" << "adn'";
        // The whole word is looked up, so "tehran" is not corrected for starting with "teh".
        QTest::newRow("longer word") << true << "tehran " << "tehran ";
        QTest::newRow("switched off") << false << "teh cat " << "teh cat ";
    }
    void correctsWhenAWordEnds()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QTextEdit edit;
        LiveCorrection live(&edit);
        live.setEnabled(enabled);
        edit.show();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.toPlainText(), result);
    }

    void enterEndsAWordAndUndoRestoresIt()
    {
        QTextEdit edit;
        LiveCorrection live(&edit);
        live.setEnabled(true);
        // The first argument of each corrected signal is the word as it was typed.
        QSignalSpy corrected(&live, &LiveCorrection::corrected);
        edit.show();
        QTest::keyClicks(&edit, "wiht");
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.toPlainText(), QStringLiteral("with\n"));
        QCOMPARE(corrected.count(), 1);
        QCOMPARE(corrected.at(0).at(0).toString(), QStringLiteral("wiht"));
        // Together, the two undos take back the line break and the correction, leaving "wiht" with
        // no newline.
        edit.undo();
        edit.undo();
        QCOMPARE(edit.toPlainText(), QStringLiteral("wiht"));
    }

    void userWordsAreNotCorrected()
    {
        const std::unique_ptr<SpellChecker> owner = makeBritishSpellChecker(m_dir.path());
        if (!owner)
            QFAIL(MissingBritishDictionary);
        SpellChecker &checker = *owner;
        // Only "adn" is in the user's dictionary, so "teh" on the same line is still corrected,
        // showing that the checker passed in is what spares the word.
        checker.addToDictionary("adn");
        QTextEdit edit;
        LiveCorrection live(&edit, &checker);
        live.setEnabled(true);
        edit.show();
        QTest::keyClicks(&edit, "adn teh ");
        QCOMPARE(edit.toPlainText(), QStringLiteral("adn the "));
    }
};

QTEST_MAIN(TestSpellAutoCorrect)
#include "tst_spellautocorrect.moc"
