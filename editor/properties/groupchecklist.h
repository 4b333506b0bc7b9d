#pragma once

#include "records.h"

class QListWidget;
class TConfiguration;

// The group check list of the new-property and new-size wizards: one checkable row per
// group of a configuration, in configuration order, carrying the group's ID.
namespace GroupCheckList {

// Replaces the rows by the groups of config, none ticked (no change signal is sent).
void fill(QListWidget *list, const TConfiguration &config);
// True when some row is ticked.
bool anyTicked(const QListWidget *list);
// The IDs of the ticked rows, in row order.
TIntegerArray tickedIDs(const QListWidget *list);
// The names of the ticked rows, in row order.
QStringList tickedNames(const QListWidget *list);

} // namespace GroupCheckList
