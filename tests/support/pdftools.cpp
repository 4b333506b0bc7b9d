#include "pdftools.h"

#include <QProcess>
#include <QStandardPaths>

namespace PdfTools {

namespace {

QString infoField(const QString &path, const QString &field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed();
    }
    return QString();
}

} // namespace

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &path)
{
    bool ok = false;
    const int pages = infoField(path, QStringLiteral("Pages:")).toInt(&ok);
    return ok ? pages : -1;
}

QString pageSize(const QString &path)
{
    return infoField(path, QStringLiteral("Page size:"));
}

QString text(const QString &path, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace PdfTools
