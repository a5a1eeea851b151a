/*
 * Reads a machine-wide INI-style file as if it were a registry. openKey reads and scans the whole
 * file on every call. It tracks whether the current section header matches the wanted root and
 * path, and gathers the entries of every matching section into one Key. parseValue turns each
 * entry's text into a number, bytes or text, and an entry it cannot parse is dropped without
 * failing the key. system() builds one shared instance on first use, from the path systemFile()
 * picks.
 */
#include "platform/MachineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plotvane {

namespace {

// Only HKEY_LOCAL_MACHINE has a name; any other root gives an empty string, which openKey answers
// with nothing.
QString rootName(quint32 root) {
    return root == MachineRegistry::HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE") : QString();
}

// Needs at least two characters, so a lone `"` is kept as it is.
QString unquoted(QString text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// One entry's value; nothing when it is written wrongly (a number that is not hexadecimal, for instance).
std::optional<MachineRegistry::Value> parseValue(const QString& written) {
    MachineRegistry::Value value;
    if (written.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = written.mid(6).trimmed();
        bool ok = false;
        value.number = digits.toUInt(&ok, 16);
        // Eight digits at most, even when leading zeros keep the value in range: "0000000001" is
        // refused, and "0000002a" gives 42.
        if (!ok || digits.size() > 8)
            return std::nullopt;
        value.type = MachineRegistry::Type::Number;
        return value;
    }
    if (written.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        value.type = MachineRegistry::Type::Binary;
        const QString list = written.mid(4).trimmed();
        // "hex:" with nothing after it is an empty Binary value, not a failure.
        if (list.isEmpty())
            return value;
        // "01,ff" gives the bytes 0x01 and 0xFF; an empty item, as in "01,,02", fails toUInt and
        // drops the whole value.
        for (const QString& byte : list.split(QLatin1Char(','))) {
            bool ok = false;
            const uint code = byte.trimmed().toUInt(&ok, 16);
            if (!ok || code > 0xff)
                return std::nullopt;
            value.bytes.append(char(code));
        }
        return value;
    }
    // Anything without a recognised prefix (the prefixes match in any case) is text.
    value.text = unquoted(written);
    return value;
}

} // namespace

MachineRegistry::MachineRegistry(QString filePath) : filePath_(std::move(filePath)) {}

QString MachineRegistry::systemFile() {
    const QString relative = QStringLiteral("Plotvane/Registry.ini");
    QStringList folders = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders << QStringLiteral("/etc/xdg");
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(relative);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // When no folder has the file, this names it in the first folder anyway; openKey on a missing
    // file then gives nothing.
    return QDir(folders.constFirst()).filePath(relative);
}

const MachineRegistry& MachineRegistry::system() {
    // Built on the first call, so the file path is fixed then; later changes to XDG_CONFIG_DIRS
    // are not seen.
    static const MachineRegistry machine(systemFile());
    return machine;
}

std::optional<MachineRegistry::Key> MachineRegistry::openKey(quint32 root, const QString& path) const {
    const QString rootPath = rootName(root);
    if (rootPath.isEmpty())
        return std::nullopt;
    // Both sides are lower-cased, so "[hkey_local_machine\software\x]" matches root
    // HKEY_LOCAL_MACHINE with path "SOFTWARE\X".
    const QString wanted = (rootPath + QLatin1Char('\\') + path).toLower();

    QFile file(filePath_);
    if (!QFileInfo(filePath_).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<Key> key;
    bool inKey = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Every header resets inKey, so entries after a non-matching section are skipped. A
            // matching section that appears twice reuses the same key, and its values are merged.
            inKey = line.mid(1, line.size() - 2).trimmed().toLower() == wanted;
            // An empty matching section still yields an empty key, which is distinct from there
            // being no key.
            if (inKey && !key)
                key.emplace();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A result of -1 (no '=') or 0 (empty name) skips the line; while inKey is true, key has
        // always been emplaced.
        if (!inKey || equals <= 0)
            continue;
        const QString name = unquoted(line.left(equals).trimmed()).toLower();
        // The value is split at the first '=', so it may contain further '=' characters; insert
        // lets a later entry of the same name replace an earlier one.
        if (const std::optional<Value> value = parseValue(line.mid(equals + 1).trimmed()))
            key->insert(name, *value);
    }
    return key;
}

} // namespace plotvane
