#pragma once

#include "richtextblock.h"
#include "rtfformat.h"

#include <QByteArray>

class QTextDocument;

namespace Rtf {

// Replaces the content of doc with the RTF document rtf. Tolerant: unknown control
// words and destinations are skipped, and any byte sequence gives a document without
// failing. extras (when given) is reset and receives the page settings, the first
// page footer and the document variables.
void read(const QByteArray &rtf, QTextDocument &doc, RichTextExtras *extras = nullptr);

} // namespace Rtf
