/*
 * Refills a list widget with one row per configuration group, each row carrying the group's ID
 * under Qt::UserRole.
 */
#include "grouplist.h"

#include "configuration.h"

#include <QListWidget>

namespace GroupList {

void fill(QListWidget *list, const TConfiguration &config)
{
    list->clear();
    for (int i = 0; i < config.GroupCount(); ++i) {
        auto *item = new QListWidgetItem(config.GroupName(i), list);
        item->setData(Qt::UserRole, config.GroupID(i));
    }
}

} // namespace GroupList
