#pragma once

#include <QByteArray>

// The last complete reply of the controller on the serial line.
struct NCommReply
{
    static constexpr int None = -1;

    int command = None;
    int status = None;
    QByteArray payload;
};
