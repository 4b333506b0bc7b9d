#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTextCursor>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class SpellChecker;

// The on-demand spelling check of a text edit: walks the misspelt words one by one,
// beginning with the selected text when there is a selection (then offering to check
// the rest), and puts corrections straight into the edit's text.
class SpellCheckDialog : public QDialog
{
    Q_OBJECT
public:
    SpellCheckDialog(QTextEdit *edit, SpellChecker *checker, QWidget *parent = nullptr);

    // The misspelt word being shown, empty when none is.
    QString currentWord() const;
    // The check reached the end of the text.
    bool isFinished() const { return m_state == State::Finished; }
    // The selection is done and the dialog asks whether to check the rest.
    bool isAskingForRest() const { return m_state == State::AskRest; }
    // Words changed so far.
    int changeCount() const { return m_changes; }

public slots:
    void ignoreOnce();
    void ignoreAll();
    void addWord();
    void change();
    void changeAll();
    void checkRest();

private:
    enum class State { Checking, AskRest, Finished };
    struct Range
    {
        QTextCursor from; // where checking goes on; moves along
        QTextCursor to;   // end of the range; follows edits before it
    };

    void findNext();
    bool nextMisspelling(Range &range);
    void showWord();
    void showState(const QString &message);
    void replaceCurrent(const QString &text);
    void updateButtons();

    QPointer<QTextEdit> m_edit;
    QPointer<SpellChecker> m_checker;
    QList<Range> m_ranges;   // ranges still to check; the first is being checked
    QList<Range> m_rest;     // the text outside the selection, offered afterwards
    QTextCursor m_word;      // selects the word being shown
    QHash<QString, QString> m_changeAll;
    State m_state = State::Checking;
    int m_changes = 0;

    QLineEdit *m_notFound = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ignoreBtn = nullptr;
    QPushButton *m_ignoreAllBtn = nullptr;
    QPushButton *m_addBtn = nullptr;
    QPushButton *m_changeBtn = nullptr;
    QPushButton *m_changeAllBtn = nullptr;
    QPushButton *m_restBtn = nullptr;
    QPushButton *m_closeBtn = nullptr;
};
