/*
 * Normalises file and folder names for saving and for the dialogs.
 */
#include "mdxfilename.h"

QString withMdxExtension(const QString &fileName)
{
    // Either separator counts, so a dot marks an extension only after the last one. E.g. "a.b/c"
    // gets "a.b/c.mdx", and "x.MDX" stays. With no dot and no separator, both are -1 and no
    // extension is found.
    const qsizetype slash = qMax(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const bool hasExtension = dot > slash;
    if (hasExtension && fileName.mid(dot).compare(QLatin1String(".mdx"), Qt::CaseInsensitive) == 0)
        return fileName;
    return (hasExtension ? fileName.left(dot) : fileName) + QLatin1String(".mdx");
}

QString withoutTrailingSeparator(const QString &folder)
{
    QString result = folder;
    // size > 1 keeps a lone separator; "C:/data//" becomes "C:/data".
    while (result.size() > 1 && (result.endsWith(u'/') || result.endsWith(u'\\')))
        result.chop(1);
    return result;
}
