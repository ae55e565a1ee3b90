#pragma once

#include "SerialPortList.h"

#include <QStringList>

#include <utility>

// A port list that names exactly the ports given.
class GivenPortList : public SerialPortList
{
public:
    explicit GivenPortList(QStringList ports = {}) : m_ports(std::move(ports)) {}

protected:
    QStringList List() const override { return m_ports; }

private:
    QStringList m_ports;
};
