#include "SystemSerialPortList.h"

#include <QSerialPortInfo>

QStringList SystemSerialPortList::Ports() const
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}
