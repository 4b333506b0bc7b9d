/*
 * A validator that filters only the characters that a change adds. The constructor installs it on
 * the edit and copies every textChanged into m_last, so that validate can compare the proposed
 * text with the text before the change.
 */
#include "keyfilter.h"

#include "codepage.h"

#include <QLineEdit>

KeyFilter::KeyFilter(QLineEdit *edit, Rule allowed)
    : QValidator(edit), m_allowed(std::move(allowed)), m_last(edit->text())
{
    edit->setValidator(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
}

QValidator::State KeyFilter::validate(QString &input, int &pos) const
{
    // The span that differs from the text before the change is what was typed or pasted.
    const qsizetype oldSize = m_last.size();
    const qsizetype newSize = input.size();
    // A common prefix and suffix bound the changed span. Turning ab into aXYb gives a prefix of 1
    // and a suffix of 1, so only XY is checked. The suffix is capped so it never overlaps the
    // prefix.
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_last[prefix] == input[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix
           && m_last[oldSize - 1 - suffix] == input[newSize - 1 - suffix])
        ++suffix;
    QString kept;
    const qsizetype end = newSize - suffix;
    for (qsizetype i = prefix; i < end; ++i) {
        if (m_allowed(input[i]))
            kept += input[i];
        else if (i < pos)
            --pos;
    }
    if (kept.size() != end - prefix)
        input = input.left(prefix) + kept + input.mid(end);
    // Rejected characters are already removed, so whatever is left is always accepted.
    return Acceptable;
}

bool KeyFilter::isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool KeyFilter::isAnsi(QChar ch)
{
    return Cp1252::fromUnicode(ch.unicode()) >= 0;
}
