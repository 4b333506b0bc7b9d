#include "papercopy.h"

#include "richtextpictures.h"

#include <QTextDocument>
#include <QUrl>

namespace PaperCopy {

std::unique_ptr<QTextDocument> of(const QTextDocument &doc)
{
    // A document asks its parent for what it does not hold, as the view's document asks
    // the view; the resources it holds itself are copied with it.
    std::unique_ptr<QTextDocument> copy(doc.clone(doc.parent()));
    if (!doc.parent()) {
        copy->setResourceProvider([](const QUrl &name) {
            return RichTextPictures::resource(QTextDocument::ImageResource, name);
        });
    }
    return copy;
}

void settleLayout(QTextDocument &doc)
{
    doc.pageCount(); // the first layout, whole
    doc.markContentsDirty(0, doc.characterCount());
    doc.pageCount();
}

} // namespace PaperCopy
