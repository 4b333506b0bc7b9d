/*
 * Prints the viewer's information page. The user's name is asked for once; then a print preview
 * opens over the main window, with page footers that carry that name and the page number.
 */
#include "mainfrm.h"

#include "errorguard.h"
#include "htmlprintpreview.h"
#include "printfooter.h"
#include "userinfo.h"

#include <QLineEdit>
#include <QPrinter>

bool TMainFrm::AskForUserName()
{
    if (UserName.isEmpty()) {
        TUserInfoFrm dialog;
        if (dialog.exec() == 1)
            UserName = dialog.NameEdit->text();
    }
    return !UserName.isEmpty();
}

QString TMainFrm::ViewerPrintHTMLFooter(int pageNumber) const
{
    return InfoPageFooter(FooterTemplate, UserName, pageNumber);
}

void TMainFrm::Printinformation1Click()
{
    if (!AskForUserName())
        return;
    // Errors from laying out the page or from the preview are reported here instead of escaping
    // the menu handler.
    guarded(this, [this] {
        THTMLPrntPrevFrm preview(this, Viewer, Printer.get(),
                                 [this](int page) { return ViewerPrintHTMLFooter(page); });
        preview.setGeometry(geometry().adjusted(50, 50, -50, -50));
        preview.exec();
    });
}
