#pragma once

class QListWidget;
class TConfiguration;

// A list of a configuration's groups: one row per group, in configuration order, carrying
// the group's ID (Qt::UserRole).
namespace GroupList {

// Replaces the rows by the groups of config.
void fill(QListWidget *list, const TConfiguration &config);

} // namespace GroupList
