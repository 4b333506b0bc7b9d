/*
 * Helpers that read a list view's row texts from the first column of its model, and give it Tab
 * focus by sending a focus-in event straight to it, with no window needed.
 */
#include "listrows.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QAbstractItemView>

QStringList listRows(const QAbstractItemView *list)
{
    QStringList texts;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        texts << model->index(i, 0).data().toString();
    return texts;
}

void tabInto(QAbstractItemView *list)
{
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(list, &focusIn);
}
