/*
 * Pictures reach this editor only through ViewerImageRequest on its images folder; other resource
 * kinds go to refusedResource, and a picture that fails to load shows as noPictureImage.
 */
#include "pageeditor.h"

#include "documentbounds.h"
#include "imagerequest.h"
#include "richtextpictures.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

PageEditor::PageEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setMinimumWidth(DocumentBounds::NarrowestView);
}

QVariant PageEditor::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return refusedResource(type); // pages take nothing else, from anywhere
    QImage picture;
    if (ViewerImageRequest(m_imagesDir, name.toString(), m_imageStream))
        picture = QImage::fromData(m_imageStream);
    // The buffer is emptied after every request, so one picture's bytes never carry into the next.
    m_imageStream.clear();
    return picture.isNull() ? noPictureImage() : picture;
}
