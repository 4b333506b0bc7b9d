#pragma once

#include "richtextblock.h"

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

// Characters that RTF text cannot carry: control characters other than the tab, and
// those QTextDocument uses for its own structure (paragraph and frame marks, the
// picture placeholder). The writer leaves them out and the reader drops them, so that
// what is read writes back the same.
constexpr bool isUnwritable(char16_t ch)
{
    return (ch < 0x20 && ch != u'\t') || ch == 0x2029 || ch == 0xFFFC || ch == 0xFDD0 || ch == 0xFDD1;
}

// The font family a character format shows: its own (QTextCharFormat keeps it in one
// of two properties), else the document's default font's.
QString fontFamily(const QTextCharFormat &format, const QFont &defaultFont);

} // namespace Rtf
