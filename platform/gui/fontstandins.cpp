#include "fontstandins.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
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

QString shownFamily(const QString &family)
{
    if (family.isEmpty() || QFontDatabase::hasFamily(family))
        return family;
    // Qt keeps substitutes in lower case: the dialog lists the installed spelling.
    const QStringList installed = QFontDatabase::families();
    for (const QString &substitute : QFont::substitutes(family)) {
        for (const QString &name : installed) {
            if (name.compare(substitute, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return family;
}

std::optional<QFont> askFont(QWidget *parent, const QFont &initial, const QString &title)
{
    QFont shown = initial;
    shown.setFamily(shownFamily(initial.family()));
    QFontDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setCurrentFont(shown);
    // A family that the dialog cannot show at all (neither it nor a stand-in installed)
    // shows as another one: left so, the font keeps its own.
    const QString shownAtStart = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog.selectedFont();
    chosen.setFamily(chosen.family() == shownAtStart ? initial.family() : storedFamily(chosen.family()));
    return chosen;
}

} // namespace FontStandIns
