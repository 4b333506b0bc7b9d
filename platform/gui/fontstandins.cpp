#include "fontstandins.h"

#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>

namespace FontStandIns {

const QList<StandIn> &table()
{
    static const QList<StandIn> standIns{
        {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    return standIns;
}

void install()
{
    for (const StandIn &standIn : table()) {
        // A machine that has the real font keeps it. (A second call adds nothing: Qt keeps
        // each substitute once.)
        if (QFontDatabase::hasFamily(standIn.windowsFamily))
            continue;
        QFont::insertSubstitution(standIn.windowsFamily, standIn.freeFamily);
    }
}

QString storedFamily(const QString &family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString name = family;
    name.remove(foundry);
    for (const StandIn &standIn : table()) {
        if (name.compare(standIn.freeFamily, Qt::CaseInsensitive) == 0
            && QFont::substitutes(standIn.windowsFamily).contains(standIn.freeFamily, Qt::CaseInsensitive))
            return standIn.windowsFamily;
    }
    return name;
}

} // namespace FontStandIns
