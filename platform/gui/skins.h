#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

// The skins of both programs: named colour palettes over the Fusion style.
namespace Skins {

// "Default", "Dream", "Office 2003", "Office 2007 Blue", "Leopard", in this order.
QStringList names();

// The canonical name of a skin (found without regard to case), or empty when none has it.
QString find(const QString &name);

// The palette of a skin; the Fusion palette for "Default" and for an unknown name.
QPalette palette(const QString &name);

// Switches the application to the skin; false (and nothing changes) for an unknown name.
bool apply(const QString &name);

// The skin in use: "Default" until another is applied.
QString current();

} // namespace Skins
