#include "specialfiles.h"

#include <QFile>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

void makeFifo(const QString &path)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        QFAIL("cannot make a named pipe");
}

HangGuard::HangGuard(unsigned seconds)
{
    ::alarm(seconds); // SIGALRM ends the process
}

HangGuard::~HangGuard()
{
    ::alarm(0);
}

LinkSwapper::LinkSwapper(const QString &path, const QString &outside, const QString &inside)
{
    const QByteArray name = QFile::encodeName(path), link = QFile::encodeName(path + ".link"),
                     copy = QFile::encodeName(path + ".copy");
    m_thread = std::thread([this, name, link, copy, outside = QFile::encodeName(outside),
                            inside = QFile::encodeName(inside)] {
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
    m_stop = true;
    m_thread.join();
}
