#include "beneath.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Beneath {

namespace {

std::atomic<bool> kernelResolution{true};

// As many links as the system follows in one name.
constexpr int MaxLinks = 40;

class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }

private:
    void reset()
    {
        if (m_fd < 0)
            return;
        const int error = errno; // closing keeps the reason of what failed before
        ::close(m_fd);
        errno = error;
        m_fd = -1;
    }
    int m_fd = -1;
};

QString absolute(const QString &path)
{
    return QDir::current().absoluteFilePath(Paths::fromStored(path));
}

// True when the real path real is the real folder base or lies in it.
bool liesIn(const QString &real, const QString &base)
{
    return real == base || real.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

// True when a name climbs above where it starts, as written ("../x", "a/../../x").
bool climbs(const QString &name)
{
    int depth = 0;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (--depth < 0)
                return true;
        } else if (part != u".") {
            ++depth;
        }
    }
    return false;
}

// The name of path inside folder ("" for the folder itself): as written when path begins
// with the folder and stays below it as written, else the real folder that path lies in
// followed by its last name (a separator after it kept). False when it lies in neither.
bool nameIn(const QString &folder, const QString &path, QString &name)
{
    const QString base = Paths::asFolder(absolute(folder));
    const QString full = absolute(path);
    if (full.startsWith(base) && !climbs(full.mid(base.size()))) {
        name = full.mid(base.size());
        return true;
    }
    if (full + u'/' == base) {
        name.clear();
        return true;
    }
    QString written = full;
    while (written.size() > 1 && written.endsWith(u'/'))
        written.chop(1);
    const QString separators = full.mid(written.size());
    const qsizetype slash = written.lastIndexOf(u'/');
    const QString last = written.mid(slash + 1);
    if (slash < 0 || last.isEmpty() || last == u"." || last == u"..")
        return false;
    const QString realParent = QFileInfo(slash == 0 ? QStringLiteral("/") : written.left(slash)).canonicalFilePath();
    const QString realBase = QFileInfo(base).canonicalFilePath();
    if (realParent.isEmpty() || realBase.isEmpty() || !liesIn(realParent, realBase))
        return false;
    QString inner = realParent.mid(realBase.size());
    while (inner.startsWith(u'/'))
        inner.remove(0, 1);
    name = (inner.isEmpty() ? QString() : inner + u'/') + last + separators;
    return true;
}

// A walk through a name from a folder, one component at a time, each opened without
// following a link; a link's target takes its place in the name. Nothing the walk opens
// lies outside the folder it starts from, unless that is the file system's root.
class Walk
{
public:
    // root: the folder (not owned), rootReal: its real path. free: root is the file
    // system's root, which nothing can lead out of.
    Walk(int root, QByteArray rootReal, bool free, const QByteArray &name)
        : m_root(root), m_rootReal(std::move(rootReal)), m_free(free)
    {
        prepend(name);
    }

    // Resolves the whole name as a folder: it is then top().
    int toFolder()
    {
        m_todo.push_back(".");
        return toLast();
    }

