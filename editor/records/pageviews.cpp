/*
 * Sets up a read-only browsing view and answers its image lookups through the owner's request
 * function, decoding the returned bytes.
 */
#include "pageviews.h"

#include "documentbounds.h"
#include "imagerequest.h"
#include "richtextpictures.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

PageViewer::PageViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setMinimumWidth(DocumentBounds::NarrowestView);
}

QVariant PageViewer::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return refusedResource(type); // pages take nothing else, from anywhere
    QImage picture;
    if (m_request) {
        // A null buffer, or bytes that fail to decode, leave picture null, so noPictureImage() is
        // returned instead.
        if (const QByteArray *stream = m_request(name.toString()))
            picture = QImage::fromData(*stream);
    }
    return picture.isNull() ? noPictureImage() : picture;
}
