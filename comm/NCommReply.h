#pragma once

#include <QByteArray>
#include <cstdint>

// The last complete reply of the controller on the serial line.
struct NCommReply
{
    static constexpr int None = -1;

    int command = None;
    int status = None;
    QByteArray payload;
};
