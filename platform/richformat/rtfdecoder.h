#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct UConverter;

namespace Rtf {

// Turns the bytes of RTF text into characters: code page 1252 by our own table, other
// code pages through ICU (each converter opened once per document and kept).
class Decoder
{
public:
    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder();

    // bytes in codepage (0 or less: 1252); a code page ICU does not know reads as 1252.
    QString decode(const QByteArray &bytes, int codepage);

    // The code page of a font's \fcharset, or 0 for the document's own code page.
    static int codepageOfCharset(int charset);

private:
    UConverter *converter(int codepage);

    QHash<int, UConverter *> m_converters;
};

} // namespace Rtf
