#pragma once

class QListWidget;
class QListWidgetItem;
class TConfiguration;

// A list of a configuration's groups: one row per group, in configuration order, carrying
// the group's ID (Qt::UserRole).
namespace GroupList {

// The row of the group at index, built whole before it joins a list.
QListWidgetItem *row(const TConfiguration &config, int index);
// Replaces the rows by the groups of config.
void fill(QListWidget *list, const TConfiguration &config);

} // namespace GroupList
