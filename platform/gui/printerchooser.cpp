/*
 * Keeps one replaceable chooser for print dialogs and reads a confirmed choice back as a page
 * range. current() returns the installed chooser, or a DialogPrinterChooser built on first use
 * when none is installed. install() swaps the pointer and returns the old one so a caller can
 * restore it. DialogPrinterChooser seeds the printer from the request and runs a QPrintDialog on
 * it, after which chosenRange() reads the pages from the printer.
 */
#include "printerchooser.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

PrinterChooser *g_installed = nullptr;

} // namespace

PrinterChooser::~PrinterChooser() = default;

PrinterChooser &PrinterChooser::current()
{
    static DialogPrinterChooser dialogChooser;
    return g_installed ? *g_installed : dialogChooser;
}

PrinterChooser *PrinterChooser::install(PrinterChooser *chooser)
{
    PrinterChooser *before = g_installed;
    g_installed = chooser;
    return before;
}

void PrinterChooser::chosenRange(const QPrinter &printer, int pageCount, int &first, int &last)
{
    first = 1;
    last = std::max(1, pageCount);
    // Example with pageCount 10: fromPage 12 and toPage 0 give first 10 and last 10. first is
    // clamped before last, so last never drops below first; pageCount 0 still gives the range
    // 1..1.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, last);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : last, first, last);
    }
}

bool DialogPrinterChooser::choose(const Request &request)
{
    QPrinter *printer = request.printer;
    printer->setCopyCount(request.copies);
    printer->setCollateCopies(request.collate);
    // The range is reset to all pages and from/to to 0, so a page range from an earlier run does
    // not carry over. The request's from/to are applied only when page numbers are allowed.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setFromTo(0, 0);
    QPrintDialog dialog(printer, request.parent);
    dialog.setMinMax(request.minPage, request.maxPage);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, request.pageNumbersAllowed);
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
    options.setFlag(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOptions(options);
    if (request.pageNumbersAllowed)
        printer->setFromTo(request.fromPage, request.toPage);
    return dialog.exec() == QDialog::Accepted;
}
