// The socket calls of a POSIX system, and the little in which they differ from Winsock's.
#pragma once

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

using SocketHandle = int;

constexpr int kSendFlags = MSG_NOSIGNAL;

inline SocketHandle OpenSocket() {
    return socket(AF_INET, SOCK_STREAM, 0);
}

inline void CloseSocket(SocketHandle handle) {
    close(handle);
}
