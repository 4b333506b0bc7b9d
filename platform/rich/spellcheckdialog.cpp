/*
 * Walks the misspelt words of a text edit one at a time and lets the user ignore, accept or
 * replace each. The constructor turns the selection, or the whole document, into ranges of
 * QTextCursor pairs held in m_ranges. When there is a selection, the text outside it is kept in
 * m_rest. findNext() searches the first range, then either shows the next misspelling or moves on
 * to the next range or state. Each button slot moves that range's start past the current word
 * before calling findNext() again. The state decides what the buttons allow: Checking while a word
 * is shown, AskRest once the selection is done with text left over, Finished at the end.
 */
#include "spellcheckdialog.h"

#include "prompter.h"
#include "shownlabel.h"
#include "spellchecker.h"
#include "spellhighlighter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Off, so that focusing another button does not take the default from Change, which Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SpellCheckDialog::SpellCheckDialog(QTextEdit *edit, SpellChecker *checker, QWidget *parent)
    : QDialog(parent)
    , m_edit(edit)
    , m_checker(checker)
{
    setWindowTitle(tr("Spell check"));
    setObjectName(QStringLiteral("SpellCheckDialog"));
    // A check asked for now needs the dictionary now.
    if (m_checker)
        m_checker->waitForDictionary();

    m_notFound = new QLineEdit(this);
    m_notFound->setObjectName(QStringLiteral("NotFoundEdit"));
    m_notFound->setReadOnly(true);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("ChangeToEdit"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("SuggestionList"));
    m_status = ShownText::label(this, QStringLiteral("StatusLabel"));
    m_status->setWordWrap(true);

    m_ignoreBtn = makeButton(tr("Ignore"), QStringLiteral("IgnoreBtn"), this);
    m_ignoreAllBtn = makeButton(tr("Ignore all"), QStringLiteral("IgnoreAllBtn"), this);
    m_addBtn = makeButton(tr("Add"), QStringLiteral("AddBtn"), this);
    m_changeBtn = makeButton(tr("Change"), QStringLiteral("ChangeBtn"), this);
    m_changeAllBtn = makeButton(tr("Change all"), QStringLiteral("ChangeAllBtn"), this);
    m_restBtn = makeButton(tr("Check the rest"), QStringLiteral("RestBtn"), this);
    m_closeBtn = makeButton(tr("Cancel"), QStringLiteral("CloseBtn"), this);
    m_changeBtn->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0);
    grid->addWidget(m_notFound, 1, 0);
    grid->addWidget(new QLabel(tr("Change to:"), this), 2, 0);
    grid->addWidget(m_changeTo, 3, 0);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 4, 0);
    // The suggestion list spans rows 5 to 7 and the button column rows 1 to 7, which leaves row 8
    // for the status line across both columns.
    grid->addWidget(m_suggestions, 5, 0, 3, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_ignoreBtn, m_ignoreAllBtn, m_addBtn, m_changeBtn, m_changeAllBtn,
                           m_restBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_closeBtn);
    grid->addLayout(buttons, 1, 1, 7, 1);
    grid->addWidget(m_status, 8, 0, 1, 2);
    setLayout(grid);

    connect(m_ignoreBtn, &QPushButton::clicked, this, &SpellCheckDialog::ignoreOnce);
    connect(m_ignoreAllBtn, &QPushButton::clicked, this, &SpellCheckDialog::ignoreAll);
    connect(m_addBtn, &QPushButton::clicked, this, &SpellCheckDialog::addWord);
    connect(m_changeBtn, &QPushButton::clicked, this, &SpellCheckDialog::change);
    connect(m_changeAllBtn, &QPushButton::clicked, this, &SpellCheckDialog::changeAll);
    connect(m_restBtn, &QPushButton::clicked, this, &SpellCheckDialog::checkRest);
    connect(m_closeBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Typing in the replacement field enables or disables Change as the field becomes blank or
    // not.
    connect(m_changeTo, &QLineEdit::textChanged, this, &SpellCheckDialog::updateButtons);
    // Picking a suggestion copies it into the replacement field.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::change);

    // Without an edit, m_ranges stays empty and findNext() finishes at once.
    if (edit) {
        QTextDocument *doc = edit->document();
        // Ranges are cursors on the document rather than plain numbers, so their ends move with
        // every replacement made before them.
        auto rangeOf = [doc](int from, int to) {
            Range r{QTextCursor(doc), QTextCursor(doc)};
            r.from.setPosition(from);
            r.to.setPosition(to);
            return r;
        };
        const QTextCursor selection = edit->textCursor();
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        const int docEnd = end.position();
        if (selection.hasSelection()) {
            // The selection widened to whole words: a word it cuts is checked with it.
            auto wordAround = [doc](int position, bool toStart) {
                const QTextBlock block = doc->findBlock(position);
                const int offset = position - block.position();
                for (const SpellWord &w : SpellChecker::words(block.text())) {
                    // Only a position strictly inside a word moves; one at a word's edge stays. In
                    // a block "hello world", a selection from offset 2 to 8 becomes 0 to 11, while
                    // one from 6 to 11 is left as it is.
                    if (offset > w.start && offset < w.start + w.length)
                        return block.position() + (toStart ? w.start : w.start + w.length);
                }
                return position;
            };
            const int from = wordAround(selection.selectionStart(), true);
            const int to = wordAround(selection.selectionEnd(), false);
            m_ranges << rangeOf(from, to);
            // The rest is the text after the selection, then the text before it, so the check
            // wraps round to the start.
            m_rest << rangeOf(to, docEnd) << rangeOf(0, from);
        } else {
            m_ranges << rangeOf(0, docEnd);
        }
    }
    // Puts the first misspelling, or the finished or ask-rest state, in place before the dialog is
    // seen.
    findNext();
}

