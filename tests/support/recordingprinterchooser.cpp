#include "recordingprinterchooser.h"

#include <QPrinter>

RecordingPrinterChooser::RecordingPrinterChooser() : m_before(PrinterChooser::install(this)) {}

RecordingPrinterChooser::~RecordingPrinterChooser()
{
    PrinterChooser::install(m_before);
}

void RecordingPrinterChooser::answerPdf(const QString &outputFile, int fromPage, int toPage,
                                        int copies, bool collate)
{
    m_answers.append({true, outputFile, fromPage, toPage, copies, collate});
}

void RecordingPrinterChooser::answerCancel()
{
    m_answers.append(Answer{});
}

bool RecordingPrinterChooser::choose(const Request &request)
{
    // The orientation is taken before the answer is applied, so each record shows the layout the
    // caller set before asking.
    records.append({request, request.printer->pageLayout().orientation()});
    // With no queued answer, the default Answer has confirm false and is treated as a cancel.
    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    if (!answer.confirm)
        return false;
    QPrinter *printer = request.printer;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(answer.outputFile);
    // A fromPage of 0 or less means all pages, and the range is then cleared to 0..0. For example,
    // answerPdf(file, 2, 3) prints pages 2 to 3.
    printer->setPrintRange(answer.fromPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    printer->setFromTo(answer.fromPage, answer.fromPage > 0 ? answer.toPage : 0);
    printer->setCopyCount(answer.copies);
    printer->setCollateCopies(answer.collate);
    return true;
}
