#pragma once

#include "SerialPortList.h"

// The ports QSerialPortInfo finds.
class SystemSerialPortList : public SerialPortList
{
public:
    QStringList Ports() const override;
};
