#pragma once

#include "richtextblock.h"

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class QCheckBox;

// The formatting dialogs of the rich-text editors, all measuring in centimetres.

// Paragraph: alignment, indents and the space before and after.
class ParagraphDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ParagraphDialog(const QTextBlockFormat &format, QWidget *parent = nullptr);
    // The chosen attributes, to be merged into the paragraphs.
    QTextBlockFormat format() const;

    QComboBox *Alignment;
    QDoubleSpinBox *LeftIndent, *RightIndent, *FirstIndent, *SpaceBefore, *SpaceAfter;
};

// Page layout: a paper of QPageSize or a size of one's own, the orientation and any
// margins (also below a printer's minimum).
class PageLayoutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PageLayoutDialog(const PageSettings &page, QWidget *parent = nullptr);
    PageSettings settings() const;

    QComboBox *Paper;
    QDoubleSpinBox *PaperWidth, *PaperHeight;
    QRadioButton *Portrait, *Landscape;
    QDoubleSpinBox *MarginLeft, *MarginRight, *MarginTop, *MarginBottom, *HeaderDistance, *FooterDistance;

private:
    void paperChosen();
    PageSettings m_page;
};

// A new table: rows, columns, the width of each column and whether cells have borders.
class TableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TableDialog(QWidget *parent = nullptr);

    // The table asked for.
    int rows() const;
    int columns() const;
    // Centimetres; 0 when the columns share the text width.
    double columnWidthCm() const;
    bool borders() const;

private:
    QSpinBox *Rows, *Columns;
    QDoubleSpinBox *ColumnWidth; // 0: the columns share the text width
    QCheckBox *Borders;
};

namespace RichTextDialogs {
// Centimetres to and from twips and pixels (96 per inch).
double cmFromTwips(int twips);
int twipsFromCm(double cm);
double cmFromPixels(double px);
double pixelsFromCm(double cm);
} // namespace RichTextDialogs
