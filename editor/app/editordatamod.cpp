/*
 * Creates the toolbar icons from the application style and assigns them to the owner window's Open
 * and Save actions.
 */
#include "editordatamod.h"

#include "editfrm.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

TEditorDataMod::TEditorDataMod(TEditFrm *Owner)
    : QObject(Owner)
{
    setObjectName(QStringLiteral("EditorDataMod"));
    QStyle *style = QApplication::style();
    PngImageList1 = {style->standardIcon(QStyle::SP_DialogOpenButton),
                     style->standardIcon(QStyle::SP_DialogSaveButton)};
    // The owner must already hold actions with these object names; list position ties each icon to
    // its action (0 Open, 1 Save).
    Owner->findChild<QAction *>(QStringLiteral("OpenFileBtn"))->setIcon(PngImageList1.at(0));
    Owner->findChild<QAction *>(QStringLiteral("SaveFileBtn"))->setIcon(PngImageList1.at(1));
}
