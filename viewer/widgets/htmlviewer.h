#pragma once

// The information viewer of the browse view: a QTextBrowser that shows one material page
// handed to it as a string, takes its pictures only from the images folder, reports left
// clicks on pictures and offers "Copy picture " on a right click.
//
// Its default font and background are the preferences "Fontname", "FontSize" and
// "HTMLColor" (defaultFontName, defaultFontSize, defaultBackgroundValue); InfoBackgrounds
// and InfoTextSizes below are the choices of the "Information text background" and
// "Information text" menus.

#include "imagerequest.h"
#include "windowscolour.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QTextBrowser>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;

// "Information text background" items.
struct InfoBackgroundItem
{
    const char *objectName;
    const char *caption;
    int tag;
    quint32 color;    // Windows colour value
};
inline constexpr std::array<InfoBackgroundItem, 3> InfoBackgrounds{{
    {"WhiteBgn1", "white", 0, 0xFFFFFF},
    {"BlueBgn1", "pale blue", 1, 0xFFEAD9},
    {"YellowBgn1", "pale yellow", 2, 0xE1FFFF},
}};
// Index into InfoBackgrounds of the item to tick for this background, -1 for none.
int InfoBackgroundTick(quint32 background);
// The colour of the item with this tag; nothing for another tag.
std::optional<quint32> InfoBackgroundForTag(int tag);

// "Information text" items; "Other.." has tag 0 and opens the font dialog.
struct InfoTextSizeItem
{
    const char *objectName;
    const char *caption;
    int tag;
};
inline constexpr std::array<InfoTextSizeItem, 4> InfoTextSizes{{
    {"N10point1", "10 point", 10},
    {"N12point1", "12 point", 12},
    {"N14point1", "14 point", 14},
    {"UserSize", "Other..", 0},
}};
// Index into InfoTextSizes of the item to tick for this font size ("Other.." when it is
// none of the three sizes).
int InfoTextSizeTick(int fontSize);

class HtmlViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlViewer(QWidget *parent = nullptr);

    void setImagesDir(const QString &dir);
    QString imagesDir() const { return m_imagesDir; }

    // Shows html, loaded from the string without a base folder, exactly as written; html
    // beyond what Qt reads and lays out in good time shows as its text (DocumentBounds).
    void loadFromString(const QString &html);

    QString defaultFontName() const { return m_fontName; }
    int defaultFontSize() const { return m_fontSize; }
    void setDefaultFont(const QString &name, int pointSize);
    QString fixedFontName() const { return QStringLiteral("Courier New"); }

    quint32 defaultBackgroundValue() const { return m_background; }
    void setDefaultBackgroundValue(quint32 value);

    // Print settings of the page (margins in centimetres) and the help context.
    QMarginsF printMargins() const { return {2.0, 2.0, 2.0, 2.0}; }
    double printScale() const { return 1.0; }
    static constexpr int HelpContext = 210;

    // The picture reference under a viewport position, or an empty string.
    QString pictureAt(const QPoint &viewportPos) const;
    // The decoded bitmap of a picture of the current page, null when it has none.
    QImage pictureBitmap(const QString &source) const;

    // Right click at a viewport position: PopupImage := the picture there when it has a
    // bitmap, CopyImage1 enabled accordingly. Returns whether the popup should open.
    bool preparePicturePopup(const QPoint &viewportPos);
    const QImage &popupImage() const { return m_popupImage; }

    QMenu *PicPopup;
    QAction *CopyImage1;    // "Copy picture "

signals:
    // A left click on a picture whose file exists inside the images folder.
    void pictureClicked(const QString &filePath);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // What a page shows for a picture it cannot have: an empty, transparent picture.
    static const QImage &noPicture();
    void copyImage();

    QString m_imagesDir;
    QString m_fontName;
    int m_fontSize = 14;
    quint32 m_background = 0xFFFFFF;
    QByteArray m_imageStream;
    // The decoded pictures of the shown page by reference, with the file's state when it
    // was read: a page shown again (a new font size, the same material chosen again) takes
    // them from here instead of decoding its files again. Pictures that the next page
    // does not name are dropped with it.
    struct DecodedPicture
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    QHash<QString, DecodedPicture> m_pictures;
    QImage m_popupImage;
    QString m_pressedPicture;
};

// Applies a text-size item of "Information text": 10, 12 or 14 set the viewer's default
// font size; tag 0 ("Other..") asks chooseFont, preset to the viewer's default font, and
// on a font sets its family and point size. Returns whether anything changed (the caller
// then shows the selected material again). Without chooseFont the font dialog of
// FontStandIns::askFont is used (a font this machine lacks shows as its stand-in).
using FontChooser = std::function<std::optional<QFont>(const QFont &initial)>;
bool ApplyInfoTextSize(HtmlViewer &viewer, int tag, const FontChooser &chooseFont = {});
