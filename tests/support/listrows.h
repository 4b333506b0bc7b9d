#pragma once

#include <QStringList>

class QAbstractItemView;

// The texts of a list's rows, top to bottom.
QStringList listRows(const QAbstractItemView *list);

// Gives list the keyboard focus as the Tab key does. A list without a current row makes its
// first row current then, without selecting it.
void tabInto(QAbstractItemView *list);
