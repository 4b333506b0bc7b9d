/*
 * Maps a property's wanted level to its text and steps that level through the click cycle.
 */
#include "searchprop.h"

QString TSearchProp::LevelText() const
{
    switch (Level) {
    case 1:
        return HighText;
    case 2:
        return LowText;
    case 3:
        return IntermediateText;
    default:
        return QString();
    }
}

qint32 TSearchProp::NextLevel() const
{
    switch (Level) {
    case 0:
        return 1;
    case 1:
        // A two-valued property skips Intermediate and goes straight to Low.
        return IntermediateText.isEmpty() ? 2 : 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}
