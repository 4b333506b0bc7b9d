/*
 * Implements the information viewer and the lookups between stored preferences and ticked menu
 * items. loadResource refuses everything but pictures, resolves each picture only inside
 * m_imagesDir, fetches its bytes through ViewerImageRequest and keeps the decoded result in
 * m_pictures, keyed by reference and checked against the file's path, modification time and size;
 * loadFromString prunes that cache before each page. A left press and release on the same picture
 * emit pictureClicked, and the context menu copies the picture under the cursor. ApplyInfoTextSize
 * changes the default font from a menu tag.
 */
#include "htmlviewer.h"

#include "fontstandins.h"
#include "documentbounds.h"
#include "imagerequest.h"
#include "richtextpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

int InfoBackgroundTick(quint32 background)
{
    // A colour matching none of the three items gives -1, and nothing is ticked.
    for (std::size_t i = 0; i < InfoBackgrounds.size(); ++i) {
        if (InfoBackgrounds[i].color == background)
            return int(i);
    }
    return -1;
}

std::optional<quint32> InfoBackgroundForTag(int tag)
{
    for (const InfoBackgroundItem &item : InfoBackgrounds) {
        if (item.tag == tag)
            return item.color;
    }
    return std::nullopt;
}

int InfoTextSizeTick(int fontSize)
{
    // The loop stops before the last item, so the tag 0 of "Other.." never matches a size; any
    // size other than 10, 12 or 14, say 11, falls through to index 3.
    for (std::size_t i = 0; i + 1 < InfoTextSizes.size(); ++i) {
        if (InfoTextSizes[i].tag == fontSize)
            return int(i);
    }
    return int(InfoTextSizes.size()) - 1;
}

HtmlViewer::HtmlViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("Viewer"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setMinimumWidth(DocumentBounds::NarrowestView);
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, tt, code, kbd, samp { font-family: \"%1\"; }").arg(fixedFontName()));
    // Sets m_fontName and m_fontSize along with the widget and document fonts, so the getters
    // report these values from the start.
    setDefaultFont(QStringLiteral("Comic Sans MS"), 14);
    setDefaultBackgroundValue(0xFFFFFF);

    PicPopup = new QMenu(this);
    PicPopup->setObjectName(QStringLiteral("PicPopup"));
    CopyImage1 = PicPopup->addAction(QStringLiteral("Copy picture "));
    CopyImage1->setObjectName(QStringLiteral("CopyImage1"));
    CopyImage1->setEnabled(false);
    connect(CopyImage1, &QAction::triggered, this, &HtmlViewer::copyImage);
}

void HtmlViewer::setImagesDir(const QString &dir)
{
    m_imagesDir = dir;
}

void HtmlViewer::loadFromString(const QString &html)
{
    m_popupImage = QImage();
    // Keep the decoded pictures that the new page names (its layout asks for them later).
    m_pictures.removeIf([&html](const auto &entry) { return !html.contains(entry.key()); });
    // A page beyond what Qt reads and lays out in good time shows as its text.
    DocumentBounds::setHtml(*document(), html);
    moveCursor(QTextCursor::Start);
}

void HtmlViewer::setDefaultFont(const QString &name, int pointSize)
{
    m_fontName = name;
    m_fontSize = pointSize;
    QFont font(name);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    setFont(font);
    document()->setDefaultFont(font);
}

void HtmlViewer::setDefaultBackgroundValue(quint32 value)
{
    // Only the low 24 bits are kept before the colour is built and stored.
    m_background = value & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colorFromWindowsValue(m_background));
    setPalette(pal);
}

QString HtmlViewer::pictureAt(const QPoint &viewportPos) const
{
    // imageAt works in document coordinates, so the scroll offsets are added to the viewport
    // position.
    const QPointF documentPos = viewportPos + QPointF(horizontalScrollBar()->value(),
                                                      verticalScrollBar()->value());
    return document()->documentLayout()->imageAt(documentPos);
}

const QImage &HtmlViewer::noPicture()
{
    return noPictureImage();
}

