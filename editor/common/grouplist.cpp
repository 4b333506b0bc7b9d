/*
 * Builds list rows from a configuration's groups; each row shows the group's name and holds its ID
 * under Qt::UserRole for lookups.
 */
#include "grouplist.h"

#include "configuration.h"

#include <QListWidget>

namespace GroupList {

QListWidgetItem *row(const TConfiguration &config, int index)
{
    auto *item = new QListWidgetItem(config.GroupName(index));
    item->setData(Qt::UserRole, config.GroupID(index));
    return item;
}

void fill(QListWidget *list, const TConfiguration &config)
{
    list->clear();
    for (int i = 0; i < config.GroupCount(); ++i)
        list->addItem(row(config, i));
}

} // namespace GroupList
