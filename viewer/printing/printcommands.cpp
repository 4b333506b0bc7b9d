/*
 * Runs the main window's three print commands on one shared QPrinter. Each command first makes
 * sure UserName is set through TUserInfoFrm, then does its work inside guarded with the main frame
 * as parent. The information page goes to an HTML preview dialog with a footer for each page. The
 * cutting list goes to a grid preview and then the printer chooser, and the evaluation goes
 * straight to the printer chooser. Scope guards undo the commands' changes to the printer's
 * orientation or page layout when a command ends.
 */
#include "printcommands.h"

#include "htmlviewer.h"
#include "printsources.h"
#include "richtextblock.h"
#include "viewerwindow.h"

#include "errorguard.h"
#include "evaluationprinter.h"
#include "gridprinter.h"
#include "gridprintpreview.h"
#include "htmlprintpreview.h"
#include "printerchooser.h"
#include "printfooter.h"
#include "userinfo.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScopeGuard>

// The printer is made once at high resolution and kept as long as this object, so choices made in
// one print dialog carry over to the next.
PrintCommands::PrintCommands(ViewerWindow &window, QObject *parent)
    : QObject(parent), FooterTemplate(FooterTemplateText),
      Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_window(window)
{
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::setSources(HtmlViewer *page, CuttingListPrintout *grid, EvaluationPrintout *evaluation)
{
    m_page = page;
    m_grid = grid;
    m_evaluation = evaluation;
}

bool PrintCommands::AskForUserName()
{
    // The dialog appears only while no name is known; after one accepted entry, later printouts
    // reuse the name without asking.
    if (UserName.isEmpty()) {
        TUserInfoFrm dialog;
        // Result 1 is Apply. Cancel, Escape or the close box give 2 and leave UserName as it was.
        if (dialog.exec() == 1)
            UserName = dialog.userName();
    }
    return !UserName.isEmpty();
}

QString PrintCommands::ViewerPrintHTMLFooter(int pageNumber) const
{
    return infoPageFooter(FooterTemplate, UserName, pageNumber);
}

void PrintCommands::Printinformation1Click()
{
    if (!AskForUserName())
        return;
    guarded(m_window.frame(), [this] {
        // The footer callback captures this and reads UserName each time a footer is built, so the
        // preview relies on this object staying alive while it runs.
        THTMLPrntPrevFrm preview(m_window.frame(), m_page, Printer.get(),
                                 [this](int page) { return ViewerPrintHTMLFooter(page); });
        // The preview is inset 50 pixels from each side of the main window.
        preview.setGeometry(m_window.frame()->geometry().adjusted(50, 50, -50, -50));
        preview.exec();
    });
}

void PrintCommands::GridPrintPage(QPainter &Canvas, int, int, int PageYSize)
{
    Canvas.save();
    Canvas.setFont(GridPrinter::canvasFont(QFont(QStringLiteral("Arial"), 8), Canvas));
    Canvas.setPen(Qt::black);
    // y is measured upwards (PageYSize is minus the page height); the canvas's own y grows
    // downwards, so the name's top-left corner is at -y: 10 mm above the bottom edge.
    const int y = PageYSize + 100;
    // The rectangle is far larger than any name, and TextDontClip lets a long name run past it
    // anyway.
    Canvas.drawText(QRectF(200, -y, 100000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                    UserName);
    Canvas.restore();
}

void PrintCommands::cgPreviewBtnClick()
{
    if (!AskForUserName())
        return;
    guarded(m_window.frame(), [this] {
        // m_grid is dereferenced without a check, so setSources must have been called with a
        // cutting list before this command runs.
        CuttingListPrintout &source = *m_grid;
        GridPrintSettings &settings = source.printSettings();
        GridPrinter grid(source.printedGrid(), settings);
        const QString title = source.printedTitle();
        // A title with line breaks becomes one string per line; an empty title gives no lines
        // rather than one empty line.
        grid.setTitle(title.isEmpty() ? QStringList() : title.split(QLatin1Char('\n')), source.printedTitleFont(),
                      source.printedTitleColour());
        grid.setGridColour(source.printedGridColour());
        grid.setPageEvent([this](QPainter &canvas, int page, int x, int y) {
            GridPrintPage(canvas, page, x, y);
        });

        // The preview is scoped so its dialog is destroyed before the printer chooser opens; only
        // result 1 goes on to printing.
        int result = 0;
        {
            const QSizeF paper = Printer->pageLayout().pageSize().size(QPageSize::Millimeter);
            TGridPPFrm preview(m_window.frame(), &grid, paper);
            preview.setGeometry(m_window.frame()->geometry().adjusted(50, 50, -50, -50));
            result = preview.exec();
        }
        if (result != 1)
            return;

        // The printer shows the grid's orientation in the dialog; its own comes back after.
        const QPageLayout::Orientation remembered = Printer->pageLayout().orientation();
        // On every exit, including a cancelled chooser or an exception, the guard puts back the
        // remembered orientation, but only while the printer is not active, matching the check
        // before the change.
        const auto restore = qScopeGuard([this, remembered] {
            if (Printer->printerState() != QPrinter::Active)
                Printer->setPageOrientation(remembered);
        });
        if (Printer->printerState() != QPrinter::Active)
            Printer->setPageOrientation(settings.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        PrinterChooser::Request request;
        request.parent = m_window.frame();
        request.printer = Printer.get();
        request.pageNumbersAllowed = false;
        if (!PrinterChooser::run(request))
            return;
        // settings refers into the cutting list's own print settings, so the orientation picked in
        // the chooser is used for this print and kept for the next preview.
        settings.Portrait = Printer->pageLayout().orientation() == QPageLayout::Portrait;
        grid.print(*Printer);
    });
}

void PrintCommands::PrintBtnClick()
{
    if (!AskForUserName())
        return;
    guarded(m_window.frame(), [this] {
        // The footer and variables are the document's: saved with the project, rewritten by
        // every printout, and no change of the user's.
        EvaluationPrintout &source = *m_evaluation;
        RichTextExtras extras = source.printedExtras();
        extras.footer = UserName;
        extras.footerFontFamily = QStringLiteral("arial");
        extras.footerPointSize = 8;
        extras.variables = {{QStringLiteral("user"), QStringLiteral("UserName")}};
        source.setPrintedExtras(extras);

        // The page count is fixed before the chooser opens, so the range offered is 1 to this
        // count.
        const EvaluationPrinter evaluation(source.printedDocument(), extras);
        const int pages = evaluation.pageCount();
        const QPageLayout before = Printer->pageLayout();
        // The guard restores the printer's earlier layout on return, on cancel or on exception,
        // replacing the evaluation's page layout set next.
        const auto restore = qScopeGuard([this, before] { Printer->setPageLayout(before); });
        Printer->setPageLayout(extras.page.pageLayout());
        PrinterChooser::Request request;
        request.parent = m_window.frame();
        request.printer = Printer.get();
        request.maxPage = pages;
        request.toPage = pages;
        // Copies and collation are reset on each run rather than carried over from the previous
        // job.
        request.copies = 1;
        request.collate = true;
        if (!PrinterChooser::run(request))
            return;
        int first = 1;
        int last = pages;
        // first and last start as the whole document and are passed to chosenRange, which takes
        // the range from the dialog.
        PrinterChooser::chosenRange(*Printer, pages, first, last);
        evaluation.print(*Printer, first, last);
    });
}
