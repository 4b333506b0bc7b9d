/*
 * Marks misspelt words in a QTextDocument block by block, asking the SpellChecker about each word
 * that SpellChecker::words() finds, and offers spelling actions in an edit's context menu.
 * highlightBlock() is the base class's per-block hook on edits, while recheck() writes the marks
 * straight into the block layouts and marks the document dirty once; it runs when the checker
 * accepts a word, changes dictionary or when live spelling is switched. m_quiet turns
 * highlightBlock() into a no-op during attach(). installContextMenu() filters the viewport's
 * events; eventFilter() builds the standard menu, addSpellingActions() adds to it, and a chosen
 * suggestion goes through replaceText().
 */
#include "spellhighlighter.h"

#include "prompter.h"
#include "spellchecker.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

SpellHighlighter::SpellHighlighter(QTextDocument *document, SpellChecker *checker)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
    if (checker) {
        // An accepted word re-checks only the blocks that hold it; a changed dictionary re-checks
        // every block.
        connect(checker, &SpellChecker::wordAccepted, this, [this](const QString &word) { recheck(word); });
        connect(checker, &SpellChecker::dictionaryChanged, this, [this] { recheck(); });
    }
    attach(document);
}

void SpellHighlighter::attach(QTextDocument *document)
{
    // The document owns the highlighter; a null document leaves the parent as it was.
    if (document)
        setParent(document);
    // The base class would check the whole document again from the event loop, laying
    // it out once per marked block; an empty pass now settles that, then one fast pass.
    m_quiet = true;
    if (document != this->document())
        setDocument(document);
    // With m_quiet set, this pass calls highlightBlock() on each block without checking any word,
    // so it costs no spell checks; recheck() then sets the real marks.
    rehighlight();
    m_quiet = false;
    recheck();
}

void SpellHighlighter::setLiveSpelling(bool on)
{
    // An unchanged setting returns early, avoiding a whole-document re-check.
    if (on == m_live)
        return;
    m_live = on;
    recheck();
}

QTextCharFormat SpellHighlighter::misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

QList<QTextLayout::FormatRange> SpellHighlighter::misspeltRanges(const QString &text) const
{
    QList<QTextLayout::FormatRange> ranges;
    // Without a dictionary nothing is marked, matching isCorrect(), and the text is not even split
    // into words.
    if (!m_live || !m_checker || !m_checker->hasDictionary())
        return ranges;
    const QTextCharFormat format = misspeltFormat();
    const QList<SpellWord> words = SpellChecker::words(text);
    for (const SpellWord &word : words) {
        if (!m_checker->isCorrect(word))
            ranges.append(QTextLayout::FormatRange{word.start, word.length, format});
    }
    return ranges;
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (m_quiet)
        return;
    // Counts the base class's passes too, not only recheck()'s.
    ++m_checkedBlocks;
    const QList<QTextLayout::FormatRange> ranges = misspeltRanges(text);
    for (const QTextLayout::FormatRange &range : ranges)
        setFormat(range.start, range.length, range.format);
}

void SpellHighlighter::recheck(const QString &word)
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    int dirtyFrom = -1;
    int dirtyTo = -1;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        // Blocks holding input-method text still being composed keep their formats.
        if (!layout || !layout->preeditAreaText().isEmpty())
            continue;
        if (!word.isEmpty()) {
            QString text = block.text();
            // Curly apostrophes count as straight ones, so the accepted word "don't" still finds a
            // block typed as "don’t"; the substring match may re-check extra blocks, which only
            // costs time.
            text.replace(QChar(0x2019), QLatin1Char('\''));
            if (!text.contains(word, Qt::CaseInsensitive))
                continue;
        }
        ++m_checkedBlocks;
        const QList<QTextLayout::FormatRange> ranges = misspeltRanges(block.text());
        // Unchanged marks neither touch the layout nor widen the dirty range.
        if (ranges == layout->formats())
            continue;
        layout->setFormats(ranges);
        // The dirty range runs from the first changed block to the end of the last: changes in
        // blocks at 0 (length 10) and 50 (length 20) dirty 70 characters from 0.
        if (dirtyFrom < 0)
            dirtyFrom = block.position();
        dirtyTo = block.position() + block.length();
    }
    if (dirtyFrom >= 0)
        doc->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

