#pragma once

#include <QString>

// Whether a name or field typed into the editor can be stored in a database (whose texts
// are code page 1252): empty when it can, else the message the database writer gives for
// it, naming the text and the character.
QString unstorableTextMessage(const QString &text);
