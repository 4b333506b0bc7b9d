#pragma once

// The information page of a material: its stored HTML page with the "Properties" table
// put in before the closing tags, as it is shown and printed.

#include <QString>

class TConfiguration;
class TXMaterial;

// The "Properties" table of the material: its name, the optional fields that have a
// name, and one row per property value (property ID -1 skipped) with the property's name
// and the text of the value's level. A value whose property the configuration lacks, or
// whose level is not 1 to 3, gives a row whose missing texts are empty. The texts are
// escaped, so that they show as written and never as HTML. Empty when the material has no
// property values.
QString BuildPropertiesTable(const TXMaterial &material, const TConfiguration &config);

// page with table put in: a page that ends with exactly "</body></html>" gets the table
// before those 14 characters; otherwise before its last "</body>" (any letter case), or
// at its end when it has none. An empty table leaves the page as it is.
QString splicePropertiesTable(const QString &page, const QString &table);

// The page that the viewer shows for the material.
QString buildInfoPage(const TXMaterial &material, const TConfiguration &config);
