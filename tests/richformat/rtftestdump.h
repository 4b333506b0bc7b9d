/*
 * Turns a QTextDocument into lines of text by walking its root frame recursively. Tables get
 * TABLE, CELL and END TABLE lines, other frames are entered without a marker, and each block gives
 * a P line of paragraph format, a mark line, and one line per text fragment or picture. Character
 * formats are resolved against the document's default font, so an unset size or weight prints the
 * same as one set to the default. Pictures are reduced to sizes and MD5 digests. Lists are
 * numbered by first appearance through one list shared across the whole walk.
 */
#pragma once

// A canonical text of what a QTextDocument shows (effective formats, tables, lists,
// pictures), so that two documents can be compared in tests.

#include "richtextpictures.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace RtfTestDump {

inline QString colour(const QBrush &brush, bool set)
{
    // An unset or NoBrush brush prints "-". Otherwise QColor::name gives "#rrggbb", which drops
    // any alpha.
    return set && brush.style() != Qt::NoBrush ? brush.color().name() : QStringLiteral("-");
}

inline QString charText(const QTextDocument &doc, const QTextCharFormat &f)
{
    // The family comes from Rtf::fontFamily with the default font as fallback. Size and weight
    // fall back to the default font when unset, and any weight from DemiBold up prints "b".
    // Vertical alignment prints only for subscript or superscript and is 0 otherwise. A run with
    // no properties in a 10-point default document prints size 10, v0, fg- and bg-.
    const QFont def = doc.defaultFont();
    const QString family = Rtf::fontFamily(f, def);
    const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : def.pointSizeF();
    const bool bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : def.bold();
    return QStringLiteral("{%1 %2%3%4%5%6 v%7 fg%8 bg%9}")
        .arg(family)
        .arg(size)
        .arg(bold ? QStringLiteral(" b") : QString())
        .arg(f.fontItalic() ? QStringLiteral(" i") : QString())
        .arg(f.fontUnderline() ? QStringLiteral(" u") : QString())
        .arg(f.fontStrikeOut() ? QStringLiteral(" s") : QString())
        .arg(f.verticalAlignment() == QTextCharFormat::AlignSubScript || f.verticalAlignment() == QTextCharFormat::AlignSuperScript
                 ? int(f.verticalAlignment())
                 : 0)
        .arg(colour(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)))
        .arg(colour(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)));
}

inline QString imageText(const QTextDocument &doc, const QTextImageFormat &f)
{
    const RichTextPictures::Stored stored = RichTextPictures::stored(doc, f.name());
    QImage image;
    // Stored pictures other than PNG or JPEG are not decoded. They print their kind, parameter,
    // the MD5 of the stored bytes and the shown size rounded to whole units.
    if (stored.isValid() && stored.kind != QLatin1String("png") && stored.kind != QLatin1String("jpeg"))
        return QStringLiteral("[raw %1 %2 %3 %4x%5]")
            .arg(stored.kind)
            .arg(stored.kindParam)
            .arg(QString::fromLatin1(QCryptographicHash::hash(stored.data, QCryptographicHash::Md5).toHex()))
            .arg(qRound(f.width()))
            .arg(qRound(f.height()));
    // Otherwise the picture is decoded from the stored bytes or from the document's image
    // resource, which may be held as QImage, QPixmap or raw bytes. Anything else leaves a null
    // image, which prints 0x0.
    if (stored.isValid())
        image.loadFromData(stored.data);
    else {
        const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.typeId() == QMetaType::QImage)
            image = v.value<QImage>();
        else if (v.typeId() == QMetaType::QPixmap)
            image = v.value<QPixmap>().toImage();
        else if (v.typeId() == QMetaType::QByteArray)
            image.loadFromData(v.toByteArray());
    }
    // Converting to one pixel format makes the digest depend only on the pixels, not on how the
    // image was held. The shown size falls back to the pixel size and prints with two decimals.
    image = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bits(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return QStringLiteral("[image %1x%2 %3 shown %4x%5]")
        .arg(image.width())
        .arg(image.height())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex()))
        .arg(f.hasProperty(QTextFormat::ImageWidth) ? f.width() : image.width(), 0, 'f', 2)
        .arg(f.hasProperty(QTextFormat::ImageHeight) ? f.height() : image.height(), 0, 'f', 2);
}

