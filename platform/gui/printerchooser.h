#pragma once

class QPrinter;
class QWidget;

// The one way windows run a print dialog. Windows call run(); the current chooser shows
// the dialog on the program's printer. The real chooser is a QPrintDialog (which offers
// "Print to File (PDF)" when no printer is installed); tests install a recording chooser
// that answers by setting the printer itself.
//
// On a confirm the printer holds the choice: its print range (all pages or a page range
// with fromPage()/toPage()), copy count, collation and output.
class PrinterChooser
{
public:
    struct Request
    {
        QWidget *parent = nullptr;
        QPrinter *printer = nullptr;
        int minPage = 1;
        int maxPage = 1;
        int fromPage = 1;
        int toPage = 1;
        bool pageNumbersAllowed = true;
        int copies = 1;
        bool collate = true;
    };

    virtual ~PrinterChooser();
    // True when the user confirmed the dialog.
    virtual bool choose(const Request &request) = 0;

    static PrinterChooser &current();
    // Installs chooser (nullptr restores the QPrintDialog one); returns the one before.
    static PrinterChooser *install(PrinterChooser *chooser);

    static bool run(const Request &request) { return current().choose(request); }

    // The pages a confirmed choice asks for, clamped to 1..pageCount: the printer's page
    // range, or every page when it asks for all of them.
    static void chosenRange(const QPrinter &printer, int pageCount, int &first, int &last);
};

// The QPrintDialog chooser.
class DialogPrinterChooser : public PrinterChooser
{
public:
    bool choose(const Request &request) override;
};