    // Opens the entry the name leads to: the descriptor, or -1 with errno set.
    int open(int flags, mode_t mode)
    {
        for (;;) {
            if (const int error = toLast())
                return fail(error);
            QByteArray &last = m_todo.front();
            if (last == "..") {
                if (const int error = up())
                    return fail(error);
                last = ".";
            }
            if (last == ".")
                return ::openat(top(), ".", flags | O_CLOEXEC, mode);
            Descriptor link(::openat(top(), last.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
            if (link && !(flags & O_PATH))
                return link.release();
            if (!link && errno != ELOOP)
                return -1;
            if (!link) // a link at the name: open it as itself
                link = Descriptor(::openat(top(), last.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!link)
                return -1;
            struct stat status{};
            if (::fstat(link.get(), &status) != 0)
                return -1;
            if (!S_ISLNK(status.st_mode)) {
                if (flags & O_PATH)
                    return link.release();
                if (++m_links > MaxLinks) // it changed in between: once more
                    return fail(ELOOP);
                continue;
            }
            m_todo.pop_front();
            if (const int error = follow(link.get()))
                return fail(error);
        }
    }

    // Finds the entry the name leads to, which need not exist: its folder is then top().
    int entry(bool followLink, QByteArray &name)
    {
        for (;;) {
            if (const int error = toLast())
                return error;
            const QByteArray last = m_todo.front();
            if (last == "." || last == "..")
                return EISDIR;
            if (followLink) {
                const Descriptor link(::openat(top(), last.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
                if (!link && errno != ENOENT)
                    return errno;
                struct stat status{};
                if (link && ::fstat(link.get(), &status) != 0)
                    return errno;
                if (link && S_ISLNK(status.st_mode)) {
                    m_todo.pop_front();
                    if (const int error = follow(link.get()))
                        return error;
                    continue;
                }
            }
            name = last;
            return 0;
        }
    }

    int top() const { return m_levels.empty() ? m_root : m_levels.back().first.get(); }

    QByteArray realPath() const
    {
        QByteArray path = m_rootReal;
        for (const auto &level : m_levels) {
            if (!path.endsWith('/'))
                path += '/';
            path += level.second;
        }
        return path;
    }

    // The folder the walk stands in, for the caller to keep.
    Descriptor takeTop()
    {
        if (m_levels.empty())
            return Descriptor(::fcntl(m_root, F_DUPFD_CLOEXEC, 0));
        return std::move(m_levels.back().first);
    }

private:
    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    // Every component but the last is resolved; the last is m_todo.front().
    int toLast()
    {
        for (;;) {
            if (m_todo.empty())
                m_todo.push_back(".");
            if (m_todo.size() == 1)
                return 0;
            const QByteArray part = m_todo.front();
            m_todo.pop_front();
            if (part == ".")
                continue;
            if (part == "..") {
                if (const int error = up())
                    return error;
                continue;
            }
            Descriptor next(::openat(top(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!next)
                return errno;
            struct stat status{};
            if (::fstat(next.get(), &status) != 0)
                return errno;
            if (S_ISLNK(status.st_mode)) {
                if (const int error = follow(next.get()))
                    return error;
                continue;
            }
            if (!S_ISDIR(status.st_mode))
                return ENOTDIR;
            m_levels.emplace_back(std::move(next), part);
        }
    }

    int up()
    {
        if (!m_levels.empty())
            m_levels.pop_back();
        else if (!m_free)
            return EXDEV;
        return 0;
    }

    // link: a link opened as itself in the folder top(); its target takes its place.
    int follow(int link)
    {
        if (++m_links > MaxLinks)
            return ELOOP;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlinkat(link, "", target.data(), size_t(target.size()));
        if (size < 0)
            return errno;
        if (size >= target.size())
            return ENAMETOOLONG;
        target.truncate(size);
        if (target.isEmpty())
            return ENOENT;
        if (target.startsWith('/')) {
            // An absolute link starts again from the folder, when it names a place in it.
            QByteArray inner = target;
            if (!m_free) {
                const QByteArray base = m_rootReal.endsWith('/') ? m_rootReal : m_rootReal + '/';
                if (target != m_rootReal && !target.startsWith(base))
                    return EXDEV;
                inner = target.mid(m_rootReal.size());
            }
            m_levels.clear();
            prepend(inner);
            return 0;
        }
        prepend(target);
        return 0;
    }

    // Puts the components of name before the rest; a name that ends with a separator
    // names a folder, whose "." is then its last component.
    void prepend(const QByteArray &name)
    {
        std::vector<QByteArray> parts;
        for (const QByteArray &part : name.split('/'))
            if (!part.isEmpty())
                parts.push_back(part);
        if (name.endsWith('/') && !parts.empty())
            parts.emplace_back(".");
        m_todo.insert(m_todo.begin(), parts.begin(), parts.end());
    }

    int m_root;
    QByteArray m_rootReal;
    bool m_free;
    std::vector<std::pair<Descriptor, QByteArray>> m_levels; // folders below the root
    std::deque<QByteArray> m_todo;                           // components still to walk
    int m_links = 0;
};

// The innermost of the folders, opened, with the real path it had then, and the name of
// path inside it. Without folders: the file system's root and the absolute path.
struct Start
{
    Descriptor folder;
    QByteArray real;
    bool free = false;
    QByteArray name;
};

int start(const Folders &within, const QString &path, Start &start)
{
    if (within.isEmpty()) {
        start.folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!start.folder)
            return errno;
        start.real = "/";
        start.free = true;
        start.name = QFile::encodeName(absolute(path).mid(1));
        return 0;
    }
    const QString outer = QFileInfo(absolute(within.first())).canonicalFilePath();
    if (outer.isEmpty())
        return ENOENT;
    start.real = QFile::encodeName(outer);
    start.folder = Descriptor(::open(start.real.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start.folder)
        return errno;
    QString name;
    for (qsizetype i = 1; i < within.size(); ++i) {
        if (!nameIn(within[i - 1], within[i], name))
            return EXDEV;
        Walk walk(start.folder.get(), start.real, false, QFile::encodeName(name));
        if (const int error = walk.toFolder())
            return error;
        QByteArray real = walk.realPath();
        Descriptor folder = walk.takeTop();
        if (!folder)
            return errno;
        start.folder = std::move(folder);
        start.real = std::move(real);
    }
    if (!nameIn(within.last(), path, name))
        return EXDEV;
    start.name = QFile::encodeName(name);
    return 0;
}

} // namespace

int open(const Folders &within, const QString &path, int flags, mode_t mode)
{
    if (within.isEmpty())
        return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    Start from;
    if (const int error = start(within, path, from)) {
        errno = error;
        return -1;
    }
    if (kernelResolution.load() && !from.name.isEmpty()) {
        open_how how{};
        how.flags = quint64(flags | O_CLOEXEC);
        how.mode = (flags & O_CREAT) ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const int fd = int(::syscall(SYS_openat2, from.folder.get(), from.name.constData(), &how, sizeof how));
        if (fd >= 0)
            return fd;
        // Missing (ENOSYS, or EPERM from a filter), a link the kernel will not follow
        // beneath (an absolute one, a "/proc" one), a rename racing it: the walk decides.
        if (errno != ENOSYS && errno != EPERM && errno != EXDEV && errno != ELOOP && errno != EAGAIN)
            return -1;
    }
    Walk walk(from.folder.get(), from.real, false, from.name);
    return walk.open(flags, mode);
}

Entry::~Entry()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

Entry::Entry(Entry &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_name(std::move(other.m_name))
{
}

Entry &Entry::operator=(Entry &&other) noexcept
{
    if (this != &other) {
        if (m_folder >= 0)
            ::close(m_folder);
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
    }
    return *this;
}

bool findEntry(const Folders &within, const QString &path, bool followLink, Entry &entry)
{
    Start from;
    if (const int error = start(within, path, from)) {
        errno = error;
        return false;
    }
    Walk walk(from.folder.get(), from.real, from.free, from.name);
    QByteArray name;
    if (const int error = walk.entry(followLink, name)) {
        errno = error;
        return false;
    }
    Descriptor folder = walk.takeTop();
    if (!folder)
        return false;
    entry = Entry();
    entry.m_folder = folder.release();
    entry.m_name = name;
    return true;
}

QString reason(int error, const Folders &within)
{
    if (error == EXDEV && !within.isEmpty()) {
        QString folder = Paths::fromStored(within.last());
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        return QStringLiteral("It leads through a link out of the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
    }
    return qt_error_string(error);
}

void useKernelResolution(bool use)
{
    kernelResolution.store(use);
}

} // namespace Beneath
