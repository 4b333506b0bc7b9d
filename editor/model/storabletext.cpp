#include "storabletext.h"

#include "bytestream.h"
#include "codepage.h"
#include "dberrors.h"

QString unstorableTextMessage(const QString &text)
{
    if (Cp1252::firstUnencodable(text) < 0)
        return {};
    // The writer builds the message; ask it rather than word it twice.
    QByteArray scratch;
    ByteWriter writer(scratch);
    try {
        writer.writeString(text);
    } catch (const EWriteError &e) {
        return e.message();
    }
    return {};
}
