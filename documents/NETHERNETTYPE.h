#pragma once

#include <QString>

// A screen's network setting. Mode 0 reaches the one screen on the wire by
// broadcast; mode 1 addresses the controller by `hostAddr` over TCP.
struct NETHERNETTYPE
{
    static constexpr qint32 ModeBroadcast = 0;
    static constexpr qint32 ModeAddressed = 1;

    // The controllers' factory address and its network.
    static constexpr const char* DefaultHost = "192.168.1.200";
    static constexpr const char* DefaultRouter = "192.168.1.1";
    static constexpr const char* DefaultMask = "255.255.255.0";

    qint32 mode = ModeBroadcast;
    QString hostAddr = QString::fromLatin1(DefaultHost);
    QString routerAddr = QString::fromLatin1(DefaultRouter);
    QString netMark = QString::fromLatin1(DefaultMask);

    bool operator==(const NETHERNETTYPE&) const = default;
};
