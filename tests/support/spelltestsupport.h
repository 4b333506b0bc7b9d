#pragma once

#include "spellchecker.h"

#include <QString>

#include <memory>

// Why a spelling test fails: the build installs this dictionary, so a spelling test never
// passes over it quietly.
inline constexpr char MissingBritishDictionary[] =
    "the en_GB hunspell dictionary (Debian package hunspell-en-gb) is not installed";

// Settings for the system's British dictionary; with a folder, the custom and ignore
// lists are kept in its "lists" subfolder.
SpellSettings britishSpellSettings(const QString &listFolder = QString());

// A checker on those settings with empty lists (any left from an earlier test are
// removed), or null when the dictionary is not installed.
std::unique_ptr<SpellChecker> makeBritishSpellChecker(const QString &listFolder = QString());
