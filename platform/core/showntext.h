#pragma once

#include <QString>

// Text from a file or the user (names, file names, folders) as the widgets that show it
// must be given it so that it shows exactly as written. Labels: ShownText::label
// (shownlabel.h); HTML put together: QString::toHtmlEscaped.
namespace ShownText {

// For a menu item's caption: "&" doubled, so that it is shown instead of marking the next
// character as the item's key.
QString menuItem(const QString &text);

// For a window caption: every "[*]" doubled, so that Qt shows it instead of taking it for
// the place of the window's modified mark.
QString caption(const QString &text);

} // namespace ShownText
