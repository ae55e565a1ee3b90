/*
 * Exposes one process-wide Eth_transfer as a C interface; whichever function is called first
 * constructs it from the environment's settings, and all of them return its results unchanged.
 */
#include "Netrova.h"

#include "Eth_transfer.h"

namespace {

Eth_transfer& defaultTransfer()
{
    static Eth_transfer transfer(NetConfig::fromEnvironment());
    return transfer;
}

} // namespace

extern "C" {

uint8_t QZP_Startup(NetWindow window, const NetWindowHost* host)
{
    return defaultTransfer().startup(window, host);
}

uint32_t QZP_PostPacket(const NetPacket* packet)
{
    return defaultTransfer().postPacket(packet);
}

int QZP_Release(void)
{
    return defaultTransfer().release();
}

} // extern "C"
