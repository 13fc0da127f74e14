// Winsock's calls, and the little in which they differ from those of a POSIX system.
#pragma once

#include <winsock2.h>

using SocketHandle = SOCKET;

constexpr int kSendFlags = 0;

// Starts Winsock at the first call and leaves it up until the program ends.
inline SocketHandle OpenSocket() {
    static WSADATA data;
    static const int startResult = WSAStartup(MAKEWORD(2, 2), &data);
    return startResult == 0 ? socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
}

inline void CloseSocket(SocketHandle handle) {
    closesocket(handle);
}
