#pragma once

// The two searches of the viewer and the lists the search form offers, on a loaded
// database. Results refer to materials that the material list owns.

#include "grouplistentry.h"
#include "material.h"
#include "searchprop.h"
#include "viewercontext.h"

#include <QList>
#include <QString>

class TConfiguration;
class TMaterialList;

namespace MaterialSearch {

// The text with only the letters a to z in upper case; every other character, accented
// letters included, stays as it is.
QString upperCaseAscii(const QString &text);

// The materials whose name, with a to z in upper case, contains upperText (blanks
// count), in file order.
QList<TSearchResult> byName(const TMaterialList &materials, const QString &upperText);

// The materials of the group (all of them for ID 0) that have every wanted property at
// its wanted level, in file order. Only PropID and Level of wanted count.
QList<TSearchResult> byProperty(const TMaterialList &materials, qint32 groupID,
                                const TPropValues &wanted);

// The groups offered: "All materials" (ID 0), then every group that lists at least one
// property, in configuration order.
QList<GroupListEntry> groups(const TConfiguration &config);

// The property rows of a group, or of the whole configuration for ID 0, each with level
// 0. A property ID that no property of the configuration has gives no row.
QList<TSearchProp> properties(const TConfiguration &config, qint32 groupID);

// "No matches were found." or the count followed by " matches were found.".
QString resultLine(qsizetype count);

} // namespace MaterialSearch
