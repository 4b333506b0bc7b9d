#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// The splash form both programs show while they start: the data folder's
// "images/Splash.png" at its own size, else a blank 400 x 300 window. Borderless, on top,
// centred on the screen.
class TSplashFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashFrm(QWidget *owner = nullptr);

    QLabel *Image1;

    void FormCreate();
    // Shows the form and paints it at once (the main window is built after it).
    void showAndPaint();
};

// "Splash.png" of the data folder's images folder, read as a page's picture is: found
// without regard to case, refused when a link leads it out of the images folder or it is
// no regular file of at most MaxPageImageBytes; a null image when it is missing, refused
// or cannot be decoded. The splash and About forms show it.
QImage SplashPicture();

// The splash form of the running program, none once the main window has been shown.
extern TSplashFrm *SplashFrm;
