#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace plotvane {

// The machine-wide, read-only key-value store that stands in for the system registry: an INI file in the system
// configuration folder. Each section names a key by its full path from its root, each entry is a value of that key:
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//     PATH=/usr/bin/hardinfo          a text ("..." quotes are optional)
//     Count=dword:0000002a            a 32-bit number, in hexadecimal
//     Data=hex:01,ff                  bytes
//
// Key and value names compare without regard to case. The file is only ever opened for reading.
class MachineRegistry {
public:
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;

    enum class Type { String = 1, Binary = 3, Number = 4 };
    struct Value {
        Type type = Type::String;
        QString text;
        quint32 number = 0;
        QByteArray bytes;
    };
    // A key's values by their name in lower case.
    using Key = QHash<QString, Value>;

    explicit MachineRegistry(QString filePath);

    // The store of this machine: Plotvane/Registry.ini in the first system configuration folder that has one
    // ($XDG_CONFIG_DIRS, by default /etc/xdg).
    static const MachineRegistry& system();
    static QString systemFile();

    const QString& filePath() const { return filePath_; }

    // The values of the key `path` below `root`; nothing when the file cannot be read or has no such key.
    std::optional<Key> openKey(quint32 root, const QString& path) const;

private:
    QString filePath_;
};

} // namespace plotvane
