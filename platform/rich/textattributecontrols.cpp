#include "textattributecontrols.h"

#include "richtexttools.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

TextAttributeControls::TextAttributeControls(RichTextTools *tools, QToolBar *toolBar, const char *sizeName,
                                             const char *colourName, const char *paletteName)
    : QObject(tools->editor())
    , m_tools(tools)
    , m_editor(tools->editor())
{
    m_sizeBox = tools->createFontSizeBox(toolBar, sizeName);
    m_sizeBox->setToolTip(QStringLiteral("Font size"));
    m_sizeBox->setKeyboardTracking(false); // a typed size applies when it is complete
    toolBar->addWidget(m_sizeBox);
    connect(m_sizeBox, &QSpinBox::valueChanged, this, &TextAttributeControls::sizeChosen);

    m_palette = RichTextTools::createPalette(toolBar, paletteName, [this](const QColor &colour) {
        showColour(colour);
        emit colourChosen(colour);
    });
    m_colourButton = toolBar->addAction(QStringLiteral("Text colour"));
    m_colourButton->setObjectName(QLatin1String(colourName));
    m_colourButton->setToolTip(QStringLiteral("Text colour"));
    m_colourButton->setMenu(m_palette);
    connect(m_colourButton, &QAction::triggered, this, [this] { emit colourChosen(m_colour); });
    if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(m_colourButton)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    drawColourButton();

    m_editor->viewport()->installEventFilter(this);
}

void TextAttributeControls::applySize(int points)
{
    if (m_tools && points > 0)
        m_tools->setFontPointSize(points);
}

void TextAttributeControls::applyColour(const QColor &colour)
{
    if (!m_tools || !colour.isValid())
        return;
    showColour(colour);
    m_tools->setTextColour(colour);
}

void TextAttributeControls::followCursor()
{
    if (!m_editor)
        return;
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush
                              ? format.foreground().color()
                              : QColor(Qt::black);
    showColour(colour);
    const int points = qRound(pointSizeOf(format));
    if (points > 0 && m_sizeBox->value() != points) {
        // Showing the size is not choosing it: the box's change signal must not reach
        // the text (a selection across sizes would otherwise become all one size).
        const QSignalBlocker block(m_sizeBox);
        m_sizeBox->setValue(points);
    }
}

double TextAttributeControls::pointSizeOf(const QTextCharFormat &format) const
{
    // The document keeps each format's font resolved against its default font, with the
    // sizes relative to it (headings, <big>, <small>, <font size>) scaled as it lays the
    // text out: a point size of the format's own is no guide, a relative size wins over it.
    // A format without a size of any kind has the default font's.
    const bool sized = format.hasProperty(QTextFormat::FontSizeAdjustment)
                       || format.hasProperty(QTextFormat::FontPointSize)
                       || format.hasProperty(QTextFormat::FontPixelSize);
    const QFont font = sized ? format.font() : m_editor->document()->defaultFont();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize() * 72.0 / m_editor->logicalDpiY();
    return m_editor->document()->defaultFont().pointSizeF();
}

void TextAttributeControls::showColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    drawColourButton();
}

void TextAttributeControls::drawColourButton()
{
    QPixmap icon(32, 28);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    QFont font = m_sizeBox->font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(m_sizeBox->palette().color(QPalette::ButtonText));
    p.drawText(QRect(6, 2, 20, 18), Qt::AlignCenter, QStringLiteral("A"));
    p.fillRect(QRect(6, 22, 20, 4), m_colour);
    p.end();
    m_colourButton->setIcon(QIcon(icon));
}

bool TextAttributeControls::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            m_mouseHeld = true;
            emit mouseHeldChanged(true);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseHeld = false;
            emit mouseHeldChanged(false);
        }
    }
    return QObject::eventFilter(watched, event);
}
