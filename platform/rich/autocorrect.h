#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextEdit;
class SpellChecker;

// A replacement list of common typing errors ("teh" -> "the").
class AutoCorrectList
{
public:
    AutoCorrectList() = default;
    // The built-in list of common typing errors.
    static const AutoCorrectList &common();

    // Adds or replaces an entry; the typo is matched without regard to case.
    void addCorrection(const QString &typo, const QString &correction);
    int size() const { return int(m_entries.size()); }
    const QHash<QString, QString> &entries() const { return m_entries; }

    // The correction for word in the word's case ("Teh" -> "The", "TEH" -> "THE"), or an
    // empty string when the list has no entry for it or its case is mixed ("tEh").
    QString correctionFor(const QString &word) const;

private:
    QHash<QString, QString> m_entries; // lower-case typo -> correction
};

// Live correction on a text edit: when a typed character ends a word, a word on the
// list is replaced by its correction (unless the user added or ignored that word).
class LiveCorrection : public QObject
{
    Q_OBJECT
public:
    explicit LiveCorrection(QTextEdit *edit, SpellChecker *checker = nullptr,
                            const AutoCorrectList &list = AutoCorrectList::common());

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

signals:
    void corrected(const QString &from, const QString &to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void correctWordBeforeCursor();

    QPointer<QTextEdit> m_edit;
    QPointer<SpellChecker> m_checker;
    AutoCorrectList m_list;
    bool m_enabled = false;
};
