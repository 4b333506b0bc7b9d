/*
 * Reads the logon name from the password database and opens web addresses after checking their
 * scheme.
 */
#include "systeminfo.h"

#include <QDesktopServices>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace SystemInfo {

QString logonName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // getpwuid_r returns 0 with found null when the uid has no entry, so both are checked before
    // falling back to $USER, which reads empty when unset.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

bool openWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // The scheme is compared lower-cased, so "HTTPS:" passes; an address without a scheme, such as
    // a bare host name, is refused.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace SystemInfo
