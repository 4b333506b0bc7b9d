/*
 * Converts between twips, centimetres and pixels at 96 per inch, and builds three dialogs on these
 * conversions. Spin boxes show centimetres; those made by twipsBox() also carry the exact twips
 * they were given. twipsOf() returns those twips while the shown value is untouched, so accepting
 * a dialog unchanged does not shift stored measurements by rounding. ParagraphDialog edits a
 * QTextBlockFormat's alignment and pixel spacings, and PageLayoutDialog edits a PageSettings in
 * twips, with preset papers. TableDialog collects the size, column width and borders of a new
 * table. Each dialog's accessors read the current values of its controls.
 */
#include "richtextdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace RichTextDialogs {

// A twip is 1/1440 inch and an inch is 2.54 cm, so 1440 twips give 2.54 cm, and twipsFromCm(1.0)
// rounds 566.93 to 567.
double cmFromTwips(int twips) { return twips * 2.54 / 1440.0; }
int twipsFromCm(double cm) { return int(std::lround(cm * 1440.0 / 2.54)); }
// Pixels are taken at 96 per inch: 96 px give 2.54 cm.
double cmFromPixels(double px) { return px * 2.54 / 96.0; }
double pixelsFromCm(double cm) { return cm * 96.0 / 2.54; }

} // namespace RichTextDialogs

using namespace RichTextDialogs;

namespace {

QDoubleSpinBox *cmBox(QWidget *parent, const char *name, double min, double max, double value)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setSingleStep(0.1);
    // The range is set before the value, so the value is not clamped to the spin box's default
    // range.
    box->setRange(min, max);
    box->setSuffix(QStringLiteral(" cm"));
    box->setValue(value);
    return box;
}

// A box that shows twips in centimetres keeps the exact twips it was given, so that
// a value the user leaves as it is comes back unchanged.
QDoubleSpinBox *twipsBox(QWidget *parent, const char *name, double min, double max, int twips)
{
    QDoubleSpinBox *box = cmBox(parent, name, min, max, cmFromTwips(twips));
    box->setProperty("twips", twips);
    // shown is read back after setValue, so it holds the value rounded to two decimals. Example:
    // 1000 twips are 1.7639 cm, shown as 1.76. Converting 1.76 back gives 998 twips, but twipsOf()
    // returns 1000 while the box still shows 1.76.
    box->setProperty("shown", box->value());
    return box;
}

int twipsOf(const QDoubleSpinBox *box)
{
    // Boxes without stored twips, and boxes whose shown value the user has changed, are converted
    // from the centimetres shown.
    if (box->property("twips").isValid() && box->value() == box->property("shown").toDouble())
        return box->property("twips").toInt();
    return twipsFromCm(box->value());
}

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Papers offered by the page dialog, in order; "Own size" follows them.
const QPageSize::PageSizeId Papers[] = {
    QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
    QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL,
};

} // namespace

