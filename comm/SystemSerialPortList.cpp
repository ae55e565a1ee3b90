#include "SystemSerialPortList.h"

#include <QSerialPortInfo>

QStringList SystemSerialPortList::Ports() const
{
    if (m_listed)
        return *m_listed;
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    m_listed = names;
    QMetaObject::invokeMethod(&m_expiry, [this] { m_listed.reset(); }, Qt::QueuedConnection);
    return names;
}