QTextCursor SpellHighlighter::misspeltWordAt(int position) const
{
    QTextDocument *doc = document();
    if (!m_live || !m_checker || !doc)
        return {};
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        return {};
    const int offset = position - block.position();
    const QList<SpellWord> words = SpellChecker::words(block.text());
    for (const SpellWord &word : words) {
        // The end is inclusive so a cursor just after the word still finds it: start 4, length 5
        // matches offsets 4 to 9.
        if (offset < word.start || offset > word.start + word.length)
            continue;
        // The first word holding the offset decides; a correct word gives a null cursor.
        if (m_checker->isCorrect(word))
            return {};
        QTextCursor cursor(doc);
        cursor.setPosition(block.position() + word.start);
        cursor.setPosition(block.position() + word.start + word.length, QTextCursor::KeepAnchor);
        return cursor;
    }
    return {};
}

bool SpellHighlighter::addSpellingActions(QMenu *menu, int position)
{
    const QTextCursor word = misspeltWordAt(position);
    if (word.isNull() || !menu)
        return false;
    const QString text = word.selectedText();
    // Spelling actions go in front of the first existing action; with an empty menu they are
    // appended.
    QAction *before = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    QList<QAction *> actions;

    const QStringList suggestions = m_checker->suggestions(text);
    for (const QString &suggestion : suggestions) {
        auto *action = new QAction(suggestion, menu);
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
        connect(action, &QAction::triggered, this, [this, word, suggestion] { replaceText(word, suggestion); });
        actions << action;
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(tr("(no suggestions)"), menu);
        none->setEnabled(false);
        actions << none;
    }
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    actions << separator;

    // Guarded pointers: the actions run after the menu was built, and a checker deleted by then is
    // not used.
    QPointer<SpellChecker> checker = m_checker;
    QPointer<QTextEdit> edit = m_edit;
    auto *add = new QAction(QStringLiteral("Add to dictionary"), menu);
    add->setObjectName(QStringLiteral("addToDictionaryAction"));
    connect(add, &QAction::triggered, this, [checker, edit, text] {
        if (checker && !checker->addToDictionary(text))
            Prompter::error(edit, checker->errorString());
    });
    auto *ignore = new QAction(QStringLiteral("Ignore"), menu);
    ignore->setObjectName(QStringLiteral("ignoreAction"));
    connect(ignore, &QAction::triggered, this, [checker, edit, text] {
        if (checker && !checker->ignoreWord(text))
            Prompter::error(edit, checker->errorString());
    });
    actions << add << ignore;
    // A closing separator only when the standard actions follow.
    if (before) {
        auto *end = new QAction(menu);
        end->setSeparator(true);
        actions << end;
    }
    menu->insertActions(before, actions);
    return true;
}

void SpellHighlighter::installContextMenu(QTextEdit *edit)
{
    // Only one edit at a time gets the menu; a null edit just removes the filter.
    if (m_edit)
        m_edit->viewport()->removeEventFilter(this);
    m_edit = edit;
    if (edit)
        edit->viewport()->installEventFilter(this);
}

bool SpellHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || !m_edit || watched != m_edit->viewport())
        return QSyntaxHighlighter::eventFilter(watched, event);
    auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    // A mouse click uses the position under the pointer, the menu key the text cursor's.
    QTextCursor at = menuEvent->reason() == QContextMenuEvent::Mouse
                         ? m_edit->cursorForPosition(menuEvent->pos())
                         : m_edit->textCursor();
    QMenu *menu = m_edit->createStandardContextMenu(m_edit->viewport()->mapToGlobal(menuEvent->pos()));
    // Returning false leaves the event to the edit itself.
    if (!menu)
        return false;
    // A read-only edit gets the standard menu without spelling actions.
    if (!m_edit->isReadOnly())
        addSpellingActions(menu, at.position());
    // Deleting the menu on close also deletes the actions parented to it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(menuEvent->globalPos());
    return true;
}

void SpellHighlighter::replaceText(const QTextCursor &range, const QString &text)
{
    if (range.isNull() || !range.hasSelection())
        return;
    QTextCursor cursor(range);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextCursor first(cursor.document());
    // A position's char format is that of the character before it, so start + 1 gives the first
    // selected character's: replacing "teh" at 10 to 13 takes the format at 11, the "t"'s.
    first.setPosition(start + 1);
    const QTextCharFormat format = first.charFormat();
    // The edit block makes the replacement one undo step.
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
    cursor.endEditBlock();
}
