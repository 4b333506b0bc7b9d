#include "splashform.h"

#include "sharedsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>

TSplashFrm *SplashFrm = nullptr;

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
    const QString path = SharedSettings::splashPicturePath();
    QImage image;
    // A picture that cannot be decoded counts as missing: the blank form.
    if (QFileInfo(path).isFile() && QImageReader(path).read(&image) && !image.isNull()) {
        w = image.width();
        h = image.height();
        Image1->setPixmap(QPixmap::fromImage(image));
        Image1->setGeometry(0, 0, w, h);
        Image1->show();
    } else {
        Image1->hide();
    }
    setFixedSize(w, h);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(w / 2, h / 2));
    }
}

void TSplashFrm::showAndPaint()
{
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
