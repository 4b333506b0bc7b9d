#include "documentbounds.h"

#include "htmlbounds.h"
#include "richtextpictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace DocumentBounds {

namespace {

// Qt's layout time per thing, in nanoseconds, as measured on this project's build machine:
// a paragraph, each of its characters, of the lines it wraps into and of its line breaks;
// a table cell, a frame; a list item (each costs as many as its list has items before it);
// a floating frame or table (each costs as many as there are floating ones before it).
// Everything inside a table is gone over NestingFactor times as often as the same outside
// it (the table lays its cells out to find its column widths, then for good), and on pages
// TableOnPages times as long again (a cell is laid out anew on every page it runs over).
constexpr double ParagraphTime = 4000;
constexpr double CharTime = 150;
constexpr double LineTime = 200;
constexpr double BreakTime = 1500;
constexpr double CellTime = 6000;
constexpr double FrameTime = 4000;
constexpr double ListItemTime = 30;
constexpr double FloatTime = 2000;
// A run of characters without a place to break a line (a blank) costs the layout, for
// each line it is broken over, the rest of the run: RunTime times its length times the
// lines it is broken over (its length times the width of a character, over the width).
constexpr double RunTime = 10;
constexpr double NestingFactor = 2;
constexpr double TableOnPages = 2.5;

// Text: a line is this many times its font's size high, a character on average this part
// of it wide. A page break adds at most a page.
constexpr double LineHeightFactor = 1.3;
constexpr double AdvanceFactor = 0.55;
constexpr double PageExtent = 2000;

QString number(double value)
{
    return QString::number(value, 'f', 0);
}

// What a paragraph of text takes: its height and the time to lay it out.
struct Paragraph {
    double extent = 0;
    double time = 0;
};

// chars characters of breaks + 1 lines as written, each wrapping where advance times its
// characters passes width; lines lineHeight high. runs: the sum of the squares of the
// lengths of its runs of characters without a blank.
Paragraph paragraph(double chars, double breaks, double advance, double width, double lineHeight, double runs)
{
    const double wrapped = std::min(chars, advance > 0 && width > 0 ? std::floor(chars * advance / width) : chars);
    const double lines = 1 + breaks + wrapped;
    return {lines * lineHeight,
            ParagraphTime + CharTime * chars + LineTime * wrapped + BreakTime * breaks + RunTime * runs * advance / width};
}

// Adds to runs the squares of the runs of text without a blank; run: the length of the run
// that text goes on (and that may go on after it).
void addRuns(QStringView text, double &run, double &runs)
{
    for (QChar c : text) {
        if (c.isSpace()) {
            runs += run * run;
            run = 0;
        } else {
            ++run;
        }
    }
}

double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return std::max(96.0, screen ? screen->logicalDotsPerInchY() : 96.0);
}

double fontPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(0.0, font.pointSizeF()) * screenDpi() / 72;
}

class Walk
{
public:
    Walk(const QTextDocument &doc, bool pictures)
        : m_doc(doc), m_pictures(pictures), m_defaultFont(doc.defaultFont())
    {
    }

    Estimate run()
    {
        length(m_doc.documentMargin(), "a document margin");
        length(m_doc.indentWidth(), "an indent");
        const double margins = 2 * std::abs(m_doc.documentMargin());
        double extent = margins + flow(m_doc.rootFrame()->begin(), NarrowestWidth - margins, 0)
            + floats(m_doc.rootFrame(), NarrowestWidth - margins, 0);
        extent += frameSpacing(m_doc.rootFrame()->frameFormat());
        m_estimate.extent = extent + m_pageBreaks * PageExtent;
        if (m_estimate.beyond.isEmpty() && m_estimate.extent > MaxExtent)
            m_estimate.beyond = QStringLiteral("would be more than %1 pixels long").arg(number(MaxExtent));
        if (m_estimate.beyond.isEmpty() && m_estimate.layoutTime > MaxLayoutTime)
            m_estimate.beyond = QStringLiteral("would take too long to lay out");
        return m_estimate;
    }

private:
    bool stopped() const { return !m_estimate.beyond.isEmpty(); }

