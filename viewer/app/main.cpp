#include "errorguard.h"
#include "firstpaintexit.h"
#include "fontstandins.h"
#include "mainfrm.h"
#include "skins.h"
#include "splashform.h"

#include <QCursor>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    FontStandIns::install();
    // Every skin is a palette over the Fusion style; a stored skin replaces "Default"
    // when the main window reads its preferences.
    Skins::apply(QStringLiteral("Default"));
    QApplication::setOverrideCursor(Qt::BusyCursor);

    SplashFrm = new TSplashFrm;
    SplashFrm->showAndPaint();

    QCoreApplication::setApplicationName(QStringLiteral("Quarrix"));

    // The main window owns the program's state and frees the splash form when it is
    // first shown.
    TMainFrm mainFrm(app.arguments().value(1));
    FirstPaintExit::armIfAsked(&mainFrm);
    mainFrm.show();
    return app.exec();
}