QString SpellCheckDialog::currentWord() const
{
    // The state check matters: after a silent Change all replacement, m_word can still select the
    // replaced word once the check has moved on to AskRest or Finished.
    return m_state == State::Checking && !m_word.isNull() ? m_word.selectedText() : QString();
}

void SpellCheckDialog::findNext()
{
    m_word = QTextCursor();
    // Both are QPointers, so the loop stops when the edit or the checker has been deleted.
    while (m_edit && m_checker) {
        if (m_ranges.isEmpty())
            break;
        if (nextMisspelling(m_ranges.first())) {
            const QString word = m_word.selectedText();
            // A word marked with Change all is replaced without being shown. replaceCurrent()
            // moves the range past the replacement, so the loop makes progress even when the
            // replacement is itself misspelt.
            const auto change = m_changeAll.constFind(word);
            if (change != m_changeAll.constEnd()) {
                replaceCurrent(change.value());
                continue;
            }
            m_state = State::Checking;
            showWord();
            return;
        }
        m_ranges.removeFirst();
        // Reached only after the selection's single range is done, and only while m_rest has not
        // yet been taken by checkRest().
        if (m_ranges.isEmpty() && !m_rest.isEmpty()) {
            m_state = State::AskRest;
            showState(tr("The selection has been checked. Check the rest of the text?"));
            return;
        }
    }
    m_state = State::Finished;
    // Without a dictionary nothing was checked: the reason is shown instead.
    if (m_checker && !m_checker->hasDictionary() && !m_checker->errorString().isEmpty())
        showState(tr("The text was not checked. %1").arg(m_checker->errorString()));
    else
        showState(tr("The spelling check is complete."));
}

bool SpellCheckDialog::nextMisspelling(Range &range)
{
    // Words are found block by block from the block holding range.from. Words that begin before it
    // are skipped, so a word already shown or passed is not found again.
    QTextDocument *doc = m_edit->document();
    const int from = range.from.position();
    const int to = range.to.position();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QList<SpellWord> words = SpellChecker::words(block.text());
        for (const SpellWord &w : words) {
            const int start = block.position() + w.start;
            const int end = start + w.length;
            if (start < from)
                continue;
            // Words come in order, so the first word running past the range end means nothing
            // further lies inside the range; a word cut by the end is not checked here.
            if (end > to)
                return false;
            if (!m_checker->isCorrect(w)) {
                m_word = QTextCursor(doc);
                m_word.setPosition(start);
                m_word.setPosition(end, QTextCursor::KeepAnchor);
                // Left at the word's start; each slot moves it past the word, or past its
                // replacement, once the user has decided.
                range.from.setPosition(start);
                return true;
            }
        }
    }
    return false;
}

