#pragma once

#include <QStringList>

// The serial ports present on this machine, in the order the system lists
// them. Tests put their own list in place, since pseudo-terminals are never
// listed by the system.
class SerialPortList
{
public:
    virtual ~SerialPortList() = default;
    virtual QStringList Ports() const = 0;

    // Settings keep the Windows default "COM1"; here it means the first port
    // present, or ttyS0 when there is none. Other names pass unchanged.
    QString Resolve(const QString& name) const;
    // The same, against a list already taken, so a caller that shows the list
    // resolves against exactly what it shows.
    static QString Resolve(const QString& name, const QStringList& present);

private:
    static bool NamesFirstPort(const QString& name);
};
