#pragma once

#include "SerialPortList.h"

#include <QObject>

#include <future>
#include <optional>

// The ports QSerialPortInfo finds. Listing them takes tens of milliseconds,
// so the first listing begins on a worker thread as soon as the list is made:
// made early in the start-up, it is done by the time the start-up first asks.
// One listing serves every caller until control is back in the event loop:
// start-up asks twice (the serial box's port name, the settings form's list),
// and no port can come or go for the user in between. Main thread only.
class SystemSerialPortList : public SerialPortList
{
public:
    SystemSerialPortList();
    QStringList Ports() const override;

private:
    // A listing begun at construction and not yet taken.
    mutable std::future<QStringList> m_early;
    mutable std::optional<QStringList> m_listed;
    // Ends a listing's use from the event loop, and takes those calls with it
    // when the list goes first.
    mutable QObject m_expiry;
};
