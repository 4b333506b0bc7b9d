/*
 * Shows a picture file of the images folder enlarged in a modal tool dialog. ShowBigPicture picks
 * the screen, makes a TBigPicFrm and hands it to LoadBigPicture. LoadBigPicture checks that the
 * path stays inside the images folder, reads the bytes with a size cap, decodes them and sizes the
 * dialog with bigPicClientSize. Only then is the dialog centred and run. BigPicImage draws the
 * picture scaled and centred, keeping one resampled copy per drawn size.
 */
#include "bigpic.h"

#include "exception.h"
#include "imagerequest.h"
#include "money.h"
#include "paths.h"
#include "savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

int roundHalfEven(double value)
{
    return static_cast<int>(Money::roundHalfEvenInt(value));
}

} // namespace

// Worked example: a 400x300 picture on a 1920x1040 work area starts at height 780, lowered to 600
// (twice 300), with width 600*400/300 = 800, giving 800x600. A 4000x1000 picture on the same area
// keeps height 780, but width 3120 is too wide, so width becomes 1920 and height 1920*1000/4000 =
// 480.
QSize bigPicClientSize(QSize picture, QSize workArea)
{
    const double w = picture.width();
    const double h = picture.height();
    int clientHeight = roundHalfEven(0.75 * workArea.height());
    if (2 * picture.height() < clientHeight)
        clientHeight = 2 * picture.height();
    int clientWidth = roundHalfEven(clientHeight * w / h);
    if (clientWidth > workArea.width()) {
        clientWidth = workArea.width();
        clientHeight = roundHalfEven(workArea.width() * h / w);
    }
    return {clientWidth, clientHeight};
}

BigPicImage::BigPicImage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MagPic"));
    // The paint event fills the whole control with the window colour before drawing, so Qt need
    // not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BigPicImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    // Dropping the cached copy makes the next paint resample the new picture even when the size is
    // unchanged.
    m_scaled = QImage();
    update();
}

QRect BigPicImage::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    // For example, a 400x300 picture in an 800x700 control is fitted to 800x600 and placed at (0,
    // 50).
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void BigPicImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    // Resample once per size, in device pixels, so that the painter only copies.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (m_scaled.size() != pixels || m_scaled.devicePixelRatio() != ratio) {
        m_scaled = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
    }
    painter.drawImage(target.topLeft(), m_scaled);
}

TBigPicFrm::TBigPicFrm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BigPicFrm"));
    setWindowTitle(QStringLiteral(" "));
    setSizeGripEnabled(false);
    MagPic = new BigPicImage(this);
    auto *layout = new QVBoxLayout(this);
    // With no margins, the size the dialog is given by resize is the image control's size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MagPic);
}

void TBigPicFrm::setPicture(const QImage &picture)
{
    MagPic->setPicture(picture);
}

bool LoadBigPicture(TBigPicFrm &form, const QString &imagesDir, const QString &path, const QRect &workArea)
{
    const QFileInfo info(path);
    // Only a path that is neither an existing file nor a link counts as missing; a dangling link
    // goes on to the folder checks.
    if (!info.exists() && !info.isSymLink())
        return false;
    // The same rules as the page's own picture: inside the images folder, itself inside
    // the data folder, links followed, and read through the bounded reader, which judges
    // the name again as it opens it.
    const QStringList within = pictureFolders(imagesDir);
    if (Paths::realPathInside(within.first(), imagesDir).isEmpty() || Paths::realPathInside(imagesDir, path).isEmpty())
        throw Exception(QStringLiteral("Cannot show the picture \"%1\". It leads out of the images folder \"%2\".")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(imagesDir)));
    // Decoding from the bytes read, not from the path, means the picture shown is the one that
    // passed the checks.
    QByteArray bytes = FileIO::readAll(path, MaxPageImageBytes, within);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        const QString reason = reader.errorString();
        throw Exception(QStringLiteral("Cannot show the picture \"%1\". %2").arg(path, reason));
    }
    form.setPicture(picture);
    const QSize client = bigPicClientSize(picture.size(), workArea.size());
    form.resize(client);
    return true;
}

void ShowBigPicture(const QString &imagesDir, const QString &path, QWidget *parent)
{
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // With no screen, sizing uses a 1024x768 work area at the origin.
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The unique_ptr destroys the dialog when this function returns, whether after exec, on the
    // missing-file return or when LoadBigPicture throws.
    auto form = std::make_unique<TBigPicFrm>(parent);
    if (!LoadBigPicture(*form, imagesDir, path, workArea))
        return;
    const QRect screenRect = screen ? screen->geometry() : workArea;
    form->move(screenRect.center() - form->rect().center());
    form->exec();
}
