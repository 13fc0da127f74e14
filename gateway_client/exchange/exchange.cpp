#include "gateway_client/exchange/exchange.h"

#include "gateway_client/exchange/client_context.h"
#include "gateway_client/exchange/credentials.h"
#include "gateway_client/exchange/frame.h"
#include "gateway_client/exchange/transport.h"

namespace {

// What one exchange holds, and the order in which it ends: SSL says goodbye over the open socket.
struct Link {
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() {
        if (ref.socket == kInvalidSocket) return;
        if (context) Ssl_Close(context.get());
        Socket_Close(ref.socket);
    }

    SocketRef ref;
    SslContextPtr context;  // null in clear
};

int PrepareSsl(Link& link, const char* keyFilePath) {
    SslContext* context = nullptr;
    if (Ssl_CreateClientContext(&context, SslSide_Client) != 0) return GatewayCode_ConnectionFailed;
    link.context.reset(context);
    if (SslContext_SetIoHandle(context, &link.ref) != 0) return GatewayCode_ConnectionFailed;
    // One reading of the file serves both.
    KeyFileBlocks keyFile;
    const bool loaded = keyFile.Read(keyFilePath) == 0 &&
                        Ssl_LoadTrustedRoots(context, keyFile) == 0 &&
                        Ssl_LoadIdentity(context, keyFile) == 0;
    return loaded ? GatewayCode_Ok : GatewayCode_KeyFile;
}

bool AnnounceMode(const Link& link, uint8_t mode) {
    return Socket_Send(link.ref.socket, {&mode, 1}) == 1;
}

// From the first byte of the frame on, the request may have reached the gateway.
bool TradeFrames(const Link& link, const WireBuffer& request, SslsFrame& header, uint8_t*& answer,
                 bool& requestLeft) {
    if (SslContext* context = link.context.get()) {
        if (Ssl_Handshake(context) != 0) return false;
        requestLeft = true;
        return SslsFrame_Send(context, &header, request.data, request.length) &&
               SslsFrame_Receive(context, &header, &answer);
    }
    requestLeft = true;
    return SslsFrame_SendPlain(link.ref, &header, request.data, request.length) &&
           SslsFrame_ReceivePlain(link.ref, &header, &answer);
}

}  // namespace

int Gateway_Exchange(const char* host, uint16_t port, const char* keyFilePath, WireBuffer* buffer,
                     TransportMode mode, bool* requestLeft) {
    bool unasked = false;
    bool& left = requestLeft ? *requestLeft : unasked;
    left = false;
    if (!buffer) return GatewayCode_ConnectionFailed;
    Winsock_Start();  // a failure shows when the connection is made

    Link link;
    if (mode == TransportMode_Ssl) {
        if (const int code = PrepareSsl(link, keyFilePath); code != GatewayCode_Ok) return code;
    }
    // One deadline for all that follows, so that a gateway cannot stretch the exchange by sending
    // its bytes one at a time.
    link.ref.deadline = Deadline_OfExchange();
    link.ref.socket = Tcp_Connect(host, port, link.ref.deadline);
    if (link.ref.socket == kInvalidSocket) return GatewayCode_CannotConnect;

    // Only an empty answer is not adopted, and that has no block to free.
    SslsFrame header = kRequestFrame;
    uint8_t* answer = nullptr;
    const bool answered = AnnounceMode(link, mode) &&
                          TradeFrames(link, *buffer, header, answer, left) &&
                          WireBuffer_Adopt(buffer, answer, header.length);
    return answered ? GatewayCode_Ok : GatewayCode_ConnectionFailed;
}