ParagraphDialog::ParagraphDialog(const QTextBlockFormat &format, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WPParagraphPropDlg"));
    setWindowTitle(QStringLiteral("Paragraph"));
    auto *form = new QFormLayout;
    Alignment = new QComboBox(this);
    Alignment->setObjectName(QStringLiteral("Alignment"));
    Alignment->addItem(QStringLiteral("Left"), int(Qt::AlignLeft));
    Alignment->addItem(QStringLiteral("Centred"), int(Qt::AlignHCenter));
    Alignment->addItem(QStringLiteral("Right"), int(Qt::AlignRight));
    Alignment->addItem(QStringLiteral("Justified"), int(Qt::AlignJustify));
    // Only the horizontal bits are read; centre is tested before right and justify, and anything
    // else, including no alignment, selects Left.
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    Alignment->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : a & Qt::AlignJustify ? 3 : 0);
    LeftIndent = cmBox(this, "LeftIndent", 0, 50, cmFromPixels(format.leftMargin()));
    RightIndent = cmBox(this, "RightIndent", 0, 50, cmFromPixels(format.rightMargin()));
    // The first-line indent may be negative, for a hanging first line.
    FirstIndent = cmBox(this, "FirstIndent", -50, 50, cmFromPixels(format.textIndent()));
    SpaceBefore = cmBox(this, "SpaceBefore", 0, 50, cmFromPixels(format.topMargin()));
    SpaceAfter = cmBox(this, "SpaceAfter", 0, 50, cmFromPixels(format.bottomMargin()));
    form->addRow(QStringLiteral("&Alignment:"), Alignment);
    form->addRow(QStringLiteral("&Left indent:"), LeftIndent);
    form->addRow(QStringLiteral("&Right indent:"), RightIndent);
    form->addRow(QStringLiteral("&First line:"), FirstIndent);
    form->addRow(QStringLiteral("Space &before:"), SpaceBefore);
    form->addRow(QStringLiteral("Space &after:"), SpaceAfter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

QTextBlockFormat ParagraphDialog::format() const
{
    // The result holds only the alignment and the five spacings, converted back to pixels; other
    // properties of the format passed to the constructor are not carried over.
    QTextBlockFormat f;
    f.setAlignment(Qt::Alignment(Alignment->currentData().toInt()));
    f.setLeftMargin(pixelsFromCm(LeftIndent->value()));
    f.setRightMargin(pixelsFromCm(RightIndent->value()));
    f.setTextIndent(pixelsFromCm(FirstIndent->value()));
    f.setTopMargin(pixelsFromCm(SpaceBefore->value()));
    f.setBottomMargin(pixelsFromCm(SpaceAfter->value()));
    return f;
}

PageLayoutDialog::PageLayoutDialog(const PageSettings &page, QWidget *parent)
    : QDialog(parent), m_page(page)
{
    setObjectName(QStringLiteral("WPPagePropDlg1"));
    setWindowTitle(QStringLiteral("Page layout"));
    // Sizes are kept at 1 twip or more. A landscape flag, or a size wider than it is high, makes
    // the dialog start in landscape.
    const double w = std::max(1, page.paperWidth), h = std::max(1, page.paperHeight);
    const bool wide = page.landscape || w > h;
    // The paper as it stands upright.
    const double shortSide = std::min(w, h), longSide = std::max(w, h);

    Paper = new QComboBox(this);
    Paper->setObjectName(QStringLiteral("Paper"));
    int current = -1;
    for (QPageSize::PageSizeId id : Papers) {
        const QSizeF pt = QPageSize::size(id, QPageSize::Point);
        Paper->addItem(QPageSize::name(id), int(id));
        // Points times 20 are twips. A paper matches when both upright sides lie within 30 twips
        // of it, and a later matching paper replaces an earlier one; with no match the dialog
        // starts on "Own size".
        if (std::abs(pt.width() * 20 - shortSide) < 30 && std::abs(pt.height() * 20 - longSide) < 30)
            current = Paper->count() - 1;
    }
    Paper->addItem(QStringLiteral("Own size"), -1);
    // The index is set before the size boxes exist and before the signal is connected, so
    // paperChosen() does not run here against null boxes.
    Paper->setCurrentIndex(current >= 0 ? current : Paper->count() - 1);
    // The boxes hold the upright size: the short side as width and the long side as height.
    PaperWidth = twipsBox(this, "PaperWidth", 1, 223, int(shortSide));
    PaperHeight = twipsBox(this, "PaperHeight", 1, 223, int(longSide));
    Portrait = new QRadioButton(QStringLiteral("&Portrait"), this);
    Portrait->setObjectName(QStringLiteral("Portrait"));
    Landscape = new QRadioButton(QStringLiteral("&Landscape"), this);
    Landscape->setObjectName(QStringLiteral("Landscape"));
    (wide ? Landscape : Portrait)->setChecked(true);
    MarginLeft = twipsBox(this, "MarginLeft", 0, 100, page.marginLeft);
    MarginRight = twipsBox(this, "MarginRight", 0, 100, page.marginRight);
    MarginTop = twipsBox(this, "MarginTop", 0, 100, page.marginTop);
    MarginBottom = twipsBox(this, "MarginBottom", 0, 100, page.marginBottom);
    HeaderDistance = twipsBox(this, "HeaderDistance", 0, 100, page.headerY);
    FooterDistance = twipsBox(this, "FooterDistance", 0, 100, page.footerY);
    connect(Paper, &QComboBox::currentIndexChanged, this, &PageLayoutDialog::paperChosen);
    // Run once directly, to set whether the size boxes are editable and to load the chosen paper's
    // size.
    paperChosen();

    auto *paperForm = new QFormLayout;
    paperForm->addRow(QStringLiteral("P&aper:"), Paper);
    paperForm->addRow(QStringLiteral("&Width:"), PaperWidth);
    paperForm->addRow(QStringLiteral("&Height:"), PaperHeight);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(Portrait);
    orientation->addWidget(Landscape);
    paperForm->addRow(QStringLiteral("Orientation:"), orientation);
    auto *paperBox = new QGroupBox(QStringLiteral("Paper"), this);
    paperBox->setLayout(paperForm);
    auto *marginForm = new QFormLayout;
    marginForm->addRow(QStringLiteral("&Left:"), MarginLeft);
    marginForm->addRow(QStringLiteral("&Right:"), MarginRight);
    marginForm->addRow(QStringLiteral("&Top:"), MarginTop);
    marginForm->addRow(QStringLiteral("&Bottom:"), MarginBottom);
    marginForm->addRow(QStringLiteral("H&eader:"), HeaderDistance);
    marginForm->addRow(QStringLiteral("&Footer:"), FooterDistance);
    auto *marginBox = new QGroupBox(QStringLiteral("Margins"), this);
    marginBox->setLayout(marginForm);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(marginBox);
    layout->addWidget(okCancel(this));
}

void PageLayoutDialog::paperChosen()
{
    const int id = Paper->currentData().toInt();
    // Only "Own size" carries a negative id (-1), so only then can the size be typed.
    const bool own = id < 0;
    PaperWidth->setEnabled(own);
    PaperHeight->setEnabled(own);
    if (!own) {
        // The paper's size in twips, from its size in points.
        const QSizeF pt = QPageSize::size(QPageSize::PageSizeId(id), QPageSize::Point);
        // Each pair is a box and the paper's rounded side in twips, width with width and height
        // with height, so the boxes stay upright.
        for (auto [box, twips] : {std::pair{PaperWidth, int(std::lround(pt.width() * 20))},
                                  std::pair{PaperHeight, int(std::lround(pt.height() * 20))}}) {
            // A size that is this paper already (as a file wrote it) stays exact.
            if (std::abs(twipsOf(box) - twips) < 30)
                continue;
            // The stored twips and shown value are replaced along with the value, so twipsOf()
            // then returns the paper's exact size.
            box->setValue(cmFromTwips(twips));
            box->setProperty("twips", twips);
            box->setProperty("shown", box->value());
        }
    }
}

PageSettings PageLayoutDialog::settings() const
{
    // Starts from the settings given to the constructor, so fields this dialog does not edit are
    // kept.
    PageSettings p = m_page;
    const int a = twipsOf(PaperWidth);
    const int b = twipsOf(PaperHeight);
    p.landscape = Landscape->isChecked();
    // Upright papers are narrower than high; a landscape one is written wide.
    p.paperWidth = p.landscape ? std::max(a, b) : std::min(a, b);
    p.paperHeight = p.landscape ? std::min(a, b) : std::max(a, b);
    p.marginLeft = twipsOf(MarginLeft);
    p.marginRight = twipsOf(MarginRight);
    p.marginTop = twipsOf(MarginTop);
    p.marginBottom = twipsOf(MarginBottom);
    p.headerY = twipsOf(HeaderDistance);
    p.footerY = twipsOf(FooterDistance);
    return p;
}

TableDialog::TableDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WPTableDlg1"));
    setWindowTitle(QStringLiteral("Insert a table"));
    Rows = new QSpinBox(this);
    Rows->setObjectName(QStringLiteral("Rows"));
    Rows->setRange(1, 1000);
    Rows->setValue(2);
    Columns = new QSpinBox(this);
    Columns->setObjectName(QStringLiteral("Columns"));
    Columns->setRange(1, 64);
    Columns->setValue(2);
    // A width of 0, the minimum, is shown as "Automatic" through the special value text, and
    // columnWidthCm() then returns 0.
    ColumnWidth = cmBox(this, "ColumnWidth", 0, 100, 0);
    ColumnWidth->setSpecialValueText(QStringLiteral("Automatic"));
    Borders = new QCheckBox(QStringLiteral("&Borders"), this);
    Borders->setObjectName(QStringLiteral("Borders"));
    Borders->setChecked(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Rows:"), Rows);
    form->addRow(QStringLiteral("&Columns:"), Columns);
    form->addRow(QStringLiteral("Column &width:"), ColumnWidth);
    form->addRow(QString(), Borders);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

int TableDialog::rows() const
{
    return Rows->value();
}

int TableDialog::columns() const
{
    return Columns->value();
}

double TableDialog::columnWidthCm() const
{
    return ColumnWidth->value();
}

bool TableDialog::borders() const
{
    return Borders->isChecked();
}
