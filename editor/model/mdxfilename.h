#pragma once

#include <QString>

// The name under which the editor saves a database: a name whose extension is not ".mdx"
// (in any letter case) gets ".mdx" in place of its extension, or added when it has none.
// Dots in folder names do not count as an extension.
QString withMdxExtension(const QString &fileName);

// A folder as the editor's dialogs show it and start in: without its trailing separator
// ("/" itself stays).
QString withoutTrailingSeparator(const QString &folder);
