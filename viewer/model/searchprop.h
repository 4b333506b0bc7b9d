#pragma once

#include <QString>
#include <QtGlobal>

// One row of the search form's property list: a property with its three level texts and
// the level the user wants (0 none, 1 High, 2 Low, 3 Intermediate).
class TSearchProp
{
public:
    QString Name;
    QString HighText;
    QString LowText;
    // Empty for a two-valued property.
    QString IntermediateText;
    qint32 PropID = -1;
    qint32 Level = 0;

    // The text of the wanted level; empty for level 0 or any other value.
    QString LevelText() const;
    // The level after one click: none, High, Intermediate (three-valued only), Low, none.
    qint32 NextLevel() const;
};