    void spend(double time, int tables)
    {
        m_estimate.layoutTime += tables > 0 ? time * std::pow(NestingFactor, tables) * TableOnPages : time;
    }

    // A length, in pixels (negative ones count by their size).
    void length(double value, const char *what)
    {
        if (!stopped() && !(std::abs(value) <= MaxLength))
            m_estimate.beyond = QStringLiteral("has %1 of more than %2 pixels").arg(QLatin1String(what), number(MaxLength));
    }

    void percent(double value, const char *what)
    {
        if (!stopped() && !(std::abs(value) <= MaxPercent))
            m_estimate.beyond = QStringLiteral("has %1 of more than %2 percent").arg(QLatin1String(what), number(MaxPercent));
    }

    // A width as the layout takes it: pixels, or percent of width.
    double width(const QTextLength &length, double width, const char *what)
    {
        switch (length.type()) {
        case QTextLength::FixedLength:
            this->length(length.rawValue(), what);
            return std::abs(length.rawValue());
        case QTextLength::PercentageLength:
            percent(length.rawValue(), what);
            return width * std::abs(length.rawValue()) / 100;
        default:
            return width;
        }
    }

    // The margins, padding and border a frame (or table) has above and below, checked on
    // every side.
    double frameSpacing(const QTextFrameFormat &format)
    {
        for (double side : {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin()})
            length(side, "a margin");
        length(format.padding(), "a padding");
        length(format.border(), "a border");
        return std::abs(format.topMargin()) + std::abs(format.bottomMargin()) + 2 * std::abs(format.padding())
            + 2 * std::abs(format.border());
    }

    // Floating frames and tables: each is placed against those before it.
    void floating(const QTextFrameFormat &format, int tables)
    {
        if (format.position() != QTextFrameFormat::InFlow)
            spend(FloatTime * ++m_floats, tables);
    }

    double sideSpacing(const QTextFrameFormat &format)
    {
        return std::abs(format.leftMargin()) + std::abs(format.rightMargin()) + 2 * std::abs(format.padding())
            + 2 * std::abs(format.border());
    }

    // Paragraphs and frames from it to its end, laid out width wide (floating frames are
    // gone over apart: see floats()).
    double flow(QTextFrame::iterator it, double width, int tables)
    {
        double extent = 0;
        for (; !it.atEnd() && !stopped(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (child->frameFormat().position() == QTextFrameFormat::InFlow)
                    extent += frame(child, width, tables);
            } else {
                extent += block(it.currentBlock(), width, tables);
            }
        }
        return extent;
    }

    // The floating frames and tables in container (held in its paragraphs, where the
    // walk through them does not meet them): each as high as it is.
    double floats(const QTextFrame *container, double width, int tables)
    {
        double extent = 0;
        const QList<QTextFrame *> children = container->childFrames();
        for (QTextFrame *child : children) {
            if (stopped())
                break;
            if (child->frameFormat().position() != QTextFrameFormat::InFlow)
                extent += frame(child, width, tables);
        }
        return extent;
    }

    double frame(QTextFrame *frame, double width, int tables)
    {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return this->table(table, width, tables);
        const QTextFrameFormat format = frame->frameFormat();
        const double spacing = frameSpacing(format);
        const double inner = std::max(1.0, this->width(format.width(), width, "a frame width") - sideSpacing(format));
        const double height = this->width(format.height(), 0, "a frame height");
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            ++m_pageBreaks;
        floating(format, tables);
        spend(FrameTime, tables);
        return spacing + std::max(height, flow(frame->begin(), inner, tables) + floats(frame, inner, tables));
    }

