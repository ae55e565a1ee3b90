/*
 * Lists the system's ports, taking the first result from a worker started by the constructor.
 */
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

SystemSerialPortList::SystemSerialPortList() : m_early(std::async(std::launch::async, ListPorts)) {}

QStringList SystemSerialPortList::List() const
{
    // get() waits if the worker is still busy and leaves the future invalid, so later calls list
    // directly.
    return m_early.valid() ? m_early.get() : ListPorts();
}
