#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QFontDialog;
class QPushButton;

// A font with the colour its text is drawn in.
struct FontColourChoice
{
    QFont Font;
    QColor Colour;
};

// Asks for a font and its colour, starting from the given ones; nothing when cancelled.
// Tests answer it in place of the dialog.
using FontColourChooser =
    std::function<std::optional<FontColourChoice>(const QFont &initial, const QColor &colour)>;

// The font dialog with effects: scalable fonts, style, size, underline and strikeout,
// and the text colour.
class FontColourDialog : public QDialog
{
    Q_OBJECT
public:
    FontColourDialog(QWidget *parent, const QFont &initial, const QColor &colour);

    // The chosen font; its family is the name to keep in files (FontStandIns::storedFamily).
    QFont selectedFont() const;
    QColor selectedColour() const { return m_colour; }

    // Shows the dialog; nothing when it is cancelled.
    static std::optional<FontColourChoice> ask(QWidget *parent, const QFont &initial,
                                               const QColor &colour);

private:
    void chooseColour();
    void showColour();

    QFontDialog *m_fonts;
    QPushButton *m_colourButton;
    QColor m_colour;
    QFont m_initial;
    QFont m_shownAtStart;
};
