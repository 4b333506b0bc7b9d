#pragma once

#include <QString>
#include <QtGlobal>

// An entry of a group list: the text shown and the group's ID, 0 for "All materials".
struct GroupListEntry
{
    QString Name;
    qint32 ID;
};
