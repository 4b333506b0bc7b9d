/*
 * Wraps one QSettings that a root store shares with every sub-store made from it; each store puts
 * its group prefix, such as "View/Grid/", before the names it is given. Reads are typed and return
 * nothing for a missing value, a value of another type or a number out of range. Writes go
 * straight to the shared QSettings, and flush syncs it and reports its status.
 */
#include "prefstore.h"

#include <QSettings>
#include <QVariant>

#include <limits>

PrefStore::PrefStore(const QString &organisation, const QString &application)
    : m_settings(std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisation, application))
{
}

PrefStore::PrefStore(std::shared_ptr<QSettings> settings, QString group)
    : m_settings(std::move(settings)), m_group(std::move(group))
{
}

PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore &&) noexcept = default;
PrefStore &PrefStore::operator=(PrefStore &&) noexcept = default;

// The group always ends in "/", so subKey("View").subKey("Grid") gives names such as
// "View/Grid/Size".
PrefStore PrefStore::subKey(const QString &name) const
{
    return PrefStore(m_settings, m_group + name + QLatin1Char('/'));
}

QString PrefStore::path(const QString &name) const
{
    return m_group + name;
}

bool PrefStore::exists() const
{
    // The root store exists once any key exists at all.
    if (m_group.isEmpty())
        return !m_settings->allKeys().isEmpty();
    const QString prefix = m_group;
    const QStringList keys = m_settings->allKeys();
    // Because the prefix ends in "/", "View/" does not match "Viewer/x".
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            return true;
    }
    return false;
}

bool PrefStore::isWritable() const
{
    return m_settings->isWritable();
}

bool PrefStore::contains(const QString &name) const
{
    return m_settings->contains(path(name));
}

QStringList PrefStore::valueNames() const
{
    QStringList names;
    const QStringList keys = m_settings->allKeys();
    for (const QString &key : keys) {
        if (!key.startsWith(m_group))
            continue;
        const QString rest = key.mid(m_group.size());
        // Only the store's own values count: with the group "View/", the key "View/Size" gives
        // "Size", and "View/Grid/On" is skipped.
        if (!rest.contains(QLatin1Char('/')))
            names << rest;
    }
    return names;
}

std::optional<QString> PrefStore::readString(const QString &name) const
{
    const QVariant v = m_settings->value(path(name));
    // There is no conversion, so a number stored as an integer gives nothing here.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<qint32> PrefStore::readInt(const QString &name) const
{
    const QVariant v = m_settings->value(path(name));
    qlonglong n = 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // The native store on Linux keeps numbers as text.
        n = v.toString().trimmed().toLongLong(&ok, 10);
        break;
    default:
        return std::nullopt;
    }
    // "3000000000" parses, but it is above 2147483647, so it gives nothing, as does an unsigned
    // value of that size.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

std::optional<QByteArray> PrefStore::readBinary(const QString &name, qsizetype exactSize) const
{
    const QVariant v = m_settings->value(path(name));
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QByteArray bytes = v.toByteArray();
    // A negative exactSize accepts any length.
    if (exactSize >= 0 && bytes.size() != exactSize)
        return std::nullopt;
    return bytes;
}

void PrefStore::writeString(const QString &name, const QString &value)
{
    m_settings->setValue(path(name), value);
}

void PrefStore::writeInt(const QString &name, qint32 value)
{
    m_settings->setValue(path(name), value);
}

void PrefStore::writeBinary(const QString &name, const QByteArray &value)
{
    m_settings->setValue(path(name), value);
}

void PrefStore::remove(const QString &name)
{
    m_settings->remove(path(name));
}

bool PrefStore::flush()
{
    m_settings->sync();
    // Errors from sync show only through status, so an access or format error returns false.
    return m_settings->status() == QSettings::NoError;
}
