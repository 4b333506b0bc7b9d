/*
 * Runs the viewer's two material searches and prepares the lists the search form shows. Name
 * matching folds only a to z in each name and compares it with a needle that the caller has
 * already folded with upperCaseAscii. The property search filters by group and by
 * TXMaterial::HasAllProps; groups and properties read the configuration.
 */
#include "materialsearch.h"

#include "configuration.h"
#include "materiallist.h"

namespace {

inline char16_t upperAscii(char16_t c)
{
    // Only the 26 ASCII lower-case letters shift, so "é" stays as it is and "straße" becomes
    // "STRAßE".
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// True when name, with a to z in upper case, contains needle.
bool containsUpperAscii(QStringView name, QStringView needle)
{
    const qsizetype n = name.size();
    const qsizetype m = needle.size();
    // An empty needle matches every name, so byName with an empty text returns the whole list.
    if (m == 0)
        return true;
    // Each start position up to n - m is compared until the first mismatch; the needle itself is
    // not folded here. For example, "Oak veneer" with needle "VEN" matches at start 4.
    for (qsizetype start = 0; start + m <= n; ++start) {
        qsizetype i = 0;
        while (i < m && upperAscii(name[start + i].unicode()) == needle[i].unicode())
            ++i;
        if (i == m)
            return true;
    }
    return false;
}

} // namespace

namespace MaterialSearch {

QString upperCaseAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(upperAscii(c.unicode()));
    return result;
}

QList<TSearchResult> byName(const TMaterialList &materials, const QString &upperText)
{
    QList<TSearchResult> results;
    for (const auto &entry : materials) {
        TXMaterial *material = entry.Object.get();
        if (containsUpperAscii(material->Name, upperText))
            results.append({material->Name, material});
    }
    return results;
}

QList<TSearchResult> byProperty(const TMaterialList &materials, qint32 groupID,
                                const TPropValues &wanted)
{
    QList<TSearchResult> results;
    for (const auto &entry : materials) {
        TXMaterial *material = entry.Object.get();
        // Group ID 0 turns off the group filter; otherwise the material's own GroupID must equal
        // it.
        if ((groupID == 0 || material->GroupID == groupID) && material->HasAllProps(wanted))
            results.append({material->Name, material});
    }
    return results;
}

QList<GroupListEntry> groups(const TConfiguration &config)
{
    QList<GroupListEntry> entries;
    entries.append({QStringLiteral("All materials"), 0});
    for (int i = 0; i < config.GroupCount(); ++i) {
        if (config.GroupPropCount(i) > 0)
            entries.append({config.GroupName(i), config.GroupID(i)});
    }
    return entries;
}

QList<TSearchProp> properties(const TConfiguration &config, qint32 groupID)
{
    QList<TSearchProp> rows;
    if (groupID != 0) {
        const int index = config.IndexOfGroup(groupID);
        // An unknown group ID gives an empty ID list, and so no rows rather than an error.
        const TIntegerArray ids = index < 0 ? TIntegerArray() : config.GetGroupPropIDs(index);
        for (const qint32 id : ids) {
            TSearchProp row;
            if (!config.GetPropertyByID(id, row.Name, row.HighText, row.LowText,
                                        row.IntermediateText))
                continue;
            row.PropID = id;
            rows.append(row);
        }
    } else {
        for (int i = 0; i < config.PropertyCount(); ++i) {
            TSearchProp row;
            // For the whole configuration the ID comes from the lookup by index, so every index
            // gives a row.
            row.PropID = config.GetPropertyByIndex(i, row.Name, row.HighText, row.LowText,
                                                   row.IntermediateText);
            rows.append(row);
        }
    }
    return rows;
}

QString resultLine(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("No matches were found.");
    return QString::number(count) + QStringLiteral(" matches were found.");
}

} // namespace MaterialSearch
