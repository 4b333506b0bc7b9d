#pragma once

#include "previewprinter.h"

#include <QDialog>
#include <QRect>
#include <QSize>

#include <memory>

class HtmlViewer;
class QFrame;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;
class QWidget;

// The page panel of the information-page preview inside a scroll box of clientSize:
// the page keeps its proportions and its height (its width when zoomed) is the client's
// less 50 pixels, 25 pixels from the top-left corner. pagePixels and the resolutions are
// the printer's; formDpi is the form's pixels per inch (96).
QRect htmlPreviewPanelRect(QSize clientSize, bool zoomed, QSizeF pagePixels, int dpiX, int dpiY,
                           int formDpi = 96);

// "Print preview": the shown information page laid out on printer pages, one page at a
// time, with Previous/Next, Zoom and Print.
class THTMLPrntPrevFrm : public QDialog
{
    Q_OBJECT
public:
    // Lays the viewer's page out on printer's paper with the viewer's print margins and
    // scale; footer gives each page's footer.
    THTMLPrntPrevFrm(QWidget *owner, HtmlViewer *viewer, QPrinter *printer,
                     PreviewPrinter::FooterFunction footer);
    ~THTMLPrntPrevFrm() override;

    QScrollArea *ScrollBox1 = nullptr;
    QFrame *PagePanel = nullptr;
    QWidget *PB = nullptr;
    QToolButton *CloseBtn, *PrintBtn, *PrevBtn, *NextBtn, *ZoomBtn;
    QLabel *CurPageLabel;

    HtmlViewer *Viewer;
    std::unique_ptr<PreviewPrinter> Preview;
    qint32 CurrentPage = 0;
    qint32 Zoomed = 0;

    int pageCount() const { return Preview ? Preview->pageCount() : 0; }
    void ShowPage(int page);
    void UpdateButtons();

public slots:
    void ScrollBox1Resize();
    void PrevPageBtnClick();
    void NextPageBtnClick();
    void ZoomBtnClick();
    void PrintBtnClick();
    void CloseBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PBPaint();
    void restoreCursor();
    QPrinter *m_printer;
    bool m_waitCursor = false;
};
