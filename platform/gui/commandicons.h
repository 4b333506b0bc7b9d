#pragma once

#include <QIcon>

// The icons of commands that have one of their own: the icon theme's, where the theme
// has it, else the one bundled with the programs.
namespace CommandIcons {

QIcon print();
QIcon copy();
// Choosing a font ("Set font").
QIcon font();

// The bundled icon alone (what a machine without an icon theme shows).
QIcon bundled(const QString &themeName);

} // namespace CommandIcons
