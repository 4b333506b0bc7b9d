#pragma once

#include <QString>

namespace SystemInfo {

// The user's logon name (from the password database, else $USER); empty when unknown.
QString logonName();

// Opens a web address (http, https or mailto only) with the desktop's default program.
// Returns whether the desktop accepted it; callers may ignore the outcome.
bool openWebAddress(const QString &address);

} // namespace SystemInfo
