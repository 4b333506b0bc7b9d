#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

// A user's preference key (the per-user settings of one program), kept through the
// platform's native settings store. Values are typed like registry values: text, 32-bit
// integer or binary. A value that is stored with another type (or, for binary values,
// another size than asked for) reads as absent, so a damaged store never breaks a reader.
//
// A PrefStore addresses one key; subKey() addresses a key below it ("MRU").
class PrefStore
{
public:
    PrefStore(const QString &organisation, const QString &application);
    ~PrefStore();

    PrefStore(PrefStore &&) noexcept;
    PrefStore &operator=(PrefStore &&) noexcept;

    // The key below this one; shares the same store.
    PrefStore subKey(const QString &name) const;

    // True when the key holds at least one value or subkey (the key "can be opened").
    bool exists() const;
    // True when the store can be written.
    bool isWritable() const;

    bool contains(const QString &name) const;
    QStringList valueNames() const;

    std::optional<QString> readString(const QString &name) const;
    std::optional<qint32> readInt(const QString &name) const;
    // exactSize >= 0: a value of any other length reads as absent.
    std::optional<QByteArray> readBinary(const QString &name, qsizetype exactSize = -1) const;

    void writeString(const QString &name, const QString &value);
    void writeInt(const QString &name, qint32 value);
    void writeBinary(const QString &name, const QByteArray &value);
    void remove(const QString &name);

    // Writes pending changes through; false when the store could not be written.
    bool flush();

private:
    PrefStore(std::shared_ptr<QSettings> settings, QString group);
    QString path(const QString &name) const;

    std::shared_ptr<QSettings> m_settings;
    QString m_group; // empty, or "a/b/" with its trailing slash
};
