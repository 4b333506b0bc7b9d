/*
 * Runs the print preview of the information page. The constructor builds a PreviewPrinter that
 * lays the viewer's document out on the printer's pages. The dialog then shows one page at a time,
 * scaling the recorded page picture into a panel sized by htmlPreviewPanelRect. CurrentPage and
 * Zoomed are the shared state: the page buttons move CurrentPage and refresh the label, the
 * buttons and the paint, while Zoom switches the panel between fitting the height and fitting the
 * width. Print asks for a page range through PrinterChooser and closes the dialog only when the
 * job went through.
 */
#include "htmlprintpreview.h"

#include "errorguard.h"
#include "htmlviewer.h"
#include "previewpage.h"
#include "printerchooser.h"
#include "prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The scale is chosen so the fitted side becomes the available pixels at formDpi. For example, a
// client of 800 by 600, not zoomed, with a page of 4961 by 7016 at 600 dpi: available is 550,
// pageInches 11.693 and scale 0.48995, giving a height of 550 and a width of round(388.9) = 389.
// An empty page or a zero resolution gives an empty panel at (25,25).
QRect htmlPreviewPanelRect(QSize clientSize, bool zoomed, QSizeF pagePixels, int dpiX, int dpiY,
                           int formDpi)
{
    if (pagePixels.isEmpty() || dpiX <= 0 || dpiY <= 0)
        return QRect(25, 25, 0, 0);
    const double available = (zoomed ? clientSize.width() : clientSize.height()) - 50;
    const double pageInches = zoomed ? pagePixels.width() / dpiX : pagePixels.height() / dpiY;
    const double scale = (available / formDpi) / pageInches;
    const int height = int(std::nearbyint(formDpi * scale * pagePixels.height() / dpiY));
    const int width = int(std::nearbyint(formDpi * scale * pagePixels.width() / dpiX));
    return QRect(25, 25, std::max(0, width), std::max(0, height));
}

THTMLPrntPrevFrm::THTMLPrntPrevFrm(QWidget *owner, HtmlViewer *viewer, QPrinter *printer,
                                   PreviewPrinter::FooterFunction footer)
    : QDialog(owner), Viewer(viewer), m_printer(printer)
{
    setObjectName(QStringLiteral("HTMLPrntPrevFrm"));
    setWindowTitle(QStringLiteral("Print preview"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    auto *bar = new QToolBar(this);
    CloseBtn = previewToolButton(bar, "CloseBtn", QStringLiteral("Close"));
    PrintBtn = previewToolButton(bar, "PrintBtn", QStringLiteral("Print"));
    PrevBtn = previewToolButton(bar, "PrevBtn", QStringLiteral("Previous page"));
    NextBtn = previewToolButton(bar, "NextBtn", QStringLiteral("Next page"));
    ZoomBtn = previewToolButton(bar, "ZoomBtn", QStringLiteral("Zoom"));
    ZoomBtn->setCheckable(true);
    CurPageLabel = new QLabel(bar);
    CurPageLabel->setObjectName(QStringLiteral("CurPageLabel"));
    bar->addWidget(CurPageLabel);

    const PreviewPage page = buildPreviewPage(this, bar, "ScrollBox1", "PagePanel", "PB",
                                              QStringLiteral("Page"), [this] { PBPaint(); },
                                              [this] { ScrollBox1Resize(); });
    ScrollBox1 = page.scrollBox;
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    PagePanel = page.panel;
    PB = page.paintBox;

    connect(CloseBtn, &QToolButton::clicked, this, &THTMLPrntPrevFrm::CloseBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &THTMLPrntPrevFrm::PrintBtnClick);
    connect(PrevBtn, &QToolButton::clicked, this, &THTMLPrntPrevFrm::PrevPageBtnClick);
    connect(NextBtn, &QToolButton::clicked, this, &THTMLPrntPrevFrm::NextPageBtnClick);
    connect(ZoomBtn, &QToolButton::clicked, this, &THTMLPrntPrevFrm::ZoomBtnClick);

    // Laying the page out can take a moment; the wait cursor goes when the form shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    // If laying out fails, the cursor is restored before the exception goes on to the caller, so
    // the override count stays balanced.
    try {
        Preview = std::make_unique<PreviewPrinter>(*viewer->document(), *printer,
                                                   viewer->printMargins(), viewer->printScale(),
                                                   std::move(footer));
    } catch (...) {
        restoreCursor();
        throw;
    }
    ShowPage(CurrentPage);
    UpdateButtons();
}

THTMLPrntPrevFrm::~THTMLPrntPrevFrm()
{
    // Covers a form destroyed without being shown; restoreCursor's flag makes a second call do
    // nothing.
    restoreCursor();
}

void THTMLPrntPrevFrm::restoreCursor()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    m_waitCursor = false;
}

void THTMLPrntPrevFrm::ShowPage(int page)
{
    CurPageLabel->setText(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));
    PB->update();
}