inline QString blockText(const QTextDocument &doc, const QTextBlock &block, QList<const QTextList *> &lists)
{
    const QTextBlockFormat bf = block.blockFormat();
    // %10 is the highest placeholder, so it takes the last argument, the page-break flag, right
    // after "P". Left margin and text indent print 0 for list items, so only the list line below
    // describes their indent.
    QString out = QStringLiteral("P%10 a%1 l%2 r%3 i%4 t%5 b%6 h%7/%8 bg%9")
                      .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                      .arg(block.textList() ? 0.0 : bf.leftMargin())
                      .arg(bf.rightMargin())
                      .arg(block.textList() ? 0.0 : bf.textIndent())
                      .arg(bf.topMargin())
                      .arg(bf.bottomMargin())
                      .arg(bf.lineHeight())
                      .arg(bf.lineHeightType())
                      .arg(colour(bf.background(), bf.hasProperty(QTextFormat::BackgroundBrush)))
                      .arg(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? QStringLiteral(" page") : QString());
    for (const QTextOption::Tab &tab : bf.tabPositions())
        out += QStringLiteral(" tab%1/%2").arg(tab.position).arg(int(tab.type));
    if (const QTextList *list = block.textList()) {
        // A list gets its number the first time one of its blocks is seen, and the shared list
        // keeps that number for later blocks, even across table cells.
        if (!lists.contains(list))
            lists.append(list);
        out += QStringLiteral(" list%1 style%2 indent%3")
                   .arg(lists.indexOf(list))
                   .arg(int(list->format().style()))
                   .arg(list->format().indent());
    }
    // The block's own character format, the format of the paragraph mark, is printed separately
    // from the runs.
    out += QStringLiteral(" mark") + charText(doc, block.charFormat()) + QLatin1Char('\n');
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat cf = fr.charFormat();
        if (cf.isImageFormat()) {
            // One fragment may hold several picture characters with the same format, so one line
            // is written per character.
            for (qsizetype i = 0; i < fr.text().size(); ++i)
                out += QStringLiteral("  ") + imageText(doc, cf.toImageFormat()) + QLatin1Char('\n');
        } else {
            out += QStringLiteral("  ") + charText(doc, cf) + QLatin1Char('"') + fr.text() + QLatin1String("\"\n");
        }
    }
    return out;
}

inline void frameText(const QTextDocument &doc, const QTextFrame *frame, QString &out, QList<const QTextList *> &lists)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            const QTextTableFormat tf = table->format();
            out += QStringLiteral("TABLE %1x%2 align%3 pad%4 left%5 widths")
                       .arg(table->rows())
                       .arg(table->columns())
                       .arg(int(tf.alignment() & Qt::AlignHorizontal_Mask))
                       .arg(tf.cellPadding())
                       .arg(tf.leftMargin());
            for (const QTextLength &l : tf.columnWidthConstraints())
                out += QStringLiteral(" %1").arg(l.rawValue());
            out += QLatin1Char('\n');
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt returns the spanning cell for each covered position. A cell spanning
                    // columns 0–1 comes back at (0,1) with column 0, so the loop skips it there
                    // and prints each cell once, at its top-left.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    // A side with no border property of its own prints the table's border width.
                    auto side = [&](QTextFormat::Property p) {
                        return cf.hasProperty(p) ? cf.doubleProperty(p) : tf.border();
                    };
                    out += QStringLiteral("CELL %1,%2 span %3x%4 bg%5 valign%6 borders %7 %8 %9 %10\n")
                               .arg(r)
                               .arg(c)
                               .arg(cell.rowSpan())
                               .arg(cell.columnSpan())
                               .arg(colour(cf.background(), cf.hasProperty(QTextFormat::BackgroundBrush)))
                               .arg(int(cf.verticalAlignment()))
                               .arg(side(QTextFormat::TableCellTopBorder))
                               .arg(side(QTextFormat::TableCellLeftBorder))
                               .arg(side(QTextFormat::TableCellBottomBorder))
                               .arg(side(QTextFormat::TableCellRightBorder));
                    // Only the cell's direct blocks are printed. A frame inside a cell gives an
                    // invalid currentBlock and is passed over.
                    for (QTextFrame::iterator ci = cell.begin(); !ci.atEnd(); ++ci)
                        if (ci.currentBlock().isValid())
                            out += blockText(doc, ci.currentBlock(), lists);
                }
            }
            out += QStringLiteral("END TABLE\n");
        } else if (it.currentFrame()) {
            // Frames that are not tables are printed inline with no marker line.
            frameText(doc, it.currentFrame(), out, lists);
        } else {
            out += blockText(doc, it.currentBlock(), lists);
        }
    }
}

inline QString dump(const QTextDocument &doc)
{
    QString out;
    // Each dump starts an empty list table, so list numbering begins at 0 for every document
    // compared.
    QList<const QTextList *> lists;
    frameText(doc, doc.rootFrame(), out, lists);
    return out;
}

} // namespace RtfTestDump
