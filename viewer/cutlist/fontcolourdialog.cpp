/*
 * Puts an embedded Qt font dialog and a colour button together in one modal dialog. The
 * constructor shows the initial font through FontStandIns::shownFont and keeps both the initial
 * font and the font shown, so that selectedFont can pass them to FontStandIns::keptFont with the
 * current choice. The colour starts as given, or black when it is invalid. ask runs the whole
 * exchange and yields nothing on cancel.
 */
#include "fontcolourdialog.h"

#include "fontstandins.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

FontColourDialog::FontColourDialog(QWidget *parent, const QFont &initial, const QColor &colour)
    : QDialog(parent), m_colour(colour.isValid() ? colour : QColor(Qt::black))
{
    setObjectName(QStringLiteral("FontColourDialog"));
    setWindowTitle(QStringLiteral("Font"));
    m_fonts = new QFontDialog(initial, this);
    m_fonts->setObjectName(QStringLiteral("FontDialog"));
    // NoButtons leaves OK and Cancel to this dialog's own button box. DontUseNativeDialog and the
    // Widget window flag let the font dialog sit inside the layout as an ordinary child.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts
                        | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    // The dialog lists the installed families only: a font drawn with a stand-in shows
    // as the stand-in, and its own name is kept unless the user picks another family.
    m_fonts->setCurrentFont(FontStandIns::shownFont(initial));
    m_initial = initial;
    m_shownAtStart = m_fonts->currentFont();

    auto *colourLabel = new QLabel(QStringLiteral("&Colour:"), this);
    m_colourButton = new QPushButton(this);
    m_colourButton->setObjectName(QStringLiteral("ColourButton"));
    // Not auto-default, so pressing Enter goes to the dialog's OK and does not open the colour
    // dialog.
    m_colourButton->setAutoDefault(false);
    colourLabel->setBuddy(m_colourButton);
    m_colourButton->setAccessibleName(QStringLiteral("Colour"));
    connect(m_colourButton, &QPushButton::clicked, this, &FontColourDialog::chooseColour);
    showColour();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
}

QFont FontColourDialog::selectedFont() const
{
    return FontStandIns::keptFont(m_fonts->currentFont(), m_initial, m_shownAtStart);
}

void FontColourDialog::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this, QStringLiteral("Colour"));
    // A cancelled colour dialog returns an invalid colour, and the earlier colour is kept.
    if (chosen.isValid()) {
        m_colour = chosen;
        showColour();
    }
}

void FontColourDialog::showColour()
{
    QPixmap swatch(32, 14);
    swatch.fill(m_colour);
    // The temporary painter draws the outline with its default black pen, one pixel inside the 32
    // by 14 swatch.
    QPainter(&swatch).drawRect(0, 0, 31, 13);
    m_colourButton->setIcon(swatch);
    m_colourButton->setText(m_colour.name());
}

std::optional<FontColourChoice> FontColourDialog::ask(QWidget *parent, const QFont &initial,
                                                      const QColor &colour)
{
    FontColourDialog dialog(parent, initial, colour);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontColourChoice{dialog.selectedFont(), dialog.selectedColour()};
}
