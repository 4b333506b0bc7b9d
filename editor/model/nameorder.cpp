/*
 * Sorts materials and groups by the code page 1252 bytes of their names, and renumbers materials
 * after a reorder. sortMaterials extracts every entry, sorts the entries stably and adds them
 * back. sortGroups sorts a list of indices, then applies it through the configuration's MoveGroup,
 * keeping two maps in step so the source of each move is known. renumberMaterials is separate, so
 * a caller refreshes ListIndex when it needs it.
 */
#include "nameorder.h"

#include "codepage.h"
#include "configuration.h"
#include "materiallist.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace NameOrder {

QByteArray sortKey(const QString &name)
{
    return Cp1252::fromUnicode(name);
}

namespace {

int compareKeys(const QByteArray &a, const QByteArray &b)
{
    // The common prefix decides first; only when it matches does the shorter key come first, e.g.
    // "Ab" before "Abc" and "Z" (0x5A) before "a" (0x61).
    const qsizetype common = std::min(a.size(), b.size());
    if (common > 0) {
        // memcmp compares as unsigned char.
        const int c = std::memcmp(a.constData(), b.constData(), size_t(common));
        if (c != 0)
            return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

void sortMaterials(TMaterialList &materials)
{
    const int count = materials.Count();
    if (count < 2)
        return;
    // Take every entry out from the back (no shifting), sort, and put them back.
    struct Item
    {
        QByteArray key;
        QString text;
        std::unique_ptr<TXMaterial> material;
    };
    std::vector<Item> items(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        Item &item = items[size_t(i)];
        item.text = materials.Strings(i);
        item.material = materials.Extract(i);
        // A null object sorts with an empty key, which comes before every non-empty name.
        item.key = sortKey(item.material ? item.material->Name : QString());
    }
    // stable_sort keeps equal names in their old relative order.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return compareKeys(a.key, b.key) < 0;
    });
    materials.Reserve(count);
    for (Item &item : items)
        materials.Add(item.text, std::move(item.material));
}

void sortGroups(TConfiguration &config)
{
    const int count = config.GroupCount();
    if (count < 2)
        return;
    std::vector<QByteArray> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        keys.push_back(sortKey(config.GroupName(i)));
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0;
    });
    // Bring the group that belongs at place i there, tracking where each one now stands.
    std::vector<int> positions(static_cast<size_t>(count));            // original index -> current place
    std::iota(positions.begin(), positions.end(), 0);
    std::vector<int> atPlace(static_cast<size_t>(count));             // current place -> original index
    std::iota(atPlace.begin(), atPlace.end(), 0);
    // E.g. groups B, C, A give order {2, 0, 1}. At i = 0, group 2 stands at place 2, so
    // MoveGroup(2, 0) gives A, B, C, and the maps record B at 1 and C at 2. Places 1 and 2 then
    // already match.
    for (int i = 0; i < count; ++i) {
        const int wanted = order[size_t(i)];
        const int from = positions[size_t(wanted)];
        if (from != i) {
            // from is never below i, because places before i already hold their final groups, so
            // each move goes toward the front.
            config.MoveGroup(from, i);
            // Places i .. from - 1 shift down by one.
            for (int p = from; p > i; --p) {
                atPlace[size_t(p)] = atPlace[size_t(p - 1)];
                positions[size_t(atPlace[size_t(p)])] = p;
            }
            atPlace[size_t(i)] = wanted;
            positions[size_t(wanted)] = i;
        }
    }
}

void renumberMaterials(TMaterialList &materials)
{
    const int count = materials.Count();
    for (int i = 0; i < count; ++i)
        if (TXMaterial *m = materials.Objects(i))
            m->ListIndex = i;
}

} // namespace NameOrder
