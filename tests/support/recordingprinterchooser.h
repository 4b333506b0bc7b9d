#pragma once

#include "printerchooser.h"

#include <QList>
#include <QPageLayout>
#include <QString>

// A print-dialog fake: records every request with the printer's orientation at that
// moment and answers from a queue (a cancel when the queue is empty). A confirm sets the
// printer to write a PDF file with the answer's range, copies and collation.
class RecordingPrinterChooser : public PrinterChooser
{
public:
    struct Answer
    {
        bool confirm = false;
        QString outputFile;
        int fromPage = 0; // 0: all pages
        int toPage = 0;
        int copies = 1;
        bool collate = true;
    };
    struct Record
    {
        Request request;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
    };

    RecordingPrinterChooser();
    ~RecordingPrinterChooser() override;

    void answerPdf(const QString &outputFile, int fromPage = 0, int toPage = 0, int copies = 1,
                   bool collate = true);
    void answerCancel();

    bool choose(const Request &request) override;

    QList<Record> records;

private:
    QList<Answer> m_answers;
    PrinterChooser *m_before = nullptr;
};