    double table(QTextTable *table, double width, int tables)
    {
        const int depth = tables + 1;
        m_estimate.tableDepth = std::max(m_estimate.tableDepth, depth);
        if (depth > MaxTableDepth) {
            m_estimate.beyond = QStringLiteral("has tables nested more than %1 deep").arg(MaxTableDepth);
            return 0;
        }
        const int rows = table->rows();
        const int columns = table->columns();
        m_estimate.tableCells += qint64(rows) * columns;
        if (m_estimate.tableCells > HtmlBounds::MaxTableCells) {
            m_estimate.beyond = QStringLiteral("has more than %1 table cells").arg(HtmlBounds::MaxTableCells);
            return 0;
        }
        const QTextTableFormat format = table->format();
        double extent = frameSpacing(format);
        floating(format, tables);
        length(format.cellSpacing(), "a cell spacing");
        length(format.cellPadding(), "a cell padding");
        for (const QTextLength &constraint : format.columnWidthConstraints())
            this->width(constraint, width, "a column width");
        const double height = this->width(format.height(), 0, "a table height");
        const double spacing = std::abs(format.cellSpacing());
        const double tableWidth = this->width(format.width(), width, "a table width") - sideSpacing(format);
        const double columnWidth = std::max(1.0, (tableWidth - spacing * (columns + 1)) / std::max(1, columns));
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            ++m_pageBreaks;
        QList<double> rowHeights(rows, 0.0);
        for (int r = 0; r < rows && !stopped(); ++r) {
            for (int c = 0; c < columns && !stopped(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue; // part of a cell that spans it
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                double padding[4] = {format.cellPadding(), format.cellPadding(), format.cellPadding(), format.cellPadding()};
                const QTextFormat::Property paddings[4] = {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                                                           QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding};
                for (int side = 0; side < 4; ++side) {
                    if (cellFormat.hasProperty(paddings[side]))
                        padding[side] = cellFormat.doubleProperty(paddings[side]);
                    length(padding[side], "a cell padding");
                }
                const double borders[4] = {cellFormat.topBorder(), cellFormat.bottomBorder(), cellFormat.leftBorder(),
                                           cellFormat.rightBorder()};
                for (double border : borders)
                    length(border, "a cell border");
                const double cellWidth = std::max(1.0, columnWidth * cell.columnSpan() - std::abs(padding[2])
                                                           - std::abs(padding[3]) - std::abs(borders[2]) - std::abs(borders[3]));
                spend(CellTime, depth);
                const double contents = flow(cell.begin(), cellWidth, depth);
                rowHeights[r] = std::max(rowHeights[r], std::abs(padding[0]) + std::abs(padding[1]) + std::abs(borders[0])
                                                            + std::abs(borders[1]) + contents);
            }
        }
        double rowsExtent = spacing * (rows + 1);
        for (double h : std::as_const(rowHeights))
            rowsExtent += h;
        return extent + std::max(height, rowsExtent) + floats(table, columnWidth, depth);
    }

    // A character format as far as the layout's extent goes.
    struct Metrics {
        double advance = 0;    // a character, on average
        double wordSpacing = 0;
        double lineHeight = 0;
    };

    const Metrics &metrics(int index, const QTextCharFormat &format)
    {
        const auto found = m_metrics.constFind(index);
        if (found != m_metrics.cend())
            return *found;
        Metrics m;
        const double pixels = fontPixels(format.font().resolve(m_defaultFont));
        if (!stopped() && !(pixels <= MaxFontPixels))
            m_estimate.beyond = QStringLiteral("has a font of more than %1 pixels").arg(number(MaxFontPixels));
        double advance = pixels * AdvanceFactor;
        if (format.fontStretch() > 0) {
            percent(format.fontStretch(), "a font stretch");
            advance = advance * format.fontStretch() / 100;
        }
        if (format.hasProperty(QTextFormat::FontLetterSpacing)) {
            if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing) {
                length(format.fontLetterSpacing(), "a letter spacing");
                advance += std::abs(format.fontLetterSpacing());
            } else {
                percent(format.fontLetterSpacing(), "a letter spacing");
                advance = advance * std::abs(format.fontLetterSpacing()) / 100;
            }
        }
        if (format.hasProperty(QTextFormat::FontWordSpacing)) {
            length(format.fontWordSpacing(), "a word spacing");
            m.wordSpacing = std::abs(format.fontWordSpacing());
        }
        m.advance = advance;
        m.lineHeight = pixels * LineHeightFactor;
        return *m_metrics.insert(index, m);
    }

