#pragma once

#include "ownedlist.h"

#include <QByteArray>
#include <QString>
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
    void SaveToFile(const QString &Path) const;
    // Clears the list first; when the file cannot be read or is damaged (or its magic
    // is not 3142) the list stays empty and the error is raised.
    void LoadFromFile(const QString &Path);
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

// Raises Exception with a message for the user when Path names an entry of the data folder
// (as written, or by the real folder it lies in) whose real target, links followed, lies
// outside the real data folder: nothing outside is read or written through a name in the
// data folder. Paths elsewhere pass.
void CheckDataFolderPath(const QString &DataDir, const QString &Path);
