/*
 * Builds and reads the checkable group rows shared by the wizards. fill writes one row per group
 * index, with the group's ID in Qt::UserRole. The three readers walk the rows in order and act
 * only on those whose check state is Checked.
 */
#include "groupchecklist.h"

#include "configuration.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace GroupCheckList {

void fill(QListWidget *list, const TConfiguration &config)
{
    // The blocker stops clear() and the new rows from emitting itemChanged, so a wizard's tick
    // handler does not run while the list is being rebuilt.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int i = 0; i < config.GroupCount(); ++i) {
        auto *item = new QListWidgetItem(config.GroupName(i));
        item->setData(Qt::UserRole, config.GroupID(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list->addItem(item);
    }
}

bool anyTicked(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

TIntegerArray tickedIDs(const QListWidget *list)
{
    TIntegerArray ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids.append(list->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

QStringList tickedNames(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            names.append(list->item(i)->text());
    return names;
}

} // namespace GroupCheckList
