#pragma once

#include <QString>

// The HTML of an information page as the database stores it: every character that code
// page 1252 cannot hold is written as a numeric character reference ("&#8594;"), which
// every page reader turns back into the character.
QString pageTextForStorage(const QString &html);
