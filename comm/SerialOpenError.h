#pragma once

#include "LanguageMessage.h"

#include <QSerialPort>
#include <QString>

// Why a serial port would not open, as the message that tells the user what
// to do about it: the port is not there, the user may not use it (and which
// group to join, or to ask the administrator when its group is one that
// administers the system), or another program holds it (its lock file, or the device
// opened exclusively); anything else with the system's own reason. Each names
// the device. Asked on the serial thread right after the failure, so that the
// device is seen as it was; worded on the interface thread.
class SerialOpenError
{
public:
    // `device`: the path that was opened; `port`: the port that failed to open it.
    static LanguageMessage Explain(const QString& device, const QSerialPort& port);
    // What to tell a user who may not use `device`, whose group is `group`
    // (`groupId`); `groupMayUse`: the group's permissions would let it.
    static LanguageMessage NoPermission(const QString& device, const QString& group, uint groupId, bool groupMayUse);
};
