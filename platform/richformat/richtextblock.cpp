#include "richtextblock.h"

#include "codepage.h"
#include "documentbounds.h"
#include "htmlbounds.h"
#include "richtextpictures.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

QPageLayout PageSettings::pageLayout() const
{
    const double w = std::max(1, paperWidth) / 20.0; // twips to points
    const double h = std::max(1, paperHeight) / 20.0;
    const bool wide = landscape || w > h;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const QMarginsF margins(std::max(0, marginLeft) / 20.0, std::max(0, marginTop) / 20.0,
                            std::max(0, marginRight) / 20.0, std::max(0, marginBottom) / 20.0);
    QPageLayout layout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode); // margins as given, even below the printer's minimum
    layout.setMargins(margins);
    return layout;
}

namespace RichTextBlock {

namespace {

qsizetype firstNonBlank(const QByteArray &block)
{
    qsizetype i = 0;
    if (block.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < block.size() && (block[i] == ' ' || block[i] == '\t' || block[i] == '\r' || block[i] == '\n'))
        ++i;
    return i;
}

QString decodeText(const QByteArray &bytes)
{
    if (Cp1252::isValidUtf8(bytes))
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return Cp1252::toUnicode(bytes);
}

// Pictures of an HTML block: inline data becomes an embedded picture; a reference to
// a file is not followed, since a block from a project file must not make the program
// read (and then save into the project) files of the computer it is opened on.
void embedHtmlPictures(QTextDocument &doc)
{
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString name = image.name();
            QString embedded;
            if (name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
                const QVariant value = doc.resource(QTextDocument::ImageResource, QUrl(name));
                if (value.typeId() == QMetaType::QImage && !isNoPicture(value.value<QImage>()))
                    embedded = RichTextPictures::addImage(doc, value.value<QImage>());
                else if (value.typeId() == QMetaType::QPixmap)
                    embedded = RichTextPictures::addImage(doc, value.value<QPixmap>().toImage());
            } else if (RichTextPictures::stored(doc, name).isValid()) {
                continue;
            }
            if (embedded.isEmpty()) {
                // Never a null image: the text layout would load the reference itself.
                doc.addResource(QTextDocument::ImageResource, QUrl(name), noPictureImage());
                continue;
            }
            image.setName(embedded);
            changes.append({fragment.position(), fragment.length(), image});
        }
    }
    for (const Change &change : std::as_const(changes)) {
        QTextCursor cursor(&doc);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// Answers resource requests with what a block may hold (RichTextPictures::resource).
class EmbeddedOnly : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &name) override { return RichTextPictures::resource(type, name); }
};

} // namespace

Format sniff(const QByteArray &block)
{
    const qsizetype start = firstNonBlank(block);
    if (block.mid(start, 5) == "{\\rtf")
        return Format::Rtf;
    if (start < block.size() && block[start] == '<') {
        const QByteArray head = block.mid(start, 1024).toLower();
        static const char *const markers[] = {"<html", "<!doctype", "<body", "<head", "<p", "<div",
                                              "<table", "<span", "<br", "<h1", "<h2", "<h3", "<b>",
                                              "<i>", "<ul", "<ol", "<meta", "<!--", "<?xml"};
        for (const char *marker : markers)
            if (head.startsWith(marker) || (head.contains(marker) && head.contains('>')))
                return Format::Html;
    }
    return Format::PlainText;
}

QString beyond(const QByteArray &block)
{
    EmbeddedOnly answers; // made first, so that it outlives its child
    QTextDocument doc;
    doc.setParent(&answers);
    QString why;
    switch (sniff(block)) {
    case Format::Rtf:
        Rtf::read(block, doc);
        break;
    case Format::Html: {
        const QString html = decodeText(block);
        why = HtmlBounds::beyond(html);
        if (why.isEmpty())
            doc.setHtml(html);
        break;
    }
    case Format::PlainText:
        doc.setPlainText(Cp1252::toUnicode(block));
        break;
    }
    if (why.isEmpty())
        why = DocumentBounds::beyond(doc);
    doc.setParent(nullptr);
    return why;
}

bool load(const QByteArray &block, QTextDocument &doc, RichTextExtras *extras)
{
    if (extras)
        *extras = RichTextExtras();
    // A document's requests go to its parent (a text view answers them); one without a
    // parent would read every reference of the block from the disk itself.
    EmbeddedOnly answers;
    const bool unowned = doc.parent() == nullptr;
    if (unowned)
        doc.setParent(&answers);
    bool asWritten = true;
    switch (sniff(block)) {
    case Format::Rtf: {
        // Judged on a document of its own: doc's layout would lay out what it is given at once.
        EmbeddedOnly scratchAnswers;
        QTextDocument scratch;
        scratch.setParent(&scratchAnswers);
        Rtf::read(block, scratch, extras);
        asWritten = DocumentBounds::beyond(scratch).isEmpty();
        if (asWritten)
            Rtf::read(block, doc);
        else
            DocumentBounds::setText(doc, DocumentBounds::textOf(scratch));
        scratch.setParent(nullptr);
        break;
    }
    case Format::Html:
        asWritten = DocumentBounds::setHtml(doc, decodeText(block));
        if (asWritten)
            embedHtmlPictures(doc);
        break;
    case Format::PlainText: {
        QString text = Cp1252::toUnicode(block);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTextDocument scratch;
        scratch.setDefaultFont(doc.defaultFont());
        scratch.setPlainText(text);
        asWritten = DocumentBounds::beyond(scratch).isEmpty();
        if (asWritten)
            doc.setPlainText(text);
        else
            DocumentBounds::setText(doc, text);
        break;
    }
    }
    if (unowned)
        doc.setParent(nullptr);
    doc.clearUndoRedoStacks();
    doc.setModified(false);
    return asWritten;
}

QByteArray save(const QTextDocument &doc, const RichTextExtras &extras)
{
    return Rtf::write(doc, extras);
}

} // namespace RichTextBlock
