#include "errorguard.h"

#include "exception.h"
#include "prompter.h"

#include <QApplication>
#include <QWidget>

#include <csignal>
#include <new>

namespace ErrorGuard {

QString currentMessage()
{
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

void prepareProcess()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace ErrorGuard

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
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
        return true;
    }
}
