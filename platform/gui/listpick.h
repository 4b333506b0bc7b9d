#pragma once

#include <QListWidget>
#include <QListWidgetItem>

// The row of a list that the user picked. A list that takes the keyboard focus makes its
// first row current without selecting it; only a current row that is also selected
// counts as picked.
namespace ListPick {

inline QListWidgetItem *item(const QListWidget *list)
{
    QListWidgetItem *current = list->currentItem();
    return current && current->isSelected() ? current : nullptr;
}

// The picked row, -1 with none.
inline int row(const QListWidget *list)
{
    const QListWidgetItem *picked = item(list);
    return picked ? list->row(picked) : -1;
}

} // namespace ListPick