void SpellCheckDialog::showWord()
{
    const QString word = m_word.selectedText();
    m_notFound->setText(word);
    const QStringList suggestions = m_checker->suggestions(word);
    // Signals are blocked so that clearing the list does not overwrite the replacement field. The
    // setCurrentRow(0) and setText() calls below then fill that field with the first suggestion,
    // or with the word itself when there is none.
    m_suggestions->blockSignals(true);
    m_suggestions->clear();
    m_suggestions->addItems(suggestions);
    m_suggestions->blockSignals(false);
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
    m_changeTo->setText(suggestions.isEmpty() ? word : suggestions.constFirst());
    m_status->clear();
    // Selecting the word in the edit shows the user where it is.
    m_edit->setTextCursor(m_word);
    m_edit->ensureCursorVisible();
    updateButtons();
}

void SpellCheckDialog::showState(const QString &message)
{
    m_notFound->clear();
    m_changeTo->clear();
    m_suggestions->clear();
    m_status->setText(message);
    // The close button reads Close once finished and Cancel before, including while asking about
    // the rest.
    m_closeBtn->setText(m_state == State::Finished ? tr("Close") : tr("Cancel"));
    updateButtons();
}

void SpellCheckDialog::updateButtons()
{
    const bool checking = m_state == State::Checking && !m_word.isNull();
    // Change needs a writable edit and a replacement that is not blank. change() and changeAll()
    // check these conditions again, since they are also reached by double click and as public
    // slots.
    const bool canChange = checking && !m_edit->isReadOnly() && !m_changeTo->text().trimmed().isEmpty();
    m_ignoreBtn->setEnabled(checking);
    m_ignoreAllBtn->setEnabled(checking);
    m_addBtn->setEnabled(checking);
    m_changeBtn->setEnabled(canChange);
    m_changeAllBtn->setEnabled(canChange);
    m_restBtn->setVisible(m_state == State::AskRest);
    m_changeTo->setEnabled(checking);
}

void SpellCheckDialog::replaceCurrent(const QString &text)
{
    SpellHighlighter::replaceText(m_word, text);
    // Counts every replacement, including the silent ones made for Change all.
    ++m_changes;
    // m_word now ends after the replacement: go on from there.
    m_ranges.first().from.setPosition(m_word.selectionEnd());
}

void SpellCheckDialog::ignoreOnce()
{
    // Does nothing unless a word is shown in the Checking state.
    if (currentWord().isEmpty())
        return;
    m_ranges.first().from.setPosition(m_word.selectionEnd());
    findNext();
}

void SpellCheckDialog::ignoreAll()
{
    if (currentWord().isEmpty())
        return;
    // A failure to save the list is reported, but the word is still skipped. SpellChecker keeps
    // the word accepted in memory, so its later occurrences pass as well.
    if (!m_checker->ignoreWord(currentWord()))
        Prompter::error(this, m_checker->errorString());
    ignoreOnce();
}

void SpellCheckDialog::addWord()
{
    if (currentWord().isEmpty())
        return;
    // Like ignoreAll(), but the word goes into the custom dictionary list.
    if (!m_checker->addToDictionary(currentWord()))
        Prompter::error(this, m_checker->errorString());
    ignoreOnce();
}

void SpellCheckDialog::change()
{
    const QString word = currentWord();
    const QString replacement = m_changeTo->text().trimmed();
    if (word.isEmpty() || replacement.isEmpty() || m_edit->isReadOnly())
        return;
    // Keeping the word unchanged only skips it and leaves m_changes as it was.
    if (replacement == word)
        m_ranges.first().from.setPosition(m_word.selectionEnd());
    else
        replaceCurrent(replacement);
    findNext();
}

void SpellCheckDialog::changeAll()
{
    const QString word = currentWord();
    const QString replacement = m_changeTo->text().trimmed();
    if (word.isEmpty() || replacement.isEmpty() || m_edit->isReadOnly())
        return;
    // The mapping is keyed by the exact text, case included, so "Teh" and "teh" are recorded
    // separately. A replacement equal to the word is not recorded.
    if (replacement != word)
        m_changeAll.insert(word, replacement);
    change();
}

void SpellCheckDialog::checkRest()
{
    // The button is visible only in AskRest, but this slot is public, so the state is checked here
    // too.
    if (m_state != State::AskRest)
        return;
    // Emptying m_rest means the question is not asked a second time.
    m_ranges = m_rest;
    m_rest.clear();
    m_state = State::Checking;
    findNext();
}
