#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Names of folders that others fill (the data folder, its images folder, the help folder),
// judged and opened in one step. A name is resolved beneath the open folder, component by
// component, so that a link put in its way between a look at the name and the open cannot
// lead the open out of the folder: what is judged is what is opened.
namespace Beneath {

// The folders that a name must stay in, outermost first. The first is the folder as the
// user named it (links in its own path followed). Each later one, and then the name, is
// judged as a name inside the one before: links that stay inside are followed (an
// absolute link must name the folder by its real path); a ".." above the folder, an
// absolute name and a link that leads out are refused. A name is inside a folder as
// written (it begins with the folder), or by the real folder it lies in. Empty: the name
// may lead anywhere.
using Folders = QStringList;

// open(2) of path within the folders, with flags (O_CLOEXEC is added) and, with O_CREAT,
// mode. Returns the descriptor, or -1 with errno set; EXDEV: the name leads out of the
// folders. A name that ends with a separator names a folder: a file so named is refused
// (ENOTDIR). Empty folders: open(2) of path as it is.
int open(const Folders &within, const QString &path, int flags, mode_t mode = 0);

// The entry that a name leads to, for replacing it: the folder that holds it, opened, and
// its name there. With followLink a link at the name is followed (within the folders)
// to the entry it leads to, which may not exist yet; without, the link is the entry.
class Entry
{
public:
    Entry() = default;
    ~Entry();
    Entry(Entry &&other) noexcept;
    Entry &operator=(Entry &&other) noexcept;
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;

    bool isValid() const { return m_folder >= 0; }
    int folder() const { return m_folder; } // an O_PATH descriptor, owned by the entry
    const QByteArray &name() const { return m_name; }

private:
    friend bool findEntry(const Folders &, const QString &, bool, Entry &);
    int m_folder = -1;
    QByteArray m_name;
};

// Finds the entry that path names within the folders (any folder when there are none);
// false with errno set (EXDEV: it leads out; EISDIR: the name is a folder's, as "x/" is).
bool findEntry(const Folders &within, const QString &path, bool followLink, Entry &entry);

// The reason of an open or findEntry that failed with error, for a message: "It leads
// through a link out of the folder "<folder>"." for EXDEV, else the system's reason.
QString reason(int error, const Folders &within);

// Whether the system's one-step resolution (openat2 with RESOLVE_BENEATH) is tried before
// the walk from folder to folder that serves where it is missing. Tests turn it off to
// run the walk on any system.
void useKernelResolution(bool use);

} // namespace Beneath
