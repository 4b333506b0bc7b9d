/*
 * Makes spell-checking tests use the system's dictionary folders with custom and ignore lists kept
 * inside a test folder. makeBritishSpellChecker builds on britishSpellSettings, deletes any old
 * lists before configuring, and returns null rather than a checker with no dictionary.
 */
#include "spelltestsupport.h"

#include <QDir>
#include <QFile>

SpellSettings britishSpellSettings(const QString &listFolder)
{
    SpellSettings s;
    s.dictionaryFolders = SpellChecker::systemDictionaryFolders();
    // Without a folder, the two list paths are left as SpellSettings sets them.
    if (!listFolder.isEmpty()) {
        s.customListPath = QDir(listFolder).filePath(QStringLiteral("lists/custom.txt"));
        s.ignoreListPath = QDir(listFolder).filePath(QStringLiteral("lists/ignore.txt"));
    }
    return s;
}

std::unique_ptr<SpellChecker> makeBritishSpellChecker(const QString &listFolder)
{
    const SpellSettings settings = britishSpellSettings(listFolder);
    // The lists are removed before configure(), so the checker starts with no words left by an
    // earlier test.
    QFile::remove(settings.customListPath);
    QFile::remove(settings.ignoreListPath);
    auto checker = std::make_unique<SpellChecker>();
    checker->configure(settings);
    if (!checker->hasDictionary())
        return nullptr;
    return checker;
}
