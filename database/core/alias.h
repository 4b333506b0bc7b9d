#pragma once

#include "ownedlist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A named database file of the data folder.
struct TAlias
{
    QString FileName;  // relative to the data folder
    QString AliasName; // shown in the Databases menus
};

// The alias list and its file "DB.dfg": magic 3142, count, then per alias its alias
// name and its file name as Stream strings.
class TAliasManager
{
public:
    static constexpr qint32 Magic = 3142;

    TAliasManager() = default;
    TAliasManager(const TAliasManager &) = delete;
    TAliasManager &operator=(const TAliasManager &) = delete;
    virtual ~TAliasManager() = default;

    std::vector<std::unique_ptr<TAlias>> Items;

    void Clear() { Items.clear(); }
    int Count() const { return int(Items.size()); }
    // Empty at or beyond the count; a negative index raises EListError.
    QString AliasName(int Index) const;
    QString FileName(int Index) const;
    void Add(const QString &AliasName, const QString &FileName);

    QByteArray SaveToBytes() const;
    // Replaces the list by the aliases in bytes; on an error the list is left empty.
    void LoadFromBytes(const QByteArray &bytes);
    // Writes atomically; a failed write leaves the previous file and raises Exception.
    // Within folders (beneath.h), nothing out of them is written.
    void SaveToFile(const QString &Path, const QStringList &within = {}) const;
    // Clears the list first; when the file cannot be read or is damaged (or its magic
    // is not 3142) the list stays empty and the error is raised. Within folders
    // (beneath.h), nothing out of them is read.
    void LoadFromFile(const QString &Path, const QStringList &within = {});
};

// True when an alias's file name names a file inside the data folder DataDir: a name
// relative to it ("\" read as "/"; subfolders allowed) with no drive or scheme, that
// neither ".." nor a symbolic link leads out of the real data folder. The empty name (an
// alias without a file) names nothing and is allowed.
bool IsAliasFileName(const QString &DataDir, const QString &FileName);

// The path of an alias's database file: the file name appended to the data folder, found
// without regard to case. A file name for which IsAliasFileName is false raises Exception
// with a message for the user: nothing outside the data folder is opened, written or
// listed through an alias.
QString AliasFilePath(const QString &DataDir, const QString &FileName);

// The folders that Path is opened within (beneath.h): the data folder when Path names an
// entry of it (as written, or by the real folder it lies in), else none (paths elsewhere
// are opened as they are). Raises Exception with a message for the user when that entry's
// real target, links followed, lies outside the real data folder. The open itself judges
// the name again as it opens it, so a link put there after this check leads nowhere
// outside either.
QStringList WithinDataFolder(const QString &DataDir, const QString &Path);
