#pragma once

#include "richtextblock.h"
#include "rtfformat.h"

#include <QByteArray>

class QFont;
class QTextCharFormat;
class QTextDocument;

namespace Rtf {

// The document as RTF 1 in code page 1252 (characters outside it as \uN?), with
// font, colour and list tables, page settings, the page footer and document
// variables of extras. Pictures are written as PNG or JPEG blips (as they were read,
// when they came from RTF), metafiles unchanged. The output depends only on what the
// document shows, so writing a document read from our own output gives the same bytes.
QByteArray write(const QTextDocument &doc, const RichTextExtras &extras = RichTextExtras());

// The font family a character format shows: its own (QTextCharFormat keeps it in one
// of two properties), else the document's default font's.
QString fontFamily(const QTextCharFormat &format, const QFont &defaultFont);

} // namespace Rtf
