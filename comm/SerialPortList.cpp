#include "SerialPortList.h"

bool SerialPortList::NamesFirstPort(const QString& name)
{
    return name.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0;
}

QString SerialPortList::Resolve(const QString& name) const
{
    // Listing the ports is slow; a name that needs no list is not worth one.
    return NamesFirstPort(name) ? Resolve(name, Ports()) : name;
}

QString SerialPortList::Resolve(const QString& name, const QStringList& present)
{
    if (!NamesFirstPort(name))
        return name;
    return present.isEmpty() ? QStringLiteral("ttyS0") : present.first();
}
