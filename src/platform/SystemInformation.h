#pragma once

#include <QString>
#include <QStringList>

namespace plotvane {

class MachineRegistry;
class ProcessStarter;

// Reads the value `SubKeyRef` of the key `KeyName` below `KeyRoot` into `KeyVal`: a text as it is, a number as its
// decimal text; any other kind of value leaves `KeyVal` as it was. The value is read as into a buffer of 1024
// characters, so a text of 1024 characters or more cannot be read. False, with `KeyVal` empty, when the key or the
// value cannot be read.
bool GetKeyValue(const MachineRegistry& registry, quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal);

// The desktop system-information programs looked for on the PATH, in this order, when the registry names none.
const QStringList& systemInformationPrograms();

// Finds the system-information program and starts it, detached: the full path the registry holds under
// "SOFTWARE\Microsoft\Shared Tools\MSINFO", else "MSINFO32.EXE" in the folder it holds under
// "SOFTWARE\Microsoft\Shared Tools Location" (when that folder lacks the file, nothing is started), else when neither
// is there the first of systemInformationPrograms() on the PATH. False when nothing was started.
bool startSystemInformation(const MachineRegistry& registry, ProcessStarter& processes);

} // namespace plotvane
