#pragma once

#include <functional>

class QPainter;
class QPrinter;

// Runs one print job on printer: pages first to last (1-based, inclusive), the whole range
// once per copy when the printer does not make the copies itself. paintPage draws one page
// in device pixels from the paper's top-left corner (the printer is set to full-page mode
// for the job and put back afterwards). Raises Exception when the job cannot be started;
// a job that fails on the way is aborted and reported the same way.
void runPrintJob(QPrinter &printer, int first, int last,
                 const std::function<void(QPainter &painter, int page)> &paintPage);
