#pragma once

#include "SerialPortList.h"

#include <QObject>

#include <optional>

// The ports QSerialPortInfo finds. Listing them takes tens of milliseconds,
// so one listing serves every caller until control is back in the event loop:
// start-up asks twice (the serial box's port name, the settings form's list),
// and no port can come or go for the user in between. Main thread only.
class SystemSerialPortList : public SerialPortList
{
public:
    QStringList Ports() const override;

private:
    mutable std::optional<QStringList> m_listed;
    // Ends the listing's use from the event loop, and takes that call with it
    // when the list goes first.
    mutable QObject m_expiry;
};
