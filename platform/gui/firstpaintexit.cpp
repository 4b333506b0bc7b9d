#include "firstpaintexit.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaintWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The window and its children are painted in one pass: the queued call runs
            // once the whole pass is done and on screen.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

namespace FirstPaintExit {

void armIfAsked(QWidget *window)
{
    if (qEnvironmentVariableIntValue(Variable) != 1 || !window)
        return;
    window->installEventFilter(new FirstPaintWatcher(window));
}

} // namespace FirstPaintExit
