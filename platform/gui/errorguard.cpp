/*
 * Turns the exception being handled into a message for an error box, and guards application
 * start-up. DisplayConnectionGuard installs its own message handler before QApplication is built,
 * holding Qt's messages in one process-wide state. connected() puts the previous handler back and
 * replays them. GuardedApplication catches whatever escapes event delivery.
 */
#include "errorguard.h"

#include "exception.h"
#include "prompter.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace ErrorGuard {

QString currentMessage()
{
    // Rethrowing the current exception lets the catch clauses sort it by type; it must be called
    // from inside a handler.
    try {
        throw;
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void showCurrent(QWidget *parent)
{
    const QString message = currentMessage();
    if (!parent)
        parent = QApplication::activeWindow();
    Prompter::error(parent, message);
}

} // namespace ErrorGuard

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct ConnectionState
{
    QtMessageHandler previous = nullptr;
    QByteArray program;
    QList<HeldMessage> held;
};

ConnectionState &connectionState()
{
    static ConnectionState state;
    return state;
}

// Qt's way of ending when no platform plugin could start is a fatal message about it.
void messageWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    ConnectionState &state = connectionState();
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "%s: could not connect to a display\n", state.program.constData());
        std::fflush(stderr);
        // _Exit ends at once with status 1 and runs no exit handlers, instead of the abort Qt's
        // fatal message would lead to.
        std::_Exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg) {
        state.previous(type, context, text);
        return;
    }
    state.held.append({type, QByteArray(context.category ? context.category : "default"), text});
}

} // namespace

DisplayConnectionGuard::DisplayConnectionGuard(const char *program)
{
    ConnectionState &state = connectionState();
    const QByteArray path(program ? program : "");
    // Only the part after the last "/" is kept: "/usr/bin/viewer" gives "viewer"; with no "/",
    // lastIndexOf gives -1 and mid(0) keeps it all.
    state.program = path.mid(path.lastIndexOf('/') + 1);
    if (state.program.isEmpty())
        state.program = "program";
    state.held.clear();
    state.previous = qInstallMessageHandler(messageWhileConnecting);
}

void DisplayConnectionGuard::connected()
{
    ConnectionState &state = connectionState();
    qInstallMessageHandler(state.previous);
    const QList<HeldMessage> held = std::exchange(state.held, {});
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        state.previous(message.type, context, message.text);
    }
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : DisplayConnectionGuard(argc > 0 ? argv[0] : nullptr)
    , QApplication(argc, argv)
{
    connected();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            ErrorGuard::showCurrent(nullptr);
        } catch (...) {
        }
        // Returning true reports the event as handled; an error while showing the box is swallowed
        // so that nothing leaves notify.
        return true;
    }
}
