#include "commandicons.h"

#include <QFile>

static void initResources()
{
    // The icons live in this static library: their resource is registered once by hand.
    static const bool done = [] {
        Q_INIT_RESOURCE(commandicons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace CommandIcons {

namespace {

QIcon themed(const QString &themeName)
{
    return QIcon::fromTheme(themeName, bundled(themeName));
}

} // namespace

QIcon bundled(const QString &themeName)
{
    initResources();
    const QString path = QStringLiteral(":/commandicons/") + themeName + QStringLiteral(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon print()
{
    return themed(QStringLiteral("document-print"));
}

QIcon copy()
{
    return themed(QStringLiteral("edit-copy"));
}

QIcon font()
{
    return themed(QStringLiteral("preferences-desktop-font"));
}

} // namespace CommandIcons
