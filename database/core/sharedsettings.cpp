/*
 * Reads and writes the shared settings file in the program folder through IniFile, and turns its
 * entries into the data and images folders, the currency units, the user directory, the prompt
 * setting and the password entries. Each call opens a new IniFile on filePath(), so nothing is
 * kept between calls. Every read checks that the file exists and falls back to its default when it
 * does not. writeCurrency also skips a missing file, but the two password writers write without
 * that check. The file also maps cost-type numbers to unit texts and packs version numbers into
 * dotted text.
 */
#include "sharedsettings.h"

#include "inifile.h"
#include "paths.h"

#include <QCoreApplication>
#include <QFileInfo>


namespace SharedSettings {

namespace {

// A new IniFile for each call, built on the current filePath().
IniFile settingsFile()
{
    return IniFile(filePath());
}

// The settings file when it exists (reads of a missing file give the defaults).
QString readIfPresent(const char *section, const char *key, const QString &defaultValue)
{
    const IniFile ini = settingsFile();
    // A missing file gives the caller's default without asking IniFile for the key.
    if (!ini.exists())
        return defaultValue;
    return ini.readString(QLatin1String(section), QLatin1String(key), defaultValue);
}

} // namespace

QString filePath()
{
    return Paths::resolveIn(Paths::programFolder(), QLatin1String(FileName));
}

bool fileExists()
{
    return QFileInfo(filePath()).isFile();
}

QString dataFolder()
{
    // Surrounding blanks are dropped, so a value of only spaces counts as empty and falls through
    // to the default folder.
    const QString value = readIfPresent(DataSection, DataPathKey, QString()).trimmed();
    if (!value.isEmpty()) {
        const QString folder = Paths::resolve(Paths::asFolder(value));
        const QFileInfo info(folder);
        // A value that resolves to a file or to a missing folder is ignored, and the default below
        // is used. A folder that exists comes back absolute, with a trailing separator, so callers
        // can append names such as "images/".
        if (info.isDir())
            return Paths::asFolder(info.absoluteFilePath());
    }
    // The default is returned without checking that the folder exists.
    return Paths::resolve(Paths::programFolder() + QStringLiteral("data/"));
}

QString imagesFolder(const QString &dataFolder)
{
    return Paths::resolveIn(dataFolder, QStringLiteral("images/"));
}

void readCurrency(CurrencyUnits &units)
{
    const IniFile ini = settingsFile();
    // A missing file leaves both units as the caller passed them. Otherwise each unit falls back
    // to its own default when its key is absent.
    if (!ini.exists())
        return;
    units.CurrencySymbol = ini.readString(QLatin1String(CurrencySection), QLatin1String(MajorUnitKey),
                                    DefaultCurrencySymbol);
    units.SubUnitSymbol = ini.readString(QLatin1String(CurrencySection), QLatin1String(MinorUnitKey),
                                   DefaultSubUnitSymbol);
}

void writeCurrency(const CurrencyUnits &units)
{
    IniFile ini = settingsFile();
    // Unlike writeUsePassword and writePassword, nothing is written when the file is missing.
    if (!ini.exists())
        return;
    ini.writeString(QLatin1String(CurrencySection), QLatin1String(MajorUnitKey), units.CurrencySymbol);
    ini.writeString(QLatin1String(CurrencySection), QLatin1String(MinorUnitKey), units.SubUnitSymbol);
}

QString userDirectory()
{
    return readIfPresent(UserDirSection, UserDirKey, QString());
}

int promptForUserName()
{
    const IniFile ini = settingsFile();
    // A missing file gives 0, the same as an absent key.
    return ini.exists() ? ini.readInteger(QLatin1String(PromptSection), QLatin1String(PromptKey), 0) : 0;
}

bool usePassword()
{
    const IniFile ini = settingsFile();
    return ini.exists() && ini.readBool(QLatin1String(UsePasswordSection), QLatin1String(UsePasswordKey), false);
}

void writeUsePassword(bool value)
{
    // No existence check here, unlike the reads.
    settingsFile().writeBool(QLatin1String(UsePasswordSection), QLatin1String(UsePasswordKey), value);
}

QString storedPassword()
{
    return readIfPresent(PasswordSection, PasswordKey, QString());
}

void writePassword(const QString &value)
{
    settingsFile().writeString(QLatin1String(PasswordSection), QLatin1String(PasswordKey), value);
}

} // namespace SharedSettings

QString CostUnitText(qint32 costType)
{
    // 0 and any number outside 1 to 4 give the empty text.
    switch (costType) {
    case CostPerMetre:
        return QStringLiteral("per m");
    case CostPerSquareMetre:
        return QStringLiteral("per sq m");
    case CostPerCubicMetre:
        return QStringLiteral("per cubic m");
    case CostEach:
        return QStringLiteral("each");
    default:
        return QString();
    }
}

QString FormatVersion(quint32 major, quint32 minor)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(major >> 16)
        .arg(major & 0xFFFFu)
        .arg(minor >> 16)
        .arg(minor & 0xFFFFu);
}

QString FileVersionText(const QString &path)
{
    const QFileInfo file(path);
    // applicationFilePath needs an application object, so without one the text is empty.
    if (path.isEmpty() || !file.isFile() || !QCoreApplication::instance())
        return QString();
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Both paths are compared in canonical form. If the running program's path cannot be resolved,
    // the result is empty.
    if (running.isEmpty() || file.canonicalFilePath() != running)
        return QString();
    return FormatVersion((quint32(PROJECT_VERSION_MAJOR_NUM) << 16) | quint32(PROJECT_VERSION_MINOR_NUM),
                         quint32(PROJECT_VERSION_PATCH_NUM) << 16);
}
