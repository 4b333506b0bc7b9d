#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QSizeF>

class GridPrinter;
class QAbstractButton;
class QCheckBox;
class QFrame;
class QRadioButton;
class QScrollArea;
class QToolButton;

// The page panel of the cutting-list preview in a scroll box of clientSize: a page of
// the shape 1 : 0.7070707 as high as the box (landscape: as wide, unless that makes it
// too high), less 20 pixels on every side.
QRect gridPreviewPanelRect(QSize clientSize, bool landscape);

// "Cutting list print preview": the first page of the cutting list as it prints, with
// the orientation and "Fit to page". Print closes it with result 1, Close with 2.
// Orientation and fit are the grid's print settings, so they stay for the next preview.
class TGridPPFrm : public QDialog
{
    Q_OBJECT
public:
    // paperMillimetres: the printer's paper, in portrait.
    TGridPPFrm(QWidget *owner, GridPrinter *grid, QSizeF paperMillimetres);

    QScrollArea *SB = nullptr;
    QFrame *PagePnl = nullptr;
    QWidget *Pic = nullptr;
    QToolButton *CloseBtn, *PrintBtn;
    QRadioButton *PortraitBtn, *LandscapeBtn;
    QCheckBox *FPChk;

    // 1 while the page shown is landscape.
    qint32 Landscape = 0;
    // The grid previewed and printed (not owned).
    GridPrinter *Grid;
    // True while the constructor sets the controls.
    bool Updating = false;

public slots:
    void SBResize();
    void PortraitBtnClick(QAbstractButton *button);
    void FPChkClick();
    void PrintBtnClick();
    void CloseBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PicPaint();
    QSizeF m_paper;
};
