#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// Makes a named pipe at path (nothing ever writes to it: opening it for reading waits
// for ever); a failure fails the test.
void makeFifo(const QString &path);

// Ends the test program when it is still running after seconds: a read that hangs fails
// the test instead of stalling the suite.
class HangGuard
{
public:
    explicit HangGuard(unsigned seconds = 20);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};

// Records which files inside folder are opened, by anyone, from its making on (inotify):
// a test of what a program reads. Only files directly inside folder are seen.
class OpenedFiles
{
public:
    explicit OpenedFiles(const QString &folder);
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles &) = delete;
    OpenedFiles &operator=(const OpenedFiles &) = delete;

    // The names of the files opened so far, each once, in the order first opened.
    QStringList names();

private:
    int m_fd = -1;
    QStringList m_names;
};

// Another program at work in a folder: from a thread of its own, until it is destroyed,
// puts at path a link to outside, then a hard link to inside, again and again, each by a
// rename (so path always names one or the other).
class LinkSwapper
{
public:
    LinkSwapper(const QString &path, const QString &outside, const QString &inside);
    ~LinkSwapper();
    LinkSwapper(const LinkSwapper &) = delete;
    LinkSwapper &operator=(const LinkSwapper &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
