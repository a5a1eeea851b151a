/*
 * Finds the system-information program through MachineRegistry and hands it to a ProcessStarter.
 * GetKeyValue works out how many bytes a value would take when stored, and refuses anything larger
 * than a 1024-byte buffer. startSystemInformation tries two registry entries and then the PATH,
 * and calls startDetached only once it has a program.
 */
#include "platform/SystemInformation.h"

#include "platform/MachineRegistry.h"
#include "platform/ProcessStarter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace plotvane {

namespace {

constexpr qsizetype bufferSize = 1024;

// The bytes a value takes when read: a text with its closing zero.
qsizetype storedSize(const MachineRegistry::Value& value) {
    switch (value.type) {
    case MachineRegistry::Type::String:
        // Locale-encoded length plus the terminator, so a 1023-byte text is 1024 and is read,
        // while a 1024-byte text is 1025 and is refused.
        return value.text.toLocal8Bit().size() + 1;
    case MachineRegistry::Type::Number:
        return 4;
    case MachineRegistry::Type::Binary:
        break;
    }
    return value.bytes.size();
}

} // namespace

bool GetKeyValue(const MachineRegistry& registry, quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal) {
    const std::optional<MachineRegistry::Key> key = registry.openKey(KeyRoot, KeyName);
    // With no key, the default iterator is never compared, because the !key test below comes
    // first.
    const auto value = key ? key->constFind(SubKeyRef.toLower()) : MachineRegistry::Key::const_iterator();
    if (!key || value == key->cend() || storedSize(*value) > bufferSize) {
        KeyVal.clear();
        return false;
    }
    switch (value->type) {
    case MachineRegistry::Type::String:
        // indexOf gives -1 when there is no zero character, and left(-1) returns the whole text.
        KeyVal = value->text.left(value->text.indexOf(QChar(0))); // up to a zero character, if there is one
        break;
    case MachineRegistry::Type::Number:
        KeyVal = QString::number(value->number);
        break;
    case MachineRegistry::Type::Binary:
        break;
    }
    return true;
}

const QStringList& systemInformationPrograms() {
    static const QStringList programs = {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
                                         QStringLiteral("kinfocenter"), QStringLiteral("lshw-gtk")};
    return programs;
}

bool startSystemInformation(const MachineRegistry& registry, ProcessStarter& processes) {
    const quint32 root = MachineRegistry::HKEY_LOCAL_MACHINE;
    QString program;
    if (!GetKeyValue(registry, root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), program)) {
        QString folder;
        if (GetKeyValue(registry, root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), folder)) {
            // A folder of "/opt/tools" gives "/opt/tools/MSINFO32.EXE"; an empty folder would
            // leave a bare relative name, which is why it is refused.
            program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
            if (folder.isEmpty() || !QFileInfo(program).isFile())
                return false;
        } else {
            for (const QString& name : systemInformationPrograms()) {
                // Searches PATH; the first name found wins.
                program = QStandardPaths::findExecutable(name);
                if (!program.isEmpty())
                    break;
            }
            if (program.isEmpty())
                return false;
        }
    }
    // The PATH-entry path is not checked for existence here; startDetached reports any failure.
    return processes.startDetached(program);
}

} // namespace plotvane
