#include "editfrm.h"
#include "editordatamod.h"
#include "errorguard.h"
#include "firstpaintexit.h"
#include "fontstandins.h"
#include "splashform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    FontStandIns::install();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    SplashFrm = new TSplashFrm;
    SplashFrm->showAndPaint();
    QApplication::setApplicationName(QStringLiteral("Tarvo database editor"));

    // The main window owns the program's state (the database, aliases and data folder).
    TEditFrm editFrm;
    TEditorDataMod dataMod(&editFrm);
    FirstPaintExit::armIfAsked(&editFrm);
    editFrm.show();
    return app.exec();
}
