/*
 * Translates errno values through two switches, one giving Winsock codes for sockets and one
 * giving Win32 codes for files, so the same errno can yield different numbers: EMFILE is 10024 in
 * one and 4 in the other.
 */
#include "NetErrors.h"

#include <cerrno>

namespace NetErrors {

int winsockError(int posixErrno)
{
    switch (posixErrno) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return kAccessDenied;
    case EFAULT: return 10014;
    case EINVAL: return kInvalidArgument;
    case EMFILE:
    case ENFILE: return kTooManySockets;
    // On Linux EAGAIN has the same value, so a thread start that fails with EAGAIN comes out as
    // 10035, and a separate case for it would not compile.
    case EWOULDBLOCK: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return kMessageTooLong;
    case EPROTONOSUPPORT: return kProtocolUnsupported;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kRefused;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    // Whatever is not listed lands here, 0 included, so call this only after a failure.
    default: return 10107; // WSASYSCALLFAILURE
    }
}

int windowsFileError(int posixErrno)
{
    switch (posixErrno) {
    case ENOENT: return 2;    // ERROR_FILE_NOT_FOUND
    case ENOTDIR: return 3;   // ERROR_PATH_NOT_FOUND
    case EMFILE:
    case ENFILE: return 4;    // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EISDIR: return 5;    // ERROR_ACCESS_DENIED
    case ENAMETOOLONG: return 206; // ERROR_FILENAME_EXCED_RANGE
    default: return 31;       // ERROR_GEN_FAILURE
    }
}

} // namespace NetErrors
