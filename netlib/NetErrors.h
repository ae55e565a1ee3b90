#pragma once

// The error codes a user sees in "Error:<code>" are the Windows ones; these map
// the POSIX errno values of our sockets and files onto them.
namespace NetErrors {

constexpr int kFileInvalidData = 13;      // ERROR_INVALID_DATA: a transfer file too short or too long
constexpr int kAccessDenied = 10013;      // WSAEACCES: destination refused by the loopback guard
constexpr int kInvalidArgument = 10022;   // WSAEINVAL
constexpr int kTooManySockets = 10024;    // WSAEMFILE: no room for another connection
constexpr int kMessageTooLong = 10040;    // WSAEMSGSIZE
constexpr int kProtocolUnsupported = 10043; // WSAEPROTONOSUPPORT: transport neither TCP nor UDP
constexpr int kTimedOut = 10060;          // WSAETIMEDOUT
constexpr int kRefused = 10061;           // WSAECONNREFUSED

int winsockError(int posixErrno);
int windowsFileError(int posixErrno);

} // namespace NetErrors
