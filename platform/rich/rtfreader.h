#pragma once

#include "richtextblock.h"

#include <QByteArray>

class QTextDocument;

namespace Rtf {

// Bounds that keep hostile input from taking unbounded time or memory.
constexpr int MaxGroupDepth = 200;       // deeper groups are skipped with their content
constexpr int MaxTableColumns = 64;      // a table wider than this is split into tables
constexpr int MaxTableCells = 100000;    // rows * columns of one table
constexpr int MaxTwips = 31680 * 4;      // 88 inches: longer distances are cut to this

// Replaces the content of doc with the RTF document rtf. Tolerant: unknown control
// words and destinations are skipped, and any byte sequence gives a document without
// failing. extras (when given) is reset and receives the page settings, the first
// page footer and the document variables.
void read(const QByteArray &rtf, QTextDocument &doc, RichTextExtras *extras = nullptr);

} // namespace Rtf
