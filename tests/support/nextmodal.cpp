/*
 * Polls every 10 ms for an active modal widget, then runs the action on it once; the timer stops
 * and schedules its own deletion before the action runs.
 */
#include "nextmodal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void onNextModal(std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}
