#pragma once

// The enlarged picture window of a picture file of the images folder. A missing file shows
// nothing; a file that is refused or cannot be decoded raises Exception before any window
// opens.

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPaintEvent;

// Client size of the enlarged-picture window for a picture of the given size on a work
// area of the given size: three quarters of the work-area height (or twice the picture's
// height when that is smaller), the width following the picture's aspect ratio, and both
// narrowed to the work-area width when the window would be wider. Rounded to the nearest
// integer, halves to even. The picture must not be empty.
QSize bigPicClientSize(QSize picture, QSize workArea);

// The image control of the window: the picture centred, scaled to the control with its
// aspect ratio kept, smoothly resampled.
class BigPicImage : public QWidget
{
    Q_OBJECT
public:
    explicit BigPicImage(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Where the picture is drawn inside the control at its current size.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QImage m_scaled;    // m_picture scaled to the last drawn size
};

class TBigPicFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TBigPicFrm(QWidget *parent = nullptr);
    // The picture shown.
    void setPicture(const QImage &picture);

    BigPicImage *MagPic;
};

// Loads the picture at path, a file of the images folder imagesDir, into the form and sizes
// the form against workArea (the screen's available geometry). Returns false, changing
// nothing, when the file does not exist. Raises Exception when its real target, links
// followed, lies outside the real images folder, when it is no regular file or larger than
// a page's picture may be (MaxPageImageBytes), or when it holds no picture that can be
// decoded; nothing is read outside the folder.
bool LoadBigPicture(TBigPicFrm &form, const QString &imagesDir, const QString &path, const QRect &workArea);

// A new TBigPicFrm with the picture at path (in imagesDir), centred on the work area of the
// screen that parent (or the primary screen) is on, shown modally and freed afterwards.
// Nothing happens when the file does not exist; a picture that LoadBigPicture refuses
// raises Exception and no window opens.
void ShowBigPicture(const QString &imagesDir, const QString &path, QWidget *parent = nullptr);
