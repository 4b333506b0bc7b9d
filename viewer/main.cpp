#include "errorguard.h"
#include "fontstandins.h"
#include "mainfrm.h"
#include "skins.h"
#include "splashform.h"
#include "viewerglobals.h"

#include <QCursor>

int main(int argc, char *argv[])
{
    // The viewer's globals exist before the application and its windows.
    CreateViewerGlobals();
    int result = 0;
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

        // The main window frees the splash form when it is first shown.
        TMainFrm mainFrm(app.arguments().value(1));
        mainFrm.show();
        result = app.exec();
    }
    FreeViewerGlobals();
    return result;
}
