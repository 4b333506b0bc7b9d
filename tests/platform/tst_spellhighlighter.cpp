/*
 * Tests SpellHighlighter, which marks misspelt words of a QTextDocument with the spell-check
 * underline and adds spelling actions to context menus. The marked helpers read the format ranges
 * off each block's layout, so they see exactly what was applied. positionOf gives a position one
 * character inside a word's first occurrence. The tests check marking at construction and while
 * typing, and switching live spelling off and on. They also check text read from RTF into a shown
 * editor, and how many blocks one keystroke rechecks. The rest cover the menu's suggestion, Add
 * and Ignore actions, moving to another document, a real right-click, and replacing a word without
 * losing its format.
 */
#include <QtTest>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "rtfreader.h"
#include "spellchecker.h"
#include "spelltestsupport.h"
#include "spellhighlighter.h"

// Live marking of misspelt words in an editor and the word menu.
class TestSpellHighlighter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced in init before every test; init fails the test when it comes back null.
    std::unique_ptr<SpellChecker> m_checker;

    // The words of the block that carry the spell-check underline.
    static QStringList marked(const QTextBlock &block)
    {
        QStringList words;
        // Only ranges with the spell-check underline count, so other format ranges on the layout
        // are left out.
        for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(r.start, r.length);
        }
        return words;
    }
    static QStringList marked(QTextDocument *doc)
    {
        QStringList words;
        // Words come out in document order, block by block, which is the order the comparisons
        // below expect.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            words += marked(b);
        return words;
    }
    static int positionOf(QTextEdit &edit, const QString &word)
    {
        // Adding 1 lands after the word's first letter, inside the word. For "teh" at offset 14 in
        // the first test, that gives 15. A word that is absent gives 0.
        return int(edit.toPlainText().indexOf(word)) + 1;
    }

