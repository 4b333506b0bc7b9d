#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CuttingListPrintout;
class EvaluationPrintout;
class HtmlViewer;
class QPainter;
class QPrinter;
class ViewerWindow;

// The three printouts of the main window (the information page, the cutting list and the
// evaluation), the program's printer that they share and the name that each carries.
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    explicit PrintCommands(ViewerWindow &window, QObject *parent = nullptr);
    ~PrintCommands() override;

    // What is printed: the information viewer's page, the cutting list, the evaluation.
    void setSources(HtmlViewer *page, CuttingListPrintout *grid, EvaluationPrintout *evaluation);

    QString UserName;
    // The page footer of printed information pages (emptied when the window closes).
    QString FooterTemplate;
    // The program's printer: every print dialog and printout of the run uses it.
    std::unique_ptr<QPrinter> Printer;

    // Asks for UserName when it is empty ("Name"); false when it stays empty.
    bool AskForUserName();
    // The footer HTML of printed information page pageNumber.
    QString ViewerPrintHTMLFooter(int pageNumber) const;
    // The name on each printed page of the cutting list: Arial 8 pt, its top-left corner at
    // x = 200 and y = PageYSize + 100 (tenths of a millimetre, y measured upwards, so 20 mm
    // from the left and 10 mm above the bottom edge).
    void GridPrintPage(QPainter &Canvas, int PageNr, int PageXSize, int PageYSize);

public slots:
    void Printinformation1Click();
    void cgPreviewBtnClick();
    void PrintBtnClick();

private:
    ViewerWindow &m_window;
    HtmlViewer *m_page = nullptr;
    CuttingListPrintout *m_grid = nullptr;
    EvaluationPrintout *m_evaluation = nullptr;
};
