#include "listrows.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QListWidget>

QStringList listRows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void tabInto(QListWidget *list)
{
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(list, &focusIn);
}
