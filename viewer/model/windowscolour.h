#pragma once

#include <QColor>

// Windows colour values ($00BBGGRR), as the registry keeps the viewer's background and
// the project file the colours of the cutting list's fonts.
QColor colorFromWindowsValue(quint32 value);
quint32 ColorToWindowsValue(const QColor &color);
