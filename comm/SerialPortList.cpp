#include "SerialPortList.h"

QString SerialPortList::Resolve(const QString& name) const
{
    if (name.compare(QLatin1String("COM1"), Qt::CaseInsensitive) != 0)
        return name;
    const QStringList present = Ports();
    return present.isEmpty() ? QStringLiteral("ttyS0") : present.first();
}
