#pragma once

#include <QString>
#include <QStringList>

// The re-open list of project files: the most recent first, at most MaxCount entries,
// each path once (compared without regard to case).
class RecentFiles
{
public:
    static constexpr int MaxCount = 4;

    void clear() { m_items.clear(); }
    // Puts path at the top; an entry equal to it moves there; the oldest beyond
    // MaxCount drop off. An empty path is ignored.
    void add(const QString &path);

    const QStringList &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // The menu caption of entry index: "&" + its number + " " + the file name without
    // its folder, shown as written (an "&" in it is no key mark).
    static QString menuCaption(int index, const QString &path);

private:
    QStringList m_items;
};
