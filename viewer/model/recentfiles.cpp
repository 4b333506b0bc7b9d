/*
 * Keeps the re-open list: add moves a path to the front, drops any entry equal to it without
 * regard to case, and trims the tail to MaxCount.
 */
#include "recentfiles.h"

#include "showntext.h"

#include <QFileInfo>

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].compare(path, Qt::CaseInsensitive) == 0) {
            m_items.removeAt(i);
            break;
        }
    }
    m_items.prepend(path);
    while (m_items.size() > MaxCount)
        m_items.removeLast();
}

QString RecentFiles::menuCaption(int index, const QString &path)
{
    // Entries are numbered from 1, so index 0 gives "&1 name.pjx".
    return QStringLiteral("&%1 %2").arg(QString::number(index + 1),
                                        ShownText::menuItem(QFileInfo(path).fileName()));
}
