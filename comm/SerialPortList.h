#pragma once

#include <QStringList>

#include <optional>

// The serial ports present on this machine, in the order the system lists
// them. Listing them takes tens of milliseconds on the interface thread, so
// a listing is kept: everyone is given the last one until a user asks for a
// search. Tests put their own list in place, since pseudo-terminals are
// never listed by the system. Main thread only.
class SerialPortList
{
public:
    virtual ~SerialPortList() = default;

    // The ports as last listed; listed now when they never were.
    QStringList Ports() const;
    // Lists the ports afresh, for a user who asks for a search; Ports()
    // gives this list from then on.
    QStringList Relist() const;

    // Settings keep the Windows default "COM1"; here it means the first port
    // present, or ttyS0 when there is none. Other names pass unchanged.
    QString Resolve(const QString& name) const;
    // The same, against a list already taken, so a caller that shows the list
    // resolves against exactly what it shows.
    static QString Resolve(const QString& name, const QStringList& present);

protected:
    // One listing of the ports present.
    virtual QStringList List() const = 0;

private:
    static bool NamesFirstPort(const QString& name);

    mutable std::optional<QStringList> m_listed;
};
