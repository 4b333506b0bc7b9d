/*
 * Decodes the bytes of RTF text into Unicode, one code page at a time. Code page 1252, and any
 * code page of 0 or less, goes through Cp1252. Other code pages go through an ICU converter that
 * is opened on first use and kept in m_converters until the Decoder is destroyed. A code page that
 * ICU cannot open or convert reads as 1252. codepageOfCharset turns a font's \fcharset into the
 * code page that decode is given.
 */
#include "rtfdecoder.h"

#include "codepage.h"

#include <unicode/ucnv.h>

namespace Rtf {

Decoder::~Decoder()
{
    for (UConverter *c : std::as_const(m_converters))
        if (c)
            ucnv_close(c);
}

QString Decoder::decode(const QByteArray &bytes, int codepage)
{
    if (codepage == 1252 || codepage <= 0)
        return Cp1252::toUnicode(bytes);
    UConverter *conv = converter(codepage);
    if (!conv)
        return Cp1252::toUnicode(bytes);
    // The converter is kept between calls, so any state left by the previous decode is cleared
    // first.
    ucnv_reset(conv);
    // Room for two UTF-16 units per byte plus a terminator. A result that does not fit fails and
    // falls back to 1252 below.
    QString out(bytes.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err))
        return Cp1252::toUnicode(bytes);
    out.truncate(n);
    return out;
}

UConverter *Decoder::converter(int codepage)
{
    auto it = m_converters.find(codepage);
    if (it != m_converters.end())
        return it.value();
    QByteArray name;
    switch (codepage) {
    case 10000: name = "macintosh"; break;
    case 932: name = "windows-31j"; break;
    case 936: name = "windows-936"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "windows-950"; break;
    default: name = "cp" + QByteArray::number(codepage); break;
    }
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(name.constData(), &err);
    if (U_FAILURE(err))
        conv = nullptr;
    // A failed open is kept as null too, so a code page ICU lacks is tried only once per Decoder.
    m_converters.insert(codepage, conv);
    return conv;
}

int Decoder::codepageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252; // ANSI: Western, whatever the document's code page
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0; // the document's code page
    }
}

} // namespace Rtf
