#include "SystemSerialPortList.h"

#include <QSerialPortInfo>

namespace {

QStringList ListPorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

} // namespace

SystemSerialPortList::SystemSerialPortList() : m_early(std::async(std::launch::async, ListPorts))
{
    // Not taken before the event loop runs, the early listing is too old for
    // whoever asks later.
    QMetaObject::invokeMethod(&m_expiry, [this] { m_early = {}; }, Qt::QueuedConnection);
}

QStringList SystemSerialPortList::Ports() const
{
    if (m_listed)
        return *m_listed;
    m_listed = m_early.valid() ? m_early.get() : ListPorts();
    QMetaObject::invokeMethod(&m_expiry, [this] { m_listed.reset(); }, Qt::QueuedConnection);
    return *m_listed;
}
