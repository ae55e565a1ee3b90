#pragma once

/* Netrova: the network transfer library through which the program talks to
 * controllers over Ethernet. The caller never waits: every request is copied
 * and queued, and its replies, time-outs and socket errors come back later
 * through the window host given to QZP_Startup, as message 2025 (a NetReply)
 * or 2024 (an error code). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NETROVA_EXPORT __attribute__((visibility("default")))

typedef uintptr_t NetWindow;

/* Window messages sent through NetWindowHost::sendMessage. */
enum {
    NET_MSG_ERROR = 2024, /* wParam: Windows/Winsock error code, lParam: tag */
    NET_MSG_REPLY = 2025  /* wParam: const NetReply*, lParam: tag */
};

enum {
    NET_TRANSPORT_TCP = 0,
    NET_TRANSPORT_UDP = 1
};

/* A request. The library copies it (and its data) during QZP_PostPacket. */
typedef struct NetPacket {
    uint32_t transport;   /* NET_TRANSPORT_TCP or NET_TRANSPORT_UDP */
    uint32_t command;     /* only the low 8 bits go on the wire */
    uint16_t argA;
    uint16_t argB;
    uint32_t address;     /* IPv4 address in network order, as inet_addr gives it */
    const uint8_t* data;  /* may be null when length is 0 */
    uint32_t length;
    NetWindow window;     /* receives the replies */
    uint32_t tag;         /* handed back unchanged with every reply */
} NetPacket;

/* A reply; it and its data are valid only during the sendMessage call. */
typedef struct NetReply {
    uint32_t address;     /* the request's address (255.255.255.255 for a broadcast) */
    uint32_t command;     /* the request's command */
    uint16_t status;      /* 0 success, 1 no reply in time, others from the controller */
    uint16_t argB;        /* block number in transfers */
    const uint8_t* data;  /* null when there is none */
    uint32_t length;
} NetReply;

/* The caller's window system. sendMessage returns when the message has been
 * handled; it must also return once the caller has begun QZP_Release, because
 * the release waits for the thread that is delivering. */
typedef struct NetWindowHost {
    void* context;
    int (*isWindow)(void* context, NetWindow window);
    void (*sendMessage)(void* context, NetWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
} NetWindowHost;

/* Starts the library; 1 on success (also when already started), 0 on failure.
 * The host is copied and stays in use until the next QZP_Startup. */
NETROVA_EXPORT uint8_t QZP_Startup(NetWindow window, const NetWindowHost* host);

/* Queues one request; always returns 0. Failures arrive as message 2024. */
NETROVA_EXPORT uint32_t QZP_PostPacket(const NetPacket* packet);

/* Stops every connection and frees everything; returns 0. */
NETROVA_EXPORT int QZP_Release(void);

#ifdef __cplusplus
}
#endif
