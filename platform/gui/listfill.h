#pragma once

#include <QListWidget>
#include <QListWidgetItem>

// Filling list widgets in linear time. An item made with its list as parent joins the
// list at once, and every later change to it (flags, check state, data) makes the list
// search for it: a fill that way takes time growing with the square of the count. These
// build each item on its own, then add it.
namespace ListFill {

// Appends count items made by makeItem(i) (a new QListWidgetItem without a list), with
// painting held back until all are in.
template <typename MakeItem>
void append(QListWidget *list, int count, MakeItem makeItem)
{
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    for (int i = 0; i < count; ++i)
        list->addItem(makeItem(i));
    list->setUpdatesEnabled(updates);
}

} // namespace ListFill
