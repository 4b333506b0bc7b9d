#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// The entry of folder whose name equals name without regard to case (an exact match
// first), or the empty text.
QString findEntry(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot,
                                              QDir::Name);
    QString found;
    for (const QString &entry : entries) {
        if (entry == name)
            return entry;
        if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    return found;
}

// The real path of the absolute path: links followed, "." and ".." resolved as the system
// resolves them (a ".." after a link leads to the parent of the link's target, not back to
// the folder that holds the link). For a path that does not exist, the real path of the
// folder it would be made in, followed by its name; empty for a link that leads nowhere
// (where it leads is not a file yet, and may be anywhere), for a "." or ".." after a
// part that does not exist (the system finds nothing there), and for a name with a "/" at
// its end that is not a folder ("in.txt/" is not the file in.txt).
QString realPath(const QString &path, int depth = 0)
{
    // Without trailing "/": "link/" would look through a link that leads nowhere.
    QString written = path;
    while (written.size() > 1 && written.endsWith(u'/'))
        written.chop(1);
    const QFileInfo info(written);
    if (info.exists())
        return written.size() == path.size() || info.isDir() ? info.canonicalFilePath() : QString();
    if (info.isSymLink() || depth > 256)
        return {};
    // The parent as written: QFileInfo's own parent has "." and ".." taken away as text.
    const qsizetype slash = written.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QString name = written.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    const QString realParent = realPath(slash == 0 ? QStringLiteral("/") : written.left(slash), depth + 1);
    if (realParent.isEmpty())
        return {};
    return QDir::cleanPath(realParent + u'/' + name);
}

} // namespace

namespace Paths {

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return asFolder(folder);
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = asFolder(folder);
}

QString fromStored(const QString &name)
{
    QString result = name;
    result.replace(u'\\', u'/');
    return result;
}

QString asFolder(const QString &folder)
{
    QString result = fromStored(folder);
    if (!result.isEmpty() && !result.endsWith(u'/'))
        result += u'/';
    return result;
}

QString join(const QString &folder, const QString &name)
{
    QString tail = fromStored(name);
    if (folder.isEmpty())
        return tail;
    while (tail.startsWith(u'/'))
        tail.remove(0, 1);
    return asFolder(folder) + tail;
}

QString resolve(const QString &path)
{
    const QString wanted = fromStored(path);
    if (wanted.isEmpty() || QFileInfo::exists(wanted))
        return wanted;

    const bool absolute = wanted.startsWith(u'/');
    const bool trailing = wanted.endsWith(u'/');
    const QStringList parts = wanted.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString name = part;
        if (part != u"." && part != u".." && !QFileInfo::exists(current + part)) {
            name = findEntry(current, part);
            if (name.isEmpty())
                return wanted;
        }
        current += name;
        if (i + 1 < parts.size() || trailing)
            current += u'/';
    }
    return current;
}

QString resolveIn(const QString &folder, const QString &name)
{
    return resolve(join(folder, name));
}

bool isInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QDir::current().absoluteFilePath(fromStored(folder)));
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(fromStored(path)));
    return full.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

QString realPathInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return {};
    const QString realFolder = QFileInfo(fromStored(folder)).canonicalFilePath();
    if (realFolder.isEmpty())
        return {};
    const QString real = realPath(QDir::current().absoluteFilePath(fromStored(path)));
    const QString base = realFolder.endsWith(u'/') ? realFolder : realFolder + u'/';
    return real.startsWith(base) && real.size() > base.size() ? real : QString();
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(resolve(path)).isFile();
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(resolve(path)).isDir();
}

} // namespace Paths
