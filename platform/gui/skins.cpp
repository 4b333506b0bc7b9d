/*
 * Holds the fixed list of skin names, builds each skin's QPalette and applies it over the Fusion
 * style. find() maps any casing of a name to its listed form, and palette() and apply() go through
 * it, so lookups ignore case. Each named skin is a Scheme of fourteen colours that fromScheme()
 * expands into a full palette. "Default" and unknown names get the Fusion style's standard
 * palette. apply() records the chosen name in a file-level variable, which current() returns.
 */
#include "skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace Skins {

namespace {

// Holds the listed spelling of the last applied skin.
QString g_current = QStringLiteral("Default");

// palette() fills these fields by position, so their declaration order must stay in step with the
// initialiser lists there.
struct Scheme
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, toolTipBase, light, mid, dark, link;
};

// Colours outside the scheme are derived. Midlight, Shadow and LinkVisited are darker shades of
// light, dark and link; tooltip text reuses windowText; placeholder and disabled text use mid.
QPalette fromScheme(const Scheme &s)
{
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::AlternateBase, s.alternateBase);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.buttonText);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.highlightedText);
    p.setColor(QPalette::ToolTipBase, s.toolTipBase);
    p.setColor(QPalette::ToolTipText, s.windowText);
    p.setColor(QPalette::PlaceholderText, s.mid);
    p.setColor(QPalette::Light, s.light);
    p.setColor(QPalette::Midlight, s.light.darker(110));
    p.setColor(QPalette::Mid, s.mid);
    p.setColor(QPalette::Dark, s.dark);
    // darker(150) divides the colour's HSV value by 1.5, so a dark with value 150 gives a shadow
    // with value 100.
    p.setColor(QPalette::Shadow, s.dark.darker(150));
    p.setColor(QPalette::Link, s.link);
    p.setColor(QPalette::LinkVisited, s.link.darker(130));
    const QColor disabled = s.mid;
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled);
    return p;
}

QPalette fusionPalette()
{
    // Created once, on the first call; when the Fusion style cannot be made, a default-constructed
    // QPalette is returned.
    static QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    return fusion ? fusion->standardPalette() : QPalette();
}

} // namespace

QStringList names()
{
    return {QStringLiteral("Default"), QStringLiteral("Dream"), QStringLiteral("Office 2003"),
            QStringLiteral("Office 2007 Blue"), QStringLiteral("Leopard")};
}

QString find(const QString &name)
{
    // Example: "dream" returns "Dream"; a name not in the list returns an empty string.
    for (const QString &n : names()) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

QPalette palette(const QString &name)
{
    const QString skin = find(name);
    if (skin == QLatin1String("Dream")) {
        // Soft lilac and pale violet.
        return fromScheme({QColor(0xEC, 0xE6, 0xF5), QColor(0x2B, 0x1E, 0x45), QColor(0xFB, 0xF9, 0xFF),
                           QColor(0xF2, 0xEC, 0xFA), QColor(0x2B, 0x1E, 0x45), QColor(0xDD, 0xD2, 0xEE),
                           QColor(0x2B, 0x1E, 0x45), QColor(0x8E, 0x6F, 0xC8), Qt::white,
                           QColor(0xFF, 0xFB, 0xE6), QColor(0xFF, 0xFF, 0xFF), QColor(0xA9, 0x9C, 0xC0),
                           QColor(0x6E, 0x60, 0x88), QColor(0x5A, 0x3E, 0xA8)});
    }
    if (skin == QLatin1String("Office 2003")) {
        // Blue toolbars with an orange selection, one fixed colour scheme.
        return fromScheme({QColor(0xC3, 0xDA, 0xF9), Qt::black, Qt::white, QColor(0xE3, 0xEF, 0xFF),
                           Qt::black, QColor(0x9E, 0xBE, 0xF5), Qt::black, QColor(0xFF, 0xC0, 0x6F),
                           Qt::black, QColor(0xFF, 0xFF, 0xE1), QColor(0xE3, 0xEF, 0xFF),
                           QColor(0x6A, 0x8C, 0xCB), QColor(0x00, 0x2D, 0x96), QColor(0x00, 0x33, 0x99)});
    }
    if (skin == QLatin1String("Office 2007 Blue")) {
        return fromScheme({QColor(0xBF, 0xDB, 0xFF), QColor(0x15, 0x42, 0x8B), Qt::white,
                           QColor(0xE7, 0xF0, 0xFC), QColor(0x15, 0x42, 0x8B), QColor(0xD5, 0xE6, 0xFC),
                           QColor(0x15, 0x42, 0x8B), QColor(0xFF, 0xD8, 0x6F), Qt::black,
                           QColor(0xF5, 0xF9, 0xFF), QColor(0xF2, 0xF7, 0xFE), QColor(0x8D, 0xB2, 0xE3),
                           QColor(0x65, 0x8A, 0xC0), QColor(0x1E, 0x5A, 0xAF)});
    }
    if (skin == QLatin1String("Leopard")) {
        // Brushed grey with a graphite-blue selection.
        return fromScheme({QColor(0xD6, 0xD6, 0xD6), QColor(0x1C, 0x1C, 0x1C), QColor(0xF7, 0xF7, 0xF7),
                           QColor(0xED, 0xF3, 0xFE), QColor(0x1C, 0x1C, 0x1C), QColor(0xC8, 0xC8, 0xC8),
                           QColor(0x1C, 0x1C, 0x1C), QColor(0x38, 0x75, 0xD7), Qt::white,
                           QColor(0xFF, 0xFF, 0xE6), QColor(0xF0, 0xF0, 0xF0), QColor(0x9A, 0x9A, 0x9A),
                           QColor(0x5E, 0x5E, 0x5E), QColor(0x1F, 0x5F, 0xC4)});
    }
    // Reached for "Default" and for unknown names, for which find() returns an empty string that
    // matches no branch.
    return fusionPalette();
}

bool apply(const QString &name)
{
    const QString skin = find(name);
    if (skin.isEmpty())
        return false;
    // Only a QApplication has a style and palette to change. Under a plain QCoreApplication the
    // name is still recorded, so current() follows it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The style is set before the palette because switching the application style resets the
        // palette to the initial or system colours.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(palette(skin));
    }
    g_current = skin;
    return true;
}

QString current()
{
    return g_current;
}

} // namespace Skins
