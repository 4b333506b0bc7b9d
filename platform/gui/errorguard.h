#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

class QWidget;

// No exception crosses the event loop. A command that can fail runs its body through
// guarded(); an error that reaches it is shown in an error box (through the Prompter)
// with its message, and guarded() returns false. GuardedApplication catches whatever is
// left at the event loop and shows it the same way: the programs' default error box.
namespace ErrorGuard {

// The message of the exception being handled: Exception::message(), what() of other
// standard exceptions, "Out of memory" for bad_alloc, "Unknown error" otherwise.
QString currentMessage();

// Shows the exception being handled in an error box with parent (may be null).
void showCurrent(QWidget *parent);

} // namespace ErrorGuard

// Runs body; on an error shows its message in an error box and returns false.
template<typename Body>
bool guarded(QWidget *parent, Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        try {
            ErrorGuard::showCurrent(parent);
        } catch (...) {
        }
        return false;
    }
}

// Set up before the application object: when Qt finds no display to draw on (no X
// server at DISPLAY, no Wayland compositor, no usable platform), the program says
// "<program>: could not connect to a display" and exits with status 1, where Qt would
// abort. Qt's messages while it connects are held back and passed on once it has.
class DisplayConnectionGuard
{
protected:
    explicit DisplayConnectionGuard(const char *program);
    // The application object exists: messages go their usual way again.
    void connected();
};

// The application object of both programs: an exception that escapes an event handler
// is shown in an error box instead of ending the program.
class GuardedApplication : private DisplayConnectionGuard, public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
