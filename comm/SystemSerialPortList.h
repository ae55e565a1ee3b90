#pragma once

#include "SerialPortList.h"

#include <future>

// The ports QSerialPortInfo finds. The first listing begins on a worker
// thread as soon as the list is made: made early in the start-up, it is done
// by the time the start-up first asks, and it then serves the whole start-up
// (the serial box's port name and the settings form's list).
class SystemSerialPortList : public SerialPortList
{
public:
    SystemSerialPortList();

protected:
    QStringList List() const override;

private:
    // The listing begun at construction, until it is taken.
    mutable std::future<QStringList> m_early;
};
