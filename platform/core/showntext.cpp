/*
 * Returns a copy of the text with each "&" or each "[*]" doubled; the caller's text is left
 * unchanged.
 */
#include "showntext.h"

namespace ShownText {

QString menuItem(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString caption(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace ShownText
