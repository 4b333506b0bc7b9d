/*
 * Drives one print job: it switches the printer to full-page mode, opens a painter on it, and
 * calls paintPage for each page in the range, once per copy when the driver cannot make copies.
 * Full-page mode is put back on every way out.
 */
#include "printjob.h"

#include "exception.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

void runPrintJob(QPrinter &printer, int first, int last,
                 const std::function<void(QPainter &painter, int page)> &paintPage)
{
    const bool wasFullPage = printer.fullPage();
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setFullPage(wasFullPage);
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                    : printer.outputFileName();
        throw Exception(QStringLiteral("Unable to print to \"%1\".").arg(target));
    }
    // With copies made by the driver, one pass is made; otherwise there are copyCount passes, at
    // least one.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool firstPage = true;
    bool failed = false;
    for (int copy = 0; copy < copies && !failed; ++copy) {
        for (int page = first; page <= last; ++page) {
            // newPage comes only between pages, never before the job's first page, and a failure
            // stops all remaining copies.
            if (!firstPage && !printer.newPage()) {
                failed = true;
                break;
            }
            firstPage = false;
            // save and restore keep one page's transform and clip from reaching the next.
            painter.save();
            paintPage(painter, page);
            painter.restore();
        }
    }
    if (failed)
        printer.abort();
    painter.end();
    printer.setFullPage(wasFullPage);
    if (failed)
        throw Exception(QStringLiteral("The print job failed and was cancelled."));
}
