/*
 * Corrects common typing errors as the user types in a QTextEdit. AutoCorrectList maps lower-cased
 * typos to corrections and returns each correction in the case the word was typed. common() builds
 * the shared list from the built-in table once. LiveCorrection watches its edit's key presses:
 * when a key ends a word, it takes the word ending at the cursor from SpellChecker::words() and
 * asks the list for a correction. It skips the checker's user words, replaces the word and emits
 * corrected(). It starts disabled, so nothing is corrected until setEnabled(true).
 */
#include "autocorrect.h"

#include "spellchecker.h"
#include "spellhighlighter.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Common typing errors: swapped, doubled or dropped letters and missing apostrophes.
// Every typo here is misspelt in a British English dictionary, so no real word is ever
// replaced.
constexpr const char *kCommonTypos[][2] = {
    {"teh", "the"}, {"hte", "the"}, {"adn", "and"}, {"nad", "and"},
    {"taht", "that"}, {"thta", "that"}, {"tihs", "this"}, {"thsi", "this"},
    {"wiht", "with"}, {"wtih", "with"}, {"fo", "of"},
    {"whcih", "which"}, {"wich", "which"}, {"waht", "what"}, {"wnat", "want"},
    {"yuo", "you"}, {"jsut", "just"}, {"knwo", "know"}, {"konw", "know"},
    {"woudl", "would"}, {"shoudl", "should"}, {"coudl", "could"}, {"becuase", "because"},
    {"beacuse", "because"}, {"thier", "their"}, {"recieve", "receive"},
    {"recieved", "received"}, {"beleive", "believe"}, {"acheive", "achieve"},
    {"seperate", "separate"}, {"seperately", "separately"}, {"definately", "definitely"},
    {"occured", "occurred"}, {"occurence", "occurrence"}, {"untill", "until"},
    {"wierd", "weird"}, {"freind", "friend"}, {"tommorow", "tomorrow"},
    {"tommorrow", "tomorrow"}, {"accomodate", "accommodate"}, {"existance", "existence"},
    {"goverment", "government"}, {"enviroment", "environment"}, {"neccessary", "necessary"},
    {"necesary", "necessary"}, {"occassion", "occasion"}, {"recomend", "recommend"},
    {"remeber", "remember"}, {"succesful", "successful"}, {"truely", "truly"},
    {"alot", "a lot"}, {"aswell", "as well"}, {"dont", "don't"}, {"doesnt", "doesn't"},
    {"didnt", "didn't"}, {"isnt", "isn't"}, {"wasnt", "wasn't"}, {"arent", "aren't"},
    {"couldnt", "couldn't"}, {"shouldnt", "shouldn't"}, {"wouldnt", "wouldn't"},
    {"havent", "haven't"}, {"hasnt", "hasn't"}, {"thats", "that's"},
    {"materail", "material"}, {"matreial", "material"}, {"lenght", "length"},
    {"widht", "width"}, {"heigth", "height"}, {"strenght", "strength"},
    {"stregnth", "strength"}, {"thicknes", "thickness"}, {"availabe", "available"},
    {"avaliable", "available"}, {"measurment", "measurement"}, {"suface", "surface"},
    {"finsh", "finish"}, {"peice", "piece"}, {"wieght", "weight"},
};

// Only single-character key text can end a word. Letters, digits, marks and both apostrophes keep
// the word open; they are tested first because an apostrophe also counts as punctuation. Keys with
// empty text, such as arrows, never end a word.
bool endsWord(const QString &typed)
{
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\'') || c == QChar(0x2019))
        return false;
    return c.isSpace() || c.isPunct() || c.isSymbol() || c == QLatin1Char('\r');
}

// True only when there is at least one letter and every letter is upper case; other characters are
// ignored, so "123" gives false and "TEH1" gives true.
bool isAllUpper(const QString &word)
{
    bool letters = false;
    for (const QChar c : word) {
        if (c.isLetter()) {
            letters = true;
            if (!c.isUpper())
                return false;
        }
    }
    return letters;
}

} // namespace

const AutoCorrectList &AutoCorrectList::common()
{
    // Built on the first call and shared afterwards.
    static const AutoCorrectList list = [] {
        AutoCorrectList l;
        for (const auto &entry : kCommonTypos) {
            l.addCorrection(QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
        }
        return l;
    }();
    return list;
}

void AutoCorrectList::addCorrection(const QString &typo, const QString &correction)
{
    // Empty typos or corrections are dropped; a typo whose lower-case form is already present
    // replaces that entry.
    if (!typo.isEmpty() && !correction.isEmpty())
        m_entries.insert(typo.toLower(), correction);
}

QString AutoCorrectList::correctionFor(const QString &word) const
{
    if (word.isEmpty())
        return {};
    QString typed = word;
    // Typographic apostrophes are matched as straight ones.
    typed.replace(QChar(0x2019), QLatin1Char('\''));
    const QString key = typed.toLower();
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return {};
    const QString &correction = found.value();
    // Case is carried over three ways: "teh" gives "the", "TEH" gives "THE", and "Teh" (first
    // letter upper, rest as in the key) gives "The". "tEh" and "TEh" match none of these and give
    // an empty string. A lone capital letter does not count as all upper.
    if (typed == key)
        return correction;
    if (typed.size() > 1 && isAllUpper(typed))
        return correction.toUpper();
    if (typed.at(0).isUpper() && typed.mid(1) == key.mid(1))
        return correction.at(0).toUpper() + correction.mid(1);
    return {};
}

LiveCorrection::LiveCorrection(QTextEdit *edit, SpellChecker *checker, const AutoCorrectList &list)
    : QObject(edit)
    , m_edit(edit)
    , m_checker(checker)
    , m_list(list)
{
    if (edit)
        edit->installEventFilter(this);
}

bool LiveCorrection::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the edit inserts it, so the word before the cursor is the one
    // this key ends, and the ending character lands after the replacement.
    if (m_enabled && m_edit && watched == m_edit && event->type() == QEvent::KeyPress
        && !m_edit->isReadOnly()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || endsWord(key->text()))
            correctWordBeforeCursor();
    }
    // The base filter returns false, so the key press still reaches the edit.
    return QObject::eventFilter(watched, event);
}

void LiveCorrection::correctWordBeforeCursor()
{
    QTextCursor cursor = m_edit->textCursor();
    // With a selection, the key would replace the selected text rather than end a word.
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    const int offset = cursor.position() - block.position();
    const QList<SpellWord> words = SpellChecker::words(block.text().left(offset));
    // The last word must end exactly at the cursor. In the block "say teh" with the cursor at 7,
    // the last word starts at 4 with length 3, so it qualifies; with the cursor after a following
    // space it does not.
    if (words.isEmpty() || words.constLast().start + words.constLast().length != offset)
        return;
    const SpellWord &word = words.constLast();
    const QString correction = m_list.correctionFor(word.text);
    // m_checker is a QPointer, so a deleted checker reads as null and user words are then not
    // consulted.
    if (correction.isEmpty() || (m_checker && m_checker->isUserWord(word.text)))
        return;
    QTextCursor range(m_edit->document());
    range.setPosition(block.position() + word.start);
    range.setPosition(block.position() + offset, QTextCursor::KeepAnchor);
    SpellHighlighter::replaceText(range, correction);
    emit corrected(word.text, correction);
}