QImage HtmlViewer::pictureBitmap(const QString &source) const
{
    if (source.isEmpty())
        return {};
    const QVariant resource = document()->resource(QTextDocument::ImageResource, QUrl(source));
    if (resource.userType() != QMetaType::QImage)
        return {};
    const QImage picture = resource.value<QImage>();
    // The empty picture that loadResource hands out also counts as none, so "Copy picture " stays
    // disabled for it.
    return isNoPicture(picture) ? QImage() : picture;
}

bool HtmlViewer::preparePicturePopup(const QPoint &viewportPos)
{
    m_popupImage = pictureBitmap(pictureAt(viewportPos));
    CopyImage1->setEnabled(!m_popupImage.isNull());
    return CopyImage1->isEnabled();
}

QVariant HtmlViewer::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return refusedResource(type); // pages take nothing else, from anywhere
    const QString source = name.toString();
    const QString path = resolveImagePath(m_imagesDir, source);
    // An unresolved reference gets the empty picture without touching the cache.
    if (path.isEmpty())
        return noPicture();
    const QFileInfo file(path);
    const auto kept = m_pictures.constFind(source);
    // A kept picture is reused only while the reference resolves to the same path and the file's
    // modification time and size are unchanged; otherwise the file is fetched and decoded again.
    if (kept != m_pictures.cend() && kept->path == path && kept->modified == file.lastModified()
        && kept->size == file.size())
        return kept->image;
    QImage picture;
    if (ViewerImageRequest(m_imagesDir, source, m_imageStream))
        picture = QImage::fromData(m_imageStream);
    m_imageStream.clear();
    if (picture.isNull())
        m_pictures.remove(source);
    else
        m_pictures.insert(source, {path, file.lastModified(), file.size(), picture});
    // The text layout loads a picture that it was given nothing for straight from the
    // reference (any file of the machine) or shows a stand-in icon: it gets an empty,
    // transparent picture instead, so that the page shows no picture.
    return picture.isNull() ? noPicture() : picture;
}

void HtmlViewer::mousePressEvent(QMouseEvent *event)
{
    // Only a left press records a picture; any other button clears it, so a later left release
    // cannot match it.
    m_pressedPicture = event->button() == Qt::LeftButton ? pictureAt(event->position().toPoint())
                                                         : QString();
    QTextBrowser::mousePressEvent(event);
}

void HtmlViewer::mouseReleaseEvent(QMouseEvent *event)
{
    QTextBrowser::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString picture = pictureAt(event->position().toPoint());
    // Press and release must fall on the same reference; dragging from one picture onto another
    // emits nothing.
    const bool samePicture = !picture.isEmpty() && picture == m_pressedPicture;
    m_pressedPicture.clear();
    if (!samePicture)
        return;
    const QString path = resolveImagePath(m_imagesDir, picture);
    // The signal carries the resolved file path, not the reference.
    if (!path.isEmpty())
        emit pictureClicked(path);
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent *event)
{
    // The base class is not called, so its own text menu never opens; the event counts as handled
    // even where no picture is.
    event->accept();
    if (preparePicturePopup(event->pos()))
        PicPopup->exec(event->globalPos());
    // exec blocks until the menu closes, so any copyImage has run before the image is dropped.
    m_popupImage = QImage();
}

void HtmlViewer::copyImage()
{
    if (!m_popupImage.isNull())
        QGuiApplication::clipboard()->setImage(m_popupImage);
}

bool ApplyInfoTextSize(HtmlViewer &viewer, int tag, const FontChooser &chooseFont)
{
    if (tag == 10 || tag == 12 || tag == 14) {
        viewer.setDefaultFont(viewer.defaultFontName(), tag);
        return true;
    }
    if (tag != 0)
        return false;
    QFont initial(viewer.defaultFontName());
    initial.setPointSize(viewer.defaultFontSize() > 0 ? viewer.defaultFontSize() : 14);
    // The dialog shows a font this machine lacks through its stand-in; left as it was, the
    // font keeps its own name and nothing changes.
    const std::optional<QFont> chosen =
        chooseFont ? chooseFont(initial) : FontStandIns::askFont(viewer.window(), initial);
    if (!chosen)
        return false;
    // Picking the current family and size again counts as no change, so the caller shows nothing
    // again.
    if (chosen->family() == viewer.defaultFontName() && chosen->pointSize() == viewer.defaultFontSize())
        return false;
    viewer.setDefaultFont(chosen->family(), chosen->pointSize());
    return true;
}
