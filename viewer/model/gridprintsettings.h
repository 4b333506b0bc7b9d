#pragma once

#include <QString>

// How the cutting-list grid is laid out on paper; set when the grid is set up and used
// when it is printed. Sizes are in the grid component's print units (tenths of a
// millimetre).
struct GridPrintSettings
{
    bool Portrait = true;
    bool FitToPage = false;
    bool AutoSize = true;
    int LeftSize = 200;
    int RightSize = 200;
    int HeaderSize = 200;
    int FooterSize = 200;
    // Where the title is printed: 3 is the top centre.
    int TitlePosition = 3;
    bool UsePrinterOrientation = false;
    int TitleSpacing = 100;
    QString DateFormat = QStringLiteral("dd/mm/yyyy");
    QString PageNumberSeparator = QStringLiteral("/");
};
