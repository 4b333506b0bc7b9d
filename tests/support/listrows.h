#pragma once

#include <QStringList>

class QListWidget;

// The texts of a list's rows, top to bottom.
QStringList listRows(const QListWidget *list);
