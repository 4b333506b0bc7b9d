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

QFont shownFont(const QFont &font)
{
    QFont shown = font;
    const QString family = shownFamily(font.family());
    shown.setFamily(family);
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.isEmpty() || styles.contains(QFontDatabase::styleString(shown)))
        return shown;
    // Of the family's styles with this weight and slant the plainest (the shortest name:
    // "Book" before "Condensed").
    QString best;
    for (const QString &style : styles) {
        const QFont candidate = QFontDatabase::font(family, style, 12);
        if (candidate.weight() != font.weight() || candidate.italic() != font.italic())
            continue;
        if (best.isEmpty() || style.size() < best.size())
            best = style;
    }
    if (!best.isEmpty())
        shown.setStyleName(best);
    return shown;
}

QFont keptFont(const QFont &chosen, const QFont &initial, const QFont &shownAtStart)
{
    if (chosen == shownAtStart)
        return initial;
    QFont kept = chosen;
    if (chosen.family() == shownAtStart.family()) {
        // The stand-in's style names are not the font's own: weight and slant say it.
        kept.setFamily(initial.family());
        kept.setStyleName(initial.styleName());
    } else {
        kept.setFamily(storedFamily(chosen.family()));
    }
    return kept;
}

std::optional<QFont> askFont(QWidget *parent, const QFont &initial, const QString &title)
{
    QFontDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setCurrentFont(shownFont(initial));
    // A family that the dialog cannot show at all (neither it nor a stand-in installed)
    // shows as another one: left so, the font keeps its own.
    const QFont shownAtStart = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return keptFont(dialog.selectedFont(), initial, shownAtStart);
}

} // namespace FontStandIns
