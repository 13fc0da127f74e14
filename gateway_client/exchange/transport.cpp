#include "gateway_client/exchange/transport.h"

#include "gateway_client/variant.h"
#include "ssl/ssl.h"

namespace {

template <typename Bytes>
int Transfer(ptrdiff_t (*step)(SocketId, Bytes), Bytes bytes, uint32_t& done, const void* handle) {
    const auto* ref = static_cast<const SocketRef*>(handle);
    done = 0;
    while (done < bytes.size()) {
        // Each step may wait only for what is left of the exchange's time.
        const uint32_t wait = Deadline_StepWait(ref->deadline);
        if (wait == 0) return SslError_Io;
        if (ref->deadline) Socket_SetWait(ref->socket, wait);

        const ptrdiff_t moved = step(ref->socket, bytes.subspan(done));
        if (moved == 0) return done > 0 ? SslError_Io : SslError_PeerClosed;
        if (moved < 0) {
            return Socket_IsWouldBlock(Socket_LastError()) ? SslError_WouldBlock : SslError_Io;
        }
        done += static_cast<uint32_t>(moved);
        if (!SocketRef_GetLoopFlag(ref)) break;
    }
    return 0;
}

}  // namespace

SocketId Tcp_Connect(const char* host, uint16_t port, const Deadline& deadline) {
    if (!host) return kInvalidSocket;
    const std::optional<uint32_t> address = Socket_Resolve(host);
    const uint32_t wait = Deadline_StepWait(deadline);
    if (!address || wait == 0) return kInvalidSocket;

    const SocketId socket = Socket_Open(kGatewayWaitMilliseconds);
    if (socket == kInvalidSocket) return socket;
    if (Socket_Connect(socket, *address, port, wait)) return socket;
    if (kShutsDownAfterFailedConnect) Socket_ShutDown(socket);
    Socket_Close(socket);
    return kInvalidSocket;
}

int Socket_ReadCallback(uint32_t count, uint8_t* buffer, uint32_t* done, void* ref) {
    return Transfer(Socket_Receive, ByteSpan(buffer, count), *done, ref);
}

int Socket_WriteCallback(uint32_t count, const uint8_t* data, uint32_t* done, void* ref) {
    return Transfer(Socket_Send, ByteView(data, count), *done, ref);
}