void THTMLPrntPrevFrm::UpdateButtons()
{
    // With no pages, both buttons end up disabled.
    NextBtn->setEnabled(CurrentPage + 1 < pageCount());
    PrevBtn->setEnabled(CurrentPage > 0);
}

void THTMLPrntPrevFrm::ScrollBox1Resize()
{
    if (!Preview || !PagePanel)
        return;
    const QRect panel = htmlPreviewPanelRect(ScrollBox1->viewport()->size(), Zoomed != 0,
                                             Preview->pagePixels(), Preview->dpiX(), Preview->dpiY());
    PagePanel->setGeometry(panel);
    const int border = PagePanel->frameWidth();
    PB->setGeometry(PagePanel->rect().adjusted(border, border, -border, -border));
    // Adding 26 leaves 25 pixels past the panel's last pixel, the same margin as its top-left
    // corner.
    ScrollBox1->widget()->resize(panel.right() + 26, panel.bottom() + 26);
    PB->update();
}

void THTMLPrntPrevFrm::PBPaint()
{
    if (!Preview || CurrentPage >= pageCount())
        return;
    QPainter painter(PB);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF page = Preview->pageSize();
    // Maps the page's own units onto the paint box, stretched on each axis, so the whole recorded
    // page fills it.
    painter.scale(PB->width() / page.width(), PB->height() / page.height());
    painter.drawPicture(0, 0, Preview->page(CurrentPage));
}

void THTMLPrntPrevFrm::PrevPageBtnClick()
{
    if (CurrentPage > 0)
        --CurrentPage;
    ShowPage(CurrentPage);
    UpdateButtons();
}

void THTMLPrntPrevFrm::NextPageBtnClick()
{
    // Stays on the last page, but the label and the buttons are refreshed anyway.
    if (CurrentPage < pageCount() - 1)
        ++CurrentPage;
    ShowPage(CurrentPage);
    UpdateButtons();
}

void THTMLPrntPrevFrm::ZoomBtnClick()
{
    Zoomed = ZoomBtn->isChecked() ? 1 : 0;
    ScrollBox1Resize();
}

void THTMLPrntPrevFrm::PrintBtnClick()
{
    if (!Preview)
        return;
    const int pages = pageCount();
    PrinterChooser::Request request;
    request.parent = this;
    request.printer = m_printer;
    request.minPage = 1;
    request.maxPage = pages;
    request.fromPage = 1;
    request.toPage = pages;
    request.pageNumbersAllowed = true;
    if (!PrinterChooser::run(request))
        return;
    int first = 1;
    int last = pages;
    // Narrows first and last to the range the user picked, within the 1-based pages offered above.
    PrinterChooser::chosenRange(*m_printer, pages, first, last);
    // A failed job has been aborted by print(); the error is shown and the preview stays.
    bool printed = false;
    guarded(this, [&] {
        Preview->print(*m_printer, first, last);
        printed = true;
    });
    // Closing only on success lets the user try again from the same preview.
    if (printed)
        accept();
}

void THTMLPrntPrevFrm::CloseBtnClick()
{
    close();
}

void THTMLPrntPrevFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The layout done in the constructor is over by now, so the wait cursor goes, and the panel is
    // sized for the viewport, whose size is now known.
    restoreCursor();
    ScrollBox1Resize();
}