    // A picture's width and height: its own, else (when asked to) those of the picture the
    // document answers for it.
    QSizeF pictureSize(const QTextImageFormat &image)
    {
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        double w = hasWidth ? image.width() : 0;
        double h = hasHeight ? image.height() : 0;
        if ((!hasWidth || !hasHeight) && m_pictures) {
            const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
            QSize natural;
            if (resource.typeId() == QMetaType::QImage)
                natural = resource.value<QImage>().size();
            else if (resource.typeId() == QMetaType::QPixmap)
                natural = resource.value<QPixmap>().size();
            if (natural.width() > 0 && natural.height() > 0) {
                if (!hasWidth && !hasHeight) {
                    w = natural.width();
                    h = natural.height();
                } else if (!hasHeight) {
                    h = natural.height() * w / natural.width();
                } else {
                    w = natural.width() * h / natural.height();
                }
            }
        }
        length(w, "a picture width");
        length(h, "a picture height");
        return {std::abs(w), std::abs(h)};
    }

    double block(const QTextBlock &block, double width, int tables)
    {
        const QTextBlockFormat format = block.blockFormat();
        length(format.topMargin(), "a margin");
        length(format.bottomMargin(), "a margin");
        length(format.leftMargin(), "a margin");
        length(format.rightMargin(), "a margin");
        length(format.textIndent(), "an indent");
        length(format.indent() * m_doc.indentWidth(), "an indent");
        double indent = std::abs(format.indent() * m_doc.indentWidth());
        if (QTextList *list = block.textList()) {
            const double listIndent = list->format().indent() * m_doc.indentWidth();
            length(listIndent, "an indent");
            indent += std::abs(listIndent);
            spend(ListItemTime * ++m_listItems[list], tables);
        }
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            ++m_pageBreaks;

        double chars = 0;
        double breaks = 0;
        double textWidth = 0;
        double fontHeight = 0;
        double pictures = 0;
        double run = 0;
        double runs = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && !stopped(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            const Metrics &m = metrics(fragment.charFormatIndex(), charFormat);
            fontHeight = std::max(fontHeight, m.lineHeight);
            if (charFormat.isImageFormat()) {
                const QSizeF size = pictureSize(charFormat.toImageFormat());
                textWidth += size.width() * fragment.length();
                pictures += size.height() * fragment.length();
                chars += fragment.length();
                runs += run * run;
                run = 0;
                continue;
            }
            const QString text = fragment.text();
            addRuns(text, run, runs);
            chars += text.size();
            breaks += text.count(QChar::LineSeparator);
            textWidth += text.size() * m.advance + text.count(u' ') * m.wordSpacing;
        }
        if (fontHeight == 0)
            fontHeight = metrics(block.charFormatIndex(), block.charFormat()).lineHeight;

        double lineHeight = fontHeight;
        if (format.hasProperty(QTextFormat::LineHeight)) {
            const double value = format.lineHeight();
            switch (format.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                percent(value, "a line height");
                lineHeight = fontHeight * std::abs(value) / 100;
                break;
            case QTextBlockFormat::FixedHeight:
                length(value, "a line height");
                lineHeight = std::abs(value);
                break;
            case QTextBlockFormat::MinimumHeight:
                length(value, "a line height");
                lineHeight = std::max(fontHeight, std::abs(value));
                break;
            case QTextBlockFormat::LineDistanceHeight:
                length(value, "a line height");
                lineHeight = fontHeight + std::abs(value);
                break;
            default:
                break;
            }
        }
        const double inner = width - std::abs(format.leftMargin()) - std::abs(format.rightMargin()) - indent
            - std::abs(format.textIndent());
        const double average = chars > 0 ? textWidth / chars : 0;
        runs += run * run;
        const Paragraph p = paragraph(chars, breaks, average, std::max(1.0, inner), lineHeight, runs);
        spend(p.time, tables);
        return std::abs(format.topMargin()) + std::abs(format.bottomMargin()) + p.extent + pictures;
    }

