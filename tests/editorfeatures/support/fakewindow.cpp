/*
 * Gives the fake record panes' group rows their behaviour: reading the selected row falls back to
 * -1 or an empty name when the index is out of range, and a move carries the selection along with
 * it.
 */
#include "fakewindow.h"

int FakeBrowser::SelectedGroupID() const
{
    return currentGroup >= 0 && currentGroup < groups.size() ? groups.at(currentGroup).id : -1;
}

QString FakeBrowser::selectedGroupName() const
{
    return currentGroup >= 0 && currentGroup < groups.size() ? groups.at(currentGroup).name : QString();
}

void FakeBrowser::selectGroupRow(int Row)
{
    currentGroup = Row;
    calls << QStringLiteral("selectGroupRow %1").arg(Row);
}

void FakeBrowser::appendGroupRow(int GroupID, const QString &Name)
{
    groups.append({GroupID, Name});
}

void FakeBrowser::RenameGroupItem(int GroupID, const QString &Name)
{
    // Only the first row with a matching ID is renamed, and an unknown ID changes nothing.
    for (GroupRow &row : groups) {
        if (row.id == GroupID) {
            row.name = Name;
            return;
        }
    }
}

void FakeBrowser::moveGroupRow(int From, int To)
{
    groups.move(From, To);
    currentGroup = To;
}
