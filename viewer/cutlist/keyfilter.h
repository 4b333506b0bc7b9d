#pragma once

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

// Filters what is typed or pasted into a line edit: the characters that a change brings
// in are kept only when `allowed` accepts them, the rest are dropped. Text that was
// already in the field (or that code sets) is left alone, so a field whose rule changes
// (mm to m) keeps its text and stays editable.
class KeyFilter : public QValidator
{
    Q_OBJECT
public:
    using Rule = std::function<bool(QChar)>;

    // Installs itself on edit; `allowed` is asked for each character the user adds.
    KeyFilter(QLineEdit *edit, Rule allowed);

    State validate(QString &input, int &pos) const override;

    static bool isDigit(QChar ch);
    // A character that code page 1252 can hold (what a project file can store).
    static bool isAnsi(QChar ch);

private:
    Rule m_allowed;
    QString m_last;
};
