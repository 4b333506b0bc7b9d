#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

class QMenu;
class QTextEdit;
class SpellChecker;

// Live marking of misspelt words in a document. Each block is checked on its own, so
// an edit re-checks only the blocks it touched. A context menu on a marked word offers
// suggestions, "Add to dictionary" and "Ignore".
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // Checks document at once; the highlighter is a child of the document.
    SpellHighlighter(QTextDocument *document, SpellChecker *checker);

    // Moves the highlighter to another document (use this, not setDocument()): the old
    // document loses its marks, the new one is checked at once, and the highlighter
    // becomes a child of the new document. Call it before the old document is deleted
    // (QTextEdit::setDocument deletes a document that the edit owns).
    void attach(QTextDocument *document);

    // Switching live spelling re-checks the whole document at once.
    void setLiveSpelling(bool on);
    bool liveSpelling() const { return m_live; }

    // The format laid over a misspelt word (red spell-check underline).
    static QTextCharFormat misspeltFormat();

    // A cursor selecting the misspelt word at position, or a null cursor.
    QTextCursor misspeltWordAt(int position) const;

    // Puts the spelling actions for the misspelt word at position at the top of menu
    // (before its first action); returns false and leaves the menu alone when the word
    // there is not misspelt or live spelling is off.
    bool addSpellingActions(QMenu *menu, int position);

    // Shows edit's standard context menu with the spelling actions on a right click.
    void installContextMenu(QTextEdit *edit);

    // Replaces the text that range selects, keeping the character format of its first
    // character, as one undo step.
    static void replaceText(const QTextCursor &range, const QString &text);

    // How many times a block was checked since the highlighter was made (for measuring).
    qint64 checkedBlocks() const { return m_checkedBlocks; }

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QTextLayout::FormatRange> misspeltRanges(const QString &text) const;
    // Re-checks the blocks that hold word (every block when word is empty) and lays the
    // document out once, rather than once for each block as rehighlight() does.
    void recheck(const QString &word = QString());

    QPointer<SpellChecker> m_checker;
    QPointer<QTextEdit> m_edit;
    bool m_live = true;
    bool m_quiet = false;
    qint64 m_checkedBlocks = 0;
};
