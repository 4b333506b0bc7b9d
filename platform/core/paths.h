#pragma once

#include <QString>

// File names as the programs use them. Folders are held with a trailing "/". Names stored
// by the programs on Windows (alias file names, picture references, settings values) may
// use "\" and any letter case; they are read with "/" and found without regard to case.
namespace Paths {

// The folder of the running program file, with a trailing "/". Tests may point it at a
// folder of their own with setProgramFolder (an empty text restores the real one).
QString programFolder();
void setProgramFolder(const QString &folder);

// "\" becomes "/".
QString fromStored(const QString &name);

// folder with a trailing "/" ("" stays ""); "\" read as "/".
QString asFolder(const QString &folder);

// folder joined with name with exactly one "/" between them (name's "\" read as "/").
QString join(const QString &folder, const QString &name);

// The existing file or folder that path names: path itself (with "\" read as "/") when it
// exists as written, else the path found by looking each part up without regard to case,
// folder by folder. When nothing matches, path with "/" separators is returned unchanged,
// so the caller's "does not exist" handling applies. A trailing "/" is kept.
QString resolve(const QString &path);

// resolve(join(folder, name)).
QString resolveIn(const QString &folder, const QString &name);

// True when path, with "." and ".." parts taken into account, lies inside folder (a stored
// reference such as "../../etc/passwd" does not).
bool isInside(const QString &folder, const QString &path);

// The real path of path (links followed, "." and ".." resolved) when it lies inside the
// real folder (folder with its own links followed), else the empty text. A folder that
// others fill may hold links to anywhere: every name taken from it is checked here before
// anything is read or written through it. A path that does not exist yet is judged by the
// real folder it would be made in; a link that leads nowhere counts as outside, and so does
// a name with a "/" at its end that is not a folder. This judges a name only: what is
// opened is judged again as it is opened (beneath.h), for a link may be put there in
// between.
QString realPathInside(const QString &folder, const QString &path);

bool fileExists(const QString &path);   // a file, found without regard to case
bool folderExists(const QString &path); // a folder, found without regard to case

} // namespace Paths
