/*
 * Runs the cutting-list preview dialog. gridPreviewPanelRect sizes a white page panel from the
 * scroll box's client size and the orientation. SBResize applies that size when the viewport
 * resizes, when the form shows and when the orientation changes. PicPaint has the GridPrinter draw
 * page 1 into the panel's paint box. The orientation buttons and the fit check box write straight
 * into the grid's print settings, which every repaint reads.
 */
#include "gridprintpreview.h"

#include "previewpage.h"

#include "gridprinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Portrait makes the page as high as the box and 0.7070707 of that wide. Landscape makes it as
// wide as the box, unless its height at that ratio would pass the box's height; then the width
// comes from the height. For example, 800 by 600 in portrait gives a width of round(424.24) = 424,
// and (0,0,424,600) less 20 on each side is 384 by 560 at (20,20). Landscape at 1000 by 600 would
// need 707 > 600, so the width becomes round(848.57) = 849.
QRect gridPreviewPanelRect(QSize clientSize, bool landscape)
{
    const float k = 0.7070707f;
    const int w = clientSize.width();
    const int h = clientSize.height();
    // Rounded to the nearest integer, halves to even (the default rounding mode).
    auto round = [](double v) { return int(std::nearbyint(v)); };
    int width;
    if (!landscape) {
        width = round(h * double(k));
    } else {
        width = w;
        if (round(w * double(k)) > h)
            width = round(h / double(k));
    }
    return QRect(0, 0, width, h).adjusted(20, 20, -20, -20);
}

TGridPPFrm::TGridPPFrm(QWidget *owner, GridPrinter *grid, QSizeF paperMillimetres)
    : QDialog(owner), Grid(grid), m_paper(paperMillimetres)
{
    // Keeps the orientation and fit handlers from writing to the settings while the controls below
    // are set from them.
    Updating = true;
    setObjectName(QStringLiteral("GridPPFrm"));
    setWindowTitle(QStringLiteral("Cutting list print preview"));

    auto *bar = new QToolBar(this);
    CloseBtn = previewToolButton(bar, "CloseBtn", QStringLiteral("Close print preview"));
    PrintBtn = previewToolButton(bar, "PrintBtn", QStringLiteral("Print"));
    bar->addSeparator();
    PortraitBtn = new QRadioButton(QStringLiteral("Portrait"), bar);
    PortraitBtn->setObjectName(QStringLiteral("PortraitBtn"));
    LandscapeBtn = new QRadioButton(QStringLiteral("Landscape"), bar);
    LandscapeBtn->setObjectName(QStringLiteral("LandscapeBtn"));
    auto *shape = new QButtonGroup(this);
    shape->addButton(PortraitBtn);
    shape->addButton(LandscapeBtn);
    bar->addWidget(PortraitBtn);
    bar->addWidget(LandscapeBtn);
    bar->addSeparator();
    FPChk = new QCheckBox(QStringLiteral("Fit to page"), bar);
    FPChk->setObjectName(QStringLiteral("FPChk"));
    bar->addWidget(FPChk);

    const PreviewPage page = buildPreviewPage(this, bar, "SB", "PagePnl", "Pic",
                                              QStringLiteral("First page of the cutting list"),
                                              [this] { PicPaint(); }, [this] { SBResize(); });
    SB = page.scrollBox;
    PagePnl = page.panel;
    Pic = page.paintBox;

    connect(CloseBtn, &QToolButton::clicked, this, &TGridPPFrm::CloseBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TGridPPFrm::PrintBtnClick);
    connect(shape, &QButtonGroup::buttonClicked, this, &TGridPPFrm::PortraitBtnClick);
    connect(FPChk, &QCheckBox::clicked, this, &TGridPPFrm::FPChkClick);

    const bool landscape = !Grid->settings().Portrait;
    (landscape ? LandscapeBtn : PortraitBtn)->setChecked(true);
    Landscape = landscape ? 1 : 0;
    FPChk->setChecked(Grid->settings().FitToPage);
    Updating = false;
}

void TGridPPFrm::SBResize()
{
    // The viewport's resize hook can fire while buildPreviewPage is still running, before the
    // widget pointers are stored.
    if (!PagePnl) // still being built
        return;
    const QRect panel = gridPreviewPanelRect(SB->viewport()->size(), Landscape != 0);
    PagePnl->setGeometry(panel.normalized());
    const int border = PagePnl->frameWidth();
    Pic->setGeometry(PagePnl->rect().adjusted(border, border, -border, -border));
    // The scroll canvas reaches 20 pixels past the panel's last pixel (right 403 gives 424),
    // matching the top-left margin; the max keeps the size non-negative when the box is under 40
    // pixels.
    SB->widget()->resize(std::max(panel.right() + 21, 0), std::max(panel.bottom() + 21, 0));
    Pic->update();
}

void TGridPPFrm::PortraitBtnClick(QAbstractButton *button)
{
    const bool landscape = button == LandscapeBtn;
    // Ignores a click on the orientation already shown.
    if (Updating || (Landscape != 0) == landscape)
        return;
    button->setChecked(true);
    Landscape = landscape ? 1 : 0;
    Grid->settings().Portrait = !landscape;
    SBResize();
}

void TGridPPFrm::FPChkClick()
{
    if (Updating)
        return;
    Grid->settings().FitToPage = FPChk->isChecked();
    Pic->update();
}

void TGridPPFrm::PrintBtnClick()
{
    done(1);
}

void TGridPPFrm::CloseBtnClick()
{
    done(2);
}

void TGridPPFrm::reject()
{
    // Closing the window or pressing Esc ends with 2, the same as Close, so the caller prints only
    // on 1.
    done(2);
}

void TGridPPFrm::PicPaint()
{
    QPainter painter(Pic);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Grid->paintPreview(painter, QRectF(Pic->rect()), Grid->paperFor(m_paper));
}

void TGridPPFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SBResize();
}
