/*
 * Converts QColor to and from $00BBGGRR values: red in the low byte, top byte ignored.
 */
#include "windowscolour.h"

QColor colorFromWindowsValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 ColorToWindowsValue(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
