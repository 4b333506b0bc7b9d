#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// The Windows fonts that pages, settings and forms name ("Comic Sans MS", "Tahoma",
// "Arial", "Times New Roman", "Courier New") and the free fonts that stand in for them
// on Linux (installed with the build's packages). The names in files and settings stay
// the Windows names; Qt draws them with the stand-in.
namespace FontStandIns {

struct StandIn
{
    QString windowsFamily;
    QString freeFamily;
};

// Every Windows family with its stand-in, in a fixed order.
const QList<StandIn> &table();

// Registers each stand-in as the substitute of its Windows family (QFont::insertSubstitution),
// unless the Windows font itself is installed. Call once at start-up, after the
// application object exists.
void install();

// The family name to keep in a file for a font the user chose: the family alone, without
// the foundry that Qt appends when several foundries make it ("Nimbus Sans [urw]" is
// kept as "Nimbus Sans"), and the Windows name for a registered stand-in ("Liberation
// Sans" is kept as "Arial").
QString storedFamily(const QString &family);

// The family that a font dialog, which lists installed families only, shows for a family
// that files and settings name: its registered stand-in where this machine lacks the font
// itself ("Liberation Sans" for "Arial"), else the family as it is.
QString shownFamily(const QString &family);
// The font that a font dialog is preset to for font: its family as shownFamily, and the
// style of that family with font's weight and slant (a family whose plain style is not
// called "Normal" or "Regular", such as "Book", would otherwise show in another style).
QFont shownFont(const QFont &font);
// The font to keep from a dialog preset to shownFont(initial) that showed shownAtStart:
// initial itself when nothing was changed; initial's family (with the weight, slant and
// size chosen) when only the style or size was; else the font chosen under storedFamily.
QFont keptFont(const QFont &chosen, const QFont &initial, const QFont &shownAtStart);

// Qt's font dialog (scalable fonts) preset to initial through its stand-in. The font
// chosen comes back under the family to keep: initial's own while the user left the
// family as the dialog showed it, else storedFamily of the one chosen. Nothing when
// cancelled.
std::optional<QFont> askFont(QWidget *parent, const QFont &initial, const QString &title = QString());

} // namespace FontStandIns
