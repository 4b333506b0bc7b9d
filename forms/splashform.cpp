/*
 * Loads the splash picture and builds the borderless splash form around it. SplashPicture reads
 * the bytes through ViewerImageRequest from the data folder's images folder and decodes them.
 * FormCreate, called at the end of the constructor, sizes the form to that picture, or to a blank
 * 400 x 300 window without one, and centres it.
 */
#include "splashform.h"

#include "imagerequest.h"
#include "sharedsettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TSplashFrm *SplashFrm = nullptr;

QImage SplashPicture()
{
    QByteArray bytes;
    if (!ViewerImageRequest(SharedSettings::imagesFolder(SharedSettings::dataFolder()), QStringLiteral("Splash.png"),
                            bytes))
        return {};
    // Bytes that cannot be decoded give a null image.
    return QImage::fromData(bytes);
}

TSplashFrm::TSplashFrm(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashFrm"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    resize(506, 337);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 505, 336);

    FormCreate();
}

void TSplashFrm::FormCreate()
{
    int w = 400;
    int h = 300;
    // A picture that is refused or cannot be decoded counts as missing: the blank form.
    const QImage image = SplashPicture();
    if (!image.isNull()) {
        w = image.width();
        h = image.height();
        Image1->setPixmap(QPixmap::fromImage(image));
        Image1->setGeometry(0, 0, w, h);
        Image1->show();
    } else {
        Image1->hide();
    }
    // This fixed size replaces the constructor's 506 x 337.
    setFixedSize(w, h);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: in an available area of 1920 x 1040 at the origin, a 505 x 336 form moves to
        // (707, 351).
        move(area.center() - QPoint(w / 2, h / 2));
    }
}

void TSplashFrm::showAndPaint()
{
    show();
    repaint();
    // Pending show and paint events are handled at once, while clicks and key presses wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
