/*
 * Linux test helpers for files a program must not hang on or read. They make a named pipe, end the
 * process by alarm if it stalls, record opens in a folder through inotify, and keep swapping a
 * path between two links from a background thread.
 */
#include "specialfiles.h"

#include <QFile>
#include <QtTest>

#include <sys/inotify.h>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

void makeFifo(const QString &path)
{
    // Mode 0600 gives read and write to the owner only.
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        QFAIL("cannot make a named pipe");
}

// alarm() replaces any pending alarm. A second HangGuard therefore restarts the timer, and
// destroying either one cancels it for both.
HangGuard::HangGuard(unsigned seconds)
{
    ::alarm(seconds); // SIGALRM ends the process
}

HangGuard::~HangGuard()
{
    ::alarm(0);
}

OpenedFiles::OpenedFiles(const QString &folder)
{
    // The descriptor is non-blocking, so names() stops reading once the queue is drained instead
    // of waiting for the next open.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0 || ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
        QFAIL("cannot watch the folder for opened files");
}

OpenedFiles::~OpenedFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList OpenedFiles::names()
{
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        // With no events pending, a non-blocking read returns -1, which ends the loop. A
        // descriptor that failed to open gives -1 the same way.
        const ssize_t n = m_fd < 0 ? -1 : ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            // An event with no name (len 0) is about the watched folder itself and is recorded as
            // ".".
            const QString name = event->len ? QFile::decodeName(event->name) : QStringLiteral(".");
            if (!m_names.contains(name))
                m_names << name;
            // Events are packed back to back, and each takes its fixed header plus len bytes of
            // name, with padding included in len.
            at += ssize_t(sizeof(struct inotify_event)) + event->len;
        }
    }
    return m_names;
}

LinkSwapper::LinkSwapper(const QString &path, const QString &outside, const QString &inside)
{
    const QByteArray name = QFile::encodeName(path), link = QFile::encodeName(path + ".link"),
                     copy = QFile::encodeName(path + ".copy");
    m_thread = std::thread([this, name, link, copy, outside = QFile::encodeName(outside),
                            inside = QFile::encodeName(inside)] {
        // Each pass makes a symbolic link at path.link and renames it over path, then makes a hard
        // link at path.copy and renames it over path. A step that fails is simply skipped until
        // the next pass.
        while (!m_stop.load()) {
            if (::symlink(outside.constData(), link.constData()) == 0)
                ::rename(link.constData(), name.constData());
            if (::link(inside.constData(), copy.constData()) == 0)
                ::rename(copy.constData(), name.constData());
        }
    });
}

LinkSwapper::~LinkSwapper()
{
    // The stop flag is set before the join, so the thread finishes its current pass and then
    // leaves the loop.
    m_stop = true;
    m_thread.join();
}
