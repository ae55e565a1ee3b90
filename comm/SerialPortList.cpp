/*
 * Keeps the last port listing and resolves the default port name against it. Ports() fills the
 * cache on first use and Relist() replaces it.
 */
#include "SerialPortList.h"

QStringList SerialPortList::Ports() const
{
    // An empty listing counts as listed, so a machine without ports is not searched again at every
    // call.
    if (!m_listed)
        m_listed = List();
    return *m_listed;
}

QStringList SerialPortList::Relist() const
{
    m_listed = List();
    return *m_listed;
}

bool SerialPortList::NamesFirstPort(const QString& name)
{
    return name.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0;
}

QString SerialPortList::Resolve(const QString& name) const
{
    // A name that needs no list is not worth a listing.
    return NamesFirstPort(name) ? Resolve(name, Ports()) : name;
}

QString SerialPortList::Resolve(const QString& name, const QStringList& present)
{
    if (!NamesFirstPort(name))
        return name;
    return present.isEmpty() ? QStringLiteral("ttyS0") : present.first();
}