private slots:
    void init()
    {
        m_checker = makeBritishSpellChecker(m_dir.path());
        if (!m_checker)
            QFAIL(MissingBritishDictionary);
    }

    void marksMisspeltWordsLive()
    {
        QTextEdit edit;
        edit.setPlainText("The colour of teh oak.\nDon't flag 12mm or 4x4, but do flag adn.");
        SpellHighlighter highlighter(edit.document(), m_checker.get());
        // "Don't", "12mm" and "4x4" stay unmarked, as in the checker's own tests.
        QCOMPARE(marked(edit.document()), (QStringList{"teh", "adn"}));

        // Typing into the editor marks the new word as it appears.
        edit.show();
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        edit.setTextCursor(cursor);
        // The new word is marked by the time keyClicks returns, alongside the older mark in the
        // same block.
        QTest::keyClicks(&edit, " Recieve");
        QCOMPARE(marked(edit.document()->lastBlock()), (QStringList{"adn", "Recieve"}));

        // Switching live spelling off removes every mark, and misspeltWordAt then returns a null
        // cursor. Switching it back on marks all three words again.
        highlighter.setLiveSpelling(false);
        QVERIFY(marked(edit.document()).isEmpty());
        QVERIFY(highlighter.misspeltWordAt(positionOf(edit, "teh")).isNull());
        highlighter.setLiveSpelling(true);
        QCOMPARE(marked(edit.document()).size(), 3);
    }

    void documentReadIntoAShownEditorIsMarked()
    {
        // As a project opens: the text read into the shown editor is marked at once,
        // table cells included, and stays marked once the editor has laid it out.
        QTextEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        SpellHighlighter highlighter(edit.document(), m_checker.get());
        // The highlighter is attached before the read, so the paragraph, the table cell "adn" and
        // the block after the table are all marked as the text arrives.
        Rtf::read("{\\rtf1 The {\\b colour} of teh oak.\\par\\trowd\\cellx1000\\cellx2000\\intbl adn\\cell"
                  " fine\\cell\\row Last wrod}",
                  *edit.document());
        QCOMPARE(marked(edit.document()), (QStringList{"teh", "adn", "wrod"}));
        // This waits until the last block has lines and then flushes posted events, so the second
        // comparison shows the marks survive layout.
        QTRY_VERIFY(edit.document()->lastBlock().layout()->lineCount() > 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(marked(edit.document()), (QStringList{"teh", "adn", "wrod"}));
    }

    void keystrokeRechecksOnlyItsBlock()
    {
        QTextEdit edit;
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("Paragraph %1 with a few words and teh odd typo.").arg(i);
        edit.setPlainText(lines.join('\n'));
        SpellHighlighter highlighter(edit.document(), m_checker.get());
        // Construction checks each of the 200 paragraphs once.
        QCOMPARE(highlighter.checkedBlocks(), 200);

        edit.show();
        QTextCursor cursor(edit.document()->findBlockByNumber(100));
        cursor.movePosition(QTextCursor::EndOfBlock);
        edit.setTextCursor(cursor);
        const qint64 before = highlighter.checkedBlocks();
        QTest::keyClicks(&edit, " wrod");
        // Typing " wrod" is five key presses, and each rechecks only block 100, so the count grows
        // by exactly 5.
        QCOMPARE(highlighter.checkedBlocks() - before, 5);
        QCOMPARE(marked(edit.document()->findBlockByNumber(100)), (QStringList{"teh", "wrod"}));
    }

    void menuOffersSuggestionsAddAndIgnore()
    {
        QTextEdit edit;
        // "quizmill" sits in both blocks, capitalised once in the second, so adding it must clear
        // marks in more than one block.
        edit.setPlainText("We recieve quizmill and zorbex, and quizmill again.\nNo quizmill here? Yes: Quizmill.");
        SpellHighlighter highlighter(edit.document(), m_checker.get());
        QCOMPARE(marked(edit.document()),
                 (QStringList{"recieve", "quizmill", "zorbex", "quizmill", "quizmill", "Quizmill"}));

        // A correct word gets no spelling actions.
        QMenu plain;
        // On a correct word, addSpellingActions returns false and adds nothing.
        QVERIFY(!highlighter.addSpellingActions(&plain, positionOf(edit, "We")));
        QVERIFY(plain.actions().isEmpty());

        QMenu menu;
        menu.addAction("Copy");
        QVERIFY(highlighter.addSpellingActions(&menu, positionOf(edit, "recieve")));
        // The spelling actions go before the existing ones, so the first action is the top
        // suggestion and "Copy" stays last.
        QCOMPARE(menu.actions().constFirst()->text(), QStringLiteral("receive"));
        QCOMPARE(menu.actions().constLast()->text(), QStringLiteral("Copy"));
        menu.actions().constFirst()->trigger();
        QVERIFY(edit.toPlainText().startsWith("We receive quizmill"));

        QMenu addMenu;
        QVERIFY(highlighter.addSpellingActions(&addMenu, positionOf(edit, "quizmill")));
        // The action is found by object name. The lower-case word added here also covers
        // "Quizmill", so all five marks for it go.
        addMenu.findChild<QAction *>("addToDictionaryAction")->trigger();
        QCOMPARE(m_checker->customWords(), QStringList{"quizmill"});
        QCOMPARE(marked(edit.document()), QStringList{"zorbex"}); // every block that held it

        QMenu ignoreMenu;
        QVERIFY(highlighter.addSpellingActions(&ignoreMenu, positionOf(edit, "zorbex")));
        // Ignoring the last marked word leaves the document with no marks.
        ignoreMenu.findChild<QAction *>("ignoreAction")->trigger();
        QCOMPARE(m_checker->ignoredWords(), QStringList{"zorbex"});
        QVERIFY(marked(edit.document()).isEmpty());
    }

    void movesToAnotherDocument()
    {
        QTextEdit edit;
        edit.setPlainText("teh first");
        // QPointer goes null if the highlighter is destroyed, so the check after setDocument shows
        // it outlives the first document once attached to the second.
        QPointer<SpellHighlighter> highlighter = new SpellHighlighter(edit.document(), m_checker.get());
        auto *second = new QTextDocument(&edit);
        second->setPlainText("the sceond");
        highlighter->attach(second);
        // attach removes the marks from the document it leaves.
        QVERIFY(marked(edit.document()).isEmpty());
        edit.setDocument(second); // deletes the first document
        QVERIFY(highlighter);
        QCOMPARE(marked(second), QStringList{"sceond"});
        edit.show();
        QTest::keyClicks(&edit, "adn ");
        // The typed "adn" is marked in the second document, so live checking follows the attached
        // document.
        QCOMPARE(marked(second), (QStringList{"adn", "sceond"}));
    }

    void rightClickShowsTheSpellingMenu()
    {
        QTextEdit edit;
        edit.setPlainText("Good words, teh bad one.");
        SpellHighlighter highlighter(edit.document(), m_checker.get());
        // This hooks the editor so that a right-click on its viewport shows the menu with spelling
        // actions.
        highlighter.installContextMenu(&edit);
        edit.resize(400, 200);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        // The lambda sends a mouse context-menu event at the centre of the cursor rectangle for
        // the position. It then returns the first visible top-level QMenu, or null if none is
        // open.
        auto openMenuAt = [&edit](int position) -> QMenu * {
            QTextCursor at(edit.document());
            at.setPosition(position);
            const QPoint pos = edit.cursorRect(at).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, edit.viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(edit.viewport(), &event);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                    return menu;
            }
            return nullptr;
        };
        QMenu *menu = openMenuAt(positionOf(edit, "teh"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("the"));
        QVERIFY(menu->findChild<QAction *>("ignoreAction"));
        // The menu is closed and events are processed, so the next search does not find this menu
        // still visible.
        menu->close();
        QCoreApplication::processEvents();

        // On a correct word the standard menu comes without spelling actions.
        menu = openMenuAt(positionOf(edit, "Good"));
        QVERIFY(menu);
        QVERIFY(!menu->findChild<QAction *>("ignoreAction"));
        // A correct word still gets the standard menu, only without the Ignore action.
        QVERIFY(!menu->actions().isEmpty());
        menu->close();
    }

    void replacingKeepsTheWordsFormat()
    {
        QTextEdit edit;
        edit.setHtml("<p>plain <b>teh</b> plain</p>");
        // In "plain teh plain", "teh" spans 6–8, so position 8 falls inside it. The temporary
        // highlighter only locates the word, and the returned cursor stays tied to the document.
        QTextCursor word = SpellHighlighter(edit.document(), m_checker.get()).misspeltWordAt(8);
        QCOMPARE(word.selectedText(), QStringLiteral("teh"));
        SpellHighlighter::replaceText(word, "the");
        QCOMPARE(edit.toPlainText(), QStringLiteral("plain the plain"));
        QTextCursor inside(edit.document());
        inside.setPosition(8);
        // A cursor's charFormat is that of the character before it. Position 8 reads the bold 'h'
        // of "the", and position 11 reads the plain 'p' after the space.
        QCOMPARE(inside.charFormat().fontWeight(), int(QFont::Bold));
        inside.setPosition(11);
        QCOMPARE(inside.charFormat().fontWeight(), int(QFont::Normal));
        // A single undo restores "teh", so the replacement is one undo step.
        edit.undo();
        QCOMPARE(edit.toPlainText(), QStringLiteral("plain teh plain"));
    }
};

QTEST_MAIN(TestSpellHighlighter)
#include "tst_spellhighlighter.moc"
