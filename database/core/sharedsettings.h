#pragma once

#include "money.h"

#include <QString>
#include <QtGlobal>

// The settings file both programs share ("Tarvo.ini" in the program folder), its sections
// and keys, the data-folder rule, the currency units and the cost-unit texts.

namespace SharedSettings {

inline constexpr char FileName[] = "Tarvo.ini";

// Sections and keys.
inline constexpr char DataSection[] = "Data";
inline constexpr char DataPathKey[] = "path";
inline constexpr char CurrencySection[] = "currency";
inline constexpr char MajorUnitKey[] = "money1";
inline constexpr char MinorUnitKey[] = "money2";
inline constexpr char UserDirSection[] = "default user directory";
inline constexpr char UserDirKey[] = "dir";
inline constexpr char PromptSection[] = "prompt for username";
inline constexpr char PromptKey[] = "prompt";
inline constexpr char UsePasswordSection[] = "use password";
inline constexpr char UsePasswordKey[] = "UPW";
inline constexpr char PasswordSection[] = "Password";
inline constexpr char PasswordKey[] = "PW";

// Defaults of the currency units.
inline const QString DefaultCurrencySymbol = CurrencyUnits().CurrencySymbol;
inline const QString DefaultSubUnitSymbol = CurrencyUnits().SubUnitSymbol;

// The maker's web address shown and opened by the About box.
inline constexpr char MakerWebAddress[] = "https://www.orvane.example";

// Program folder + "Tarvo.ini" (found without regard to case).
QString filePath();
bool fileExists();

// The data folder, with a trailing "/":
// - when the settings file exists and "Data"/"path" names an existing folder: that folder
//   (a value without a trailing separator is joined as a folder; "\" reads as "/";
//   letter case is matched to the folder on disk);
// - otherwise: the program folder + "data/".
QString dataFolder();
// The data folder + "images/".
QString imagesFolder(const QString &dataFolder);

// Reads "currency"/"money1" and "money2" into units (defaults "£" and "p") when the
// settings file exists; otherwise leaves them as they are.
void readCurrency(CurrencyUnits &units);
// Writes both currency units when the settings file exists; otherwise writes nothing.
// Raises Exception when the file cannot be written.
void writeCurrency(const CurrencyUnits &units);

// "default user directory"/"dir" (empty default).
QString userDirectory();
// "prompt for username"/"prompt" (0 default, a non-number counts as 0).
int promptForUserName();
// "use password"/"UPW" (false default; any integer but 0 is true, a non-number false).
bool usePassword();
// Writes "use password"/"UPW" as "1" or "0", creating the file when missing.
void writeUsePassword(bool value);
// "Password"/"PW" as stored (empty default).
QString storedPassword();
// Writes "Password"/"PW", creating the file when missing.
void writePassword(const QString &value);

} // namespace SharedSettings

// 1 "per m", 2 "per sq m", 3 "per cubic m", 4 "each"; any other value the empty text.
QString CostUnitText(qint32 costType);

// How a size is priced. Files hold these as the int32 numbers 1 to 4; 0 (and any other
// number) is a size without a known cost type.
enum CostType : qint32 {
    CostPerMetre = 1,
    CostPerSquareMetre = 2,
    CostPerCubicMetre = 3,
    CostEach = 4,
};

// True for the cost types 1 to 4.
inline bool isKnownCostType(qint32 costType)
{
    return costType >= CostPerMetre && costType <= CostEach;
}

// "a.b.c.d": the high and low 16 bits of major, then of minor.
QString FormatVersion(quint32 major, quint32 minor);

// The version text of a program file: this program's own version (from the build) for
// the running program file; empty for a missing file or any other file.
QString FileVersionText(const QString &path);
