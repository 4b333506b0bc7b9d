#pragma once

#include <QString>

class QWidget;

// The one way windows show message boxes. Windows call the static helpers; the current
// prompter shows the box. The real prompter is a QMessageBox; tests install a
// RecordingPrompter (tests/support), which records each box and answers from a queue.
//
// A "\r" (or "\r\n") in a text is shown as a line break; the recorded text keeps it.
class Prompter
{
public:
    enum class Kind { Information, Warning, Error, Confirmation };

    // Buttons of a box (combine with |).
    enum Button : unsigned {
        Ok = 0x01,
        Cancel = 0x02,
        Yes = 0x04,
        No = 0x08,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    using Buttons = unsigned;

    // The answer of a box, numbered as the dialogs' modal results.
    enum Result {
        None = 0, // no answer (a box without buttons)
        ResultOk = 1,
        ResultCancel = 2,
        ResultAbort = 3,
        ResultRetry = 4,
        ResultIgnore = 5,
        ResultYes = 6,
        ResultNo = 7,
    };

    struct Request
    {
        Kind kind = Kind::Information;
        QString caption; // the window title; empty gives the kind's title
        QString text;
        Buttons buttons = Ok;
        QWidget *parent = nullptr;
    };

    virtual ~Prompter();
    virtual Result show(const Request &request) = 0;

    // The prompter in use: the installed one, else the QMessageBox one.
    static Prompter &current();
    // Installs prompter (nullptr restores the QMessageBox one); returns the one before.
    static Prompter *install(Prompter *prompter);

    // An information box with OK.
    static void information(QWidget *parent, const QString &text, const QString &caption = {});
    // A warning box with OK.
    static void warning(QWidget *parent, const QString &text, const QString &caption = {});
    // An error box with OK.
    static void error(QWidget *parent, const QString &text, const QString &caption = {});
    // A box of any kind with any buttons; returns the answer.
    static Result ask(QWidget *parent, Kind kind, const QString &text, Buttons buttons,
                      const QString &caption = {});
    // A confirmation box with Yes and No (or the given buttons); true only for Yes.
    static bool confirm(QWidget *parent, const QString &text, Buttons buttons = Yes | No,
                        const QString &caption = {});

    // The title a box of kind shows when no caption is given: "Information", "Warning",
    // "Error", "Confirm".
    static QString defaultCaption(Kind kind);
    // text with "\r\n" and lone "\r" turned into "\n".
    static QString displayText(const QString &text);
    // What closing a box with buttons (Escape, the title bar's close button) answers:
    // Cancel when offered, else No, else OK, else the first button.
    static Result closeResult(Buttons buttons);
};

// The QMessageBox prompter.
class MessageBoxPrompter : public Prompter
{
public:
    Result show(const Request &request) override;
};
