/*
 * Starts the database editor: creates the alias manager, the guarded application and the splash
 * window, then runs the event loop around the editor window and its data module.
 */
#include "alias.h"
#include "editfrm.h"
#include "editordatamod.h"
#include "editorstate.h"
#include "errorguard.h"
#include "fontstandins.h"
#include "splashform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    AliasManager = new TAliasManager;

    GuardedApplication app(argc, argv);
    FontStandIns::install();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    SplashFrm = new TSplashFrm;
    SplashFrm->showAndPaint();
    QApplication::setApplicationName(QStringLiteral("Tarvo database editor"));

    int result = 0;
    {
        // The block ends both objects before AliasManager is deleted.
        TEditFrm editFrm;
        TEditorDataMod dataMod(&editFrm);
        editFrm.show();
        result = app.exec();
    }

    delete AliasManager;
    AliasManager = nullptr;
    DataDir.clear();
    return result;
}