    const QTextDocument &m_doc;
    bool m_pictures;
    QFont m_defaultFont;
    QHash<int, Metrics> m_metrics;
    QHash<const QTextList *, int> m_listItems;
    double m_pageBreaks = 0;
    double m_floats = 0;
    Estimate m_estimate;
};

// A document that takes nothing from anywhere (Qt's reader asks for the style sheets a
// page links to; its pictures are not looked at).
class RefusingDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override { return refusedResource(type); }
};

} // namespace

Estimate estimate(const QTextDocument &doc, bool pictures)
{
    return Walk(doc, pictures).run();
}

QString beyond(const QTextDocument &doc, bool pictures)
{
    return estimate(doc, pictures).beyond;
}

bool setHtml(QTextDocument &doc, const QString &html)
{
    if (HtmlBounds::beyond(html, doc.defaultStyleSheet()).isEmpty()) {
        // Judged on a document of its own: doc's layout would lay out what it is given at once.
        RefusingDocument scratch;
        scratch.setDefaultFont(doc.defaultFont());
        scratch.setDefaultStyleSheet(doc.defaultStyleSheet());
        scratch.setDocumentMargin(doc.documentMargin());
        scratch.setIndentWidth(doc.indentWidth());
        scratch.setHtml(html);
        if (beyond(scratch, false).isEmpty()) {
            doc.setHtml(html);
            // Now with the pictures' own sizes, which it loads as its layout would.
            if (beyond(doc, true).isEmpty())
                return true;
            setText(doc, textOf(doc));
            return false;
        }
        setText(doc, textOf(scratch));
        return false;
    }
    setText(doc, textOfHtml(html));
    return false;
}

void setText(QTextDocument &doc, const QString &text)
{
    const double pixels = fontPixels(doc.defaultFont());
    const double lineHeight = pixels * LineHeightFactor;
    const double advance = pixels * AdvanceFactor;
    const double width = std::max(1.0, NarrowestWidth - 2 * std::abs(doc.documentMargin()));
    // Half the bounds: the text is what shows when a document is beyond them.
    const double maxExtent = MaxExtent / 2;
    const double maxTime = MaxLayoutTime / 2;
    double extent = 0;
    double time = 0;
    qsizetype kept = 0;
    while (kept < text.size()) {
        qsizetype end = text.indexOf(u'\n', kept);
        if (end < 0)
            end = text.size();
        const auto runsOf = [&text, kept](qsizetype length) {
            double run = 0;
            double runs = 0;
            addRuns(QStringView(text).mid(kept, length), run, runs);
            return runs + run * run;
        };
        const Paragraph p = paragraph(double(end - kept), 0, advance, width, lineHeight, runsOf(end - kept));
        if (extent + p.extent > maxExtent || time + p.time > maxTime) {
            // As much of this paragraph as fits.
            qsizetype low = 0;
            qsizetype high = end - kept;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                const Paragraph part = paragraph(double(middle), 0, advance, width, lineHeight, runsOf(middle));
                if (extent + part.extent <= maxExtent && time + part.time <= maxTime)
                    low = middle;
                else
                    high = middle - 1;
            }
            doc.setPlainText(text.left(kept + low) + QStringLiteral("…"));
            return;
        }
        extent += p.extent;
        time += p.time;
        kept = end + 1;
    }
    doc.setPlainText(text);
}

QString textOf(const QTextDocument &doc)
{
    return doc.toPlainText();
}

QString textOfHtml(const QString &html)
{
    return HtmlBounds::flattened(QStringView(html).left(HtmlBounds::MaxChars));
}

} // namespace DocumentBounds
