#include "specialfiles.h"

#include <QFile>
#include <QtTest>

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
