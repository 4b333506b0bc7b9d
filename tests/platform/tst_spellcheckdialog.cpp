/*
 * Drives SpellCheckDialog over a QTextEdit with a British SpellChecker and checks three things
 * after each button click: the word the dialog stops on, the editor's text, and the counters and
 * word lists left at the end. init builds a fresh checker in the fixture's temporary folder before
 * each test. The button helper finds the dialog's push buttons by object name, so every test
 * depends on names such as "ChangeBtn", "IgnoreBtn" and "RestBtn". The tests cover walking the
 * whole text, Change All, checking a selection before the rest, selections that cut into words, a
 * failed list save, a missing dictionary, and clean or read-only text.
 */
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "recordingprompter.h"
#include "spellcheckdialog.h"
#include "spellchecker.h"
#include "spelltestsupport.h"

// The on-demand check that walks the misspelt words of an editor.
class TestSpellCheckDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced in init before every test; init fails the test when it comes back null.
    std::unique_ptr<SpellChecker> m_checker;

    // findChild returns null when no button carries that object name, so each lookup relies on the
    // dialog naming its buttons exactly so.
    static QPushButton *button(SpellCheckDialog &d, const char *name)
    {
        return d.findChild<QPushButton *>(name);
    }

private slots:
    // QtTest runs init before each test function, and QFAIL stops the test there, so no test body
    // runs without a loaded dictionary.
    void init()
    {
        m_checker = makeBritishSpellChecker(m_dir.path());
        if (!m_checker)
            QFAIL(MissingBritishDictionary);
    }

    void walksAndCorrectsTheText()
    {
        QTextEdit edit;
        // Four stops follow in order: "Teh", "adn", "dgo", then the first "zorbex". The second
        // "zorbex" after the bar is never stopped at, because Ignore All on the first covers it.
        edit.setPlainText("Teh cat adn the dgo.\n\nA zorbex | zorbex.");
        SpellCheckDialog dialog(&edit, m_checker.get());
        // The constructor moves to the first misspelt word at once, with no button pressed, and
        // selects it in the editor.
        QCOMPARE(dialog.currentWord(), QStringLiteral("Teh"));
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("Teh")); // shown in the editor
        // The change-to field is prefilled with a suggestion that keeps the word's capital, so a
        // plain Change click turns "Teh" into "The".
        QCOMPARE(dialog.findChild<QLineEdit *>("ChangeToEdit")->text(), QStringLiteral("The"));
        button(dialog, "ChangeBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("adn"));
        // Ignore skips only this occurrence; the text keeps "adn", as the final comparison shows.
        button(dialog, "IgnoreBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("dgo"));
        // Text typed into the field overrides the suggestion for the next Change.
        dialog.findChild<QLineEdit *>("ChangeToEdit")->setText("dog");
        button(dialog, "ChangeBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("zorbex"));
        // Ignore All puts the word on the checker's ignored list, so the later "zorbex" counts as
        // correct and the walk ends here.
        button(dialog, "IgnoreAllBtn")->click();
        QVERIFY(dialog.isFinished());
        QVERIFY(!button(dialog, "ChangeBtn")->isEnabled());
        QCOMPARE(edit.toPlainText(), QStringLiteral("The cat adn the dog.\n\nA zorbex | zorbex."));
        // Only the two Change clicks count; Ignore and Ignore All leave the count alone.
        QCOMPARE(dialog.changeCount(), 2);
        QCOMPARE(m_checker->ignoredWords(), QStringList{"zorbex"});
    }

    void changeAllReplacesLaterOnes()
    {
        QTextEdit edit;
        // Three "recieve" occurrences surround one "recieved", and the last "recieve" sits on the
        // next line, after the "recieved" stop.
        edit.setPlainText("recieve one, recieve two; recieved\nrecieve");
        SpellCheckDialog dialog(&edit, m_checker.get());
        QCOMPARE(dialog.currentWord(), QStringLiteral("recieve"));
        dialog.findChild<QLineEdit *>("ChangeToEdit")->setText("receive");
        // Change All replaces this occurrence and every later identical word, line breaks
        // included, but leaves "recieved", which is a different word.
        button(dialog, "ChangeAllBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("recieved"));
        button(dialog, "AddBtn")->click();
        QVERIFY(dialog.isFinished());
        QCOMPARE(edit.toPlainText(), QStringLiteral("receive one, receive two; recieved\nreceive"));
        // Each replaced occurrence counts, so one Change All click here gives 3.
        QCOMPARE(dialog.changeCount(), 3);
        QCOMPARE(m_checker->customWords(), QStringList{"recieved"});
    }

    void selectionFirstThenTheRest()
    {
        QTextEdit edit;
        edit.setPlainText("teh one. Wrod adn two. Last wrd");
        QTextCursor selection(edit.document());
        // Offsets in "teh one. Wrod adn two. Last wrd": "Wrod" spans 9–12 and "two." ends at 21,
        // so the selection runs from inside "Wrod" to after "two".
        selection.setPosition(10); // inside "Wrod"
        selection.setPosition(21, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        SpellCheckDialog dialog(&edit, m_checker.get());
        // A word cut by the selection's start is checked whole, so the first stop is "Wrod" and
        // not "rod".
        QCOMPARE(dialog.currentWord(), QStringLiteral("Wrod"));
        dialog.findChild<QLineEdit *>("ChangeToEdit")->setText("Word");
        button(dialog, "ChangeBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("adn"));
        button(dialog, "IgnoreBtn")->click();
        // Once the selection holds no more misspelt words, the dialog asks whether to go on rather
        // than finishing.
        QVERIFY(dialog.isAskingForRest());
        QVERIFY(!button(dialog, "RestBtn")->isHidden());
        button(dialog, "RestBtn")->click();
        // The rest starts after the selection and wraps round to the start of the text, hence
        // "wrd" and then "teh".
        QCOMPARE(dialog.currentWord(), QStringLiteral("wrd"));
        button(dialog, "IgnoreBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("teh"));
        button(dialog, "IgnoreBtn")->click();
        QVERIFY(dialog.isFinished());
        QVERIFY(edit.toPlainText().startsWith("teh one. Word adn two."));
    }

    void selectionCuttingWordsChecksThemWhole_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // In "Wrod adn twoo wrd", "adn" spans 5–7 and "twoo" spans 9–12, so each row's selection
        // ends inside or at the end of "twoo".
        QTest::newRow("ends inside a word") << 5 << 11;
        QTest::newRow("starts and ends inside one word") << 10 << 11;
        QTest::newRow("ends at a word's end") << 5 << 13;
    }

    void selectionCuttingWordsChecksThemWhole()
    {
        QTextEdit edit;
        edit.setPlainText("Wrod adn twoo wrd");
        QFETCH(int, from);
        QFETCH(int, to);
        QTextCursor selection(edit.document());
        selection.setPosition(from);
        selection.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        SpellCheckDialog dialog(&edit, m_checker.get());
        // A start before 9 puts "adn" inside the selection. A start at 9 or later leaves "adn" for
        // the rest pass, after the wrap to "Wrod".
        if (from < 9) {
            QCOMPARE(dialog.currentWord(), QStringLiteral("adn"));
            button(dialog, "IgnoreBtn")->click();
        }
        // "twoo" is checked whole even when the selection ends at 11, in the middle of it.
        QCOMPARE(dialog.currentWord(), QStringLiteral("twoo"));
        button(dialog, "IgnoreBtn")->click();
        QVERIFY(dialog.isAskingForRest());
        button(dialog, "RestBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("wrd"));
        button(dialog, "IgnoreBtn")->click();
        QCOMPARE(dialog.currentWord(), QStringLiteral("Wrod"));
        button(dialog, "IgnoreBtn")->click();
        if (from >= 9) {
            QCOMPARE(dialog.currentWord(), QStringLiteral("adn"));
            button(dialog, "IgnoreBtn")->click();
        }
        QVERIFY(dialog.isFinished());
    }

    void failedSaveIsShownAndTheCheckGoesOn()
    {
        QTemporaryDir dir;
        // The checker's list folder must be created at this path, so saving the custom list fails.
        QFile blocker(dir.filePath("lists")); // a file where the list folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const std::unique_ptr<SpellChecker> checker = makeBritishSpellChecker(dir.path());
        RecordingPrompter prompter;
        QTextEdit edit;
        edit.setPlainText("zorbex and zorbex");
        SpellCheckDialog dialog(&edit, checker.get());
        button(dialog, "AddBtn")->click();
        // The failed save shows exactly one error prompt, and its text names the "lists" path.
        QCOMPARE(prompter.count(), 1);
        QCOMPARE(prompter.last().kind, Prompter::Kind::Error);
        QVERIFY(prompter.last().text.contains("lists"));
        // Because the failed Add still accepts "zorbex" in memory, the second "zorbex" gets no
        // stop.
        QVERIFY(dialog.isFinished()); // the word still counts as correct in this session
    }

    void withoutDictionaryTheReasonIsShown()
    {
        QTemporaryDir empty;
        SpellSettings settings;
        settings.dictionaryFolders = {empty.path()};
        SpellChecker none;
        // configure returns false when none of the folders holds the dictionary.
        QVERIFY(!none.configure(settings));
        QTextEdit edit;
        edit.setPlainText("teh");
        SpellCheckDialog dialog(&edit, &none);
        // With no dictionary, nothing is misspelt, so the dialog finishes at once and its status
        // label shows the checker's error text.
        QVERIFY(dialog.isFinished());
        const QString status = dialog.findChild<QLabel *>("StatusLabel")->text();
        QVERIFY2(status.contains(none.errorString()), qPrintable(status));
    }

    void cleanOrReadOnlyText()
    {
        QTextEdit clean;
        clean.setPlainText("Nothing wrong here.");
        SpellCheckDialog done(&clean, m_checker.get());
        // Text with no misspelt word finishes at construction and leaves currentWord empty.
        QVERIFY(done.isFinished());
        QVERIFY(done.currentWord().isEmpty());

        QTextEdit readOnly;
        readOnly.setPlainText("teh");
        readOnly.setReadOnly(true);
        SpellCheckDialog dialog(&readOnly, m_checker.get());
        QCOMPARE(dialog.currentWord(), QStringLiteral("teh"));
        // A read-only editor still gets its words walked, but Change is disabled, and calling
        // change() directly leaves the text as it was.
        QVERIFY(!button(dialog, "ChangeBtn")->isEnabled());
        dialog.change();
        QCOMPARE(readOnly.toPlainText(), QStringLiteral("teh"));
    }
};

QTEST_MAIN(TestSpellCheckDialog)
#include "tst_spellcheckdialog.moc"
