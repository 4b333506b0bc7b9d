/*
 * Builds the About dialog at a fixed pixel layout: a picture label, a version label placed per
 * program, a link-styled label, an editor-only title label and a Close button. The constructor
 * creates every widget before it calls FormCreate, because FormCreate writes into Pic and
 * VersionLabel. FormCreate gives the picture a white frame and fills in the version text. The
 * dialog filters the link label's mouse releases and turns a real click into Label1Click, which
 * opens the label's text as a web address. Close ends the dialog with result 1.
 */
#include "aboutform.h"

#include "sharedsettings.h"
#include "splashform.h"
#include "systeminfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Sizes are in pixels rather than points, so the text matches the fixed pixel geometry used below.
QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TAboutFrm::TAboutFrm(QWidget *owner, Program program)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("About"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    setFixedSize(505, 411);
    setModal(true);

    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(1, 3, 505, 336);
    Pic->setAlignment(Qt::AlignCenter);

    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setFont(pixelFont(QStringLiteral("Arial"), 11, true));
    // The editor's version sits lower, at y 383, below the "Data Editor" title placed at y 350.
    VersionLabel->move(program == Program::Viewer ? QPoint(210, 358) : QPoint(209, 383));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = pixelFont(QStringLiteral("Arial"), 13);
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(linkPalette);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setText(QLatin1String(SharedSettings::MakerWebAddress));
    // The label is sized to its text before it is placed; the click test in eventFilter uses
    // rect(), so only releases over the text count.
    Label1->adjustSize();
    Label1->move(13, 356);
    // The label's events pass through eventFilter first, which is the only place its clicks are
    // handled.
    Label1->installEventFilter(this);

    // Stays null in the viewer, so any use of Label2 must check it first.
    Label2 = nullptr;
    if (program == Program::Editor) {
        Label2 = new QLabel(QStringLiteral("Data Editor"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        Label2->setFont(pixelFont(QStringLiteral("Tahoma"), 19));
        Label2->adjustSize();
        Label2->move(202, 350);
    }

    SpTBXSpeedButton1 = new QPushButton(QStringLiteral("Close"), this);
    SpTBXSpeedButton1->setObjectName(QStringLiteral("SpTBXSpeedButton1"));
    SpTBXSpeedButton1->setGeometry(378, 362, 104, 31);
    // Without auto-default, the button does not become the dialog's default button when it gets
    // focus.
    SpTBXSpeedButton1->setAutoDefault(false);
    connect(SpTBXSpeedButton1, &QPushButton::clicked, this, &TAboutFrm::SpeedButton1Click);

    FormCreate();
}

void TAboutFrm::FormCreate()
{
    // A picture that is refused or cannot be decoded is shown as no picture at all.
    QImage image = SplashPicture();
    if (!image.isNull()) {
        // Converting first lets the painter draw on any decoded format, for example an indexed
        // PNG.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width();
        const int h = image.height();
        QPainter painter(&image);
        // Source mode replaces pixels instead of blending, so the frame is opaque even over
        // transparent parts of the picture.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QColor white(0xFF, 0xFF, 0xFF, 0xFF);
        painter.fillRect(QRect(0, 0, w, 10), white);
        painter.fillRect(QRect(0, 0, 10, h), white);
        painter.fillRect(QRect(0, h - 10, w, 10), white);
        painter.fillRect(QRect(w - 10, 0, 10, h), white);
        // The gray line is drawn last, over the bottom white band; for a 505 x 336 picture the
        // band covers rows 326 to 335 and the gray line is row 335.
        painter.fillRect(QRect(0, h - 1, w, 1), QColor(0x7F, 0x7F, 0x7F, 0xFF));
        painter.end();
        m_picture = image;
        Pic->setPixmap(QPixmap::fromImage(image));
        // The label takes the picture's own size, replacing the 505 x 336 geometry set in the
        // constructor.
        Pic->resize(w, h);
    }
    // The version is read from the running executable's file.
    VersionLabel->setText(QStringLiteral("Version ")
                          + FileVersionText(QCoreApplication::applicationFilePath()));
    VersionLabel->adjustSize();
}

void TAboutFrm::Label1Click()
{
    SystemInfo::openWebAddress(Label1->text());
}

void TAboutFrm::SpeedButton1Click()
{
    done(1);
}

bool TAboutFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A click: the left button released over the link (a press dragged off it is none).
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        // The type check above guarantees this event is a mouse event.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && Label1->rect().contains(mouse->position().toPoint()))
            Label1Click();
        // Every release on the label is consumed, whether or not it counts as a click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
