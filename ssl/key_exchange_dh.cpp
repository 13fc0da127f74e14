#include <bit>

#include "base/byte_reader.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_exchange.h"
#include "ssl/toolkit.h"

namespace {

// Holds a public value or a shared secret, and so limits the prime to 1024 bits.
using DhValue = std::array<uint8_t, 128>;

// Below this, the logarithm that gives away the secret is within anyone's reach.
constexpr uint32_t kMinPrimeBits = 512;

uint32_t BitLength(ByteView number) {
    const ByteView digits = Bytes_StripLeadingZeros(number);
    if (digits.empty()) return 0;
    return 8 * static_cast<uint32_t>(digits.size() - 1) + std::bit_width(digits[0]);
}

int Bind(AlgorithmObject* agreement, SslContext* context) {
    return Ssl_CheckToolkit(KeyAgreement_Init(agreement, nullptr, DhMethodList, &context->cancel));
}

int MakePublicValue(AlgorithmObject* agreement, SslContext* context) {
    OwnedAlgorithm random;
    RETURN_IF_ERROR(Ssl_NewRandomObject(random.Address(), context));

    DhValue value;
    uint32_t length = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(KeyAgreement_Phase1(agreement, value.data(), &length,
                                                         value.size(), random, &context->cancel)));
    return SslBuffer_Assign(&context->ownDhPublic, {value.data(), length});
}

int AgreeOnSecret(AlgorithmObject* agreement, ByteView peerValue, SslContext* context) {
    Wiped<DhValue> value;
    uint32_t length = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(KeyAgreement_Phase2(agreement, value.data(), &length,
                                                         value.size(), peerValue.data(),
                                                         peerValue.size(), &context->cancel)));

    // Peers hash the secret without leading zero bytes (RFC 4346, 8.1.2). Keeping them would fail
    // one handshake in 256.
    const ByteView secret = Bytes_StripLeadingZeros({value.data(), length});
    return SslBuffer_Assign(&context->preMasterSecret, secret);
}

}  // namespace

int Ssl_EncodeDhServerKeyExchange(SslRecord* out, SslContext* context) {
    const DhParams* group = nullptr;
    RETURN_IF_ERROR(
        Ssl_CheckToolkit(AlgorithmObject_GetInfo(&group, context->dhParams, AlgInfo_DhParams)));
    RETURN_IF_ERROR(Bind(context->dhParams, context));
    RETURN_IF_ERROR(MakePublicValue(context->dhParams, context));

    return Ssl_BuildMessage(out, HandshakeType_ServerKeyExchange, [&](auto& message) {
        message.Vector16(group->prime.View());
        message.Vector16(group->base.View());
        message.Vector16(context->ownDhPublic.Bytes());
    });
}

int Ssl_ProcessDhServerKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const auto prime = message.Vector16();
    const auto base = message.Vector16();
    const auto publicValue = message.Vector16();
    if (!message.Finished()) return SslError_Protocol;
    const uint32_t primeBits = BitLength(prime);
    if (primeBits < kMinPrimeBits) return SslError_Protocol;
    RETURN_IF_ERROR(SslBuffer_Assign(&context->peerDhPublic, publicValue));

    // The private value is as long as the group allows. Were its length taken from the server's
    // public value, one of a single byte would leave an exponent of seven bits.
    const DhParams group{
        .prime = ByteItem_Of(prime), .base = ByteItem_Of(base), .privateValueBits = primeBits - 1};
    AlgorithmObject_Destroy(&context->dhAgreement);
    RETURN_IF_ERROR(Ssl_NewAlgorithm(&context->dhAgreement, AlgInfo_DhParams, &group));
    return Bind(context->dhAgreement, context);
}

int Ssl_ComputeDhSecret(SslContext* context) {
    RETURN_IF_ERROR(MakePublicValue(context->dhAgreement, context));
    return AgreeOnSecret(context->dhAgreement, context->peerDhPublic.Bytes(), context);
}

int Ssl_EncodeDhClientKeyExchange(SslRecord* out, SslContext* context) {
    RETURN_IF_ERROR(Ssl_ComputeDhSecret(context));
    const ByteView publicValue = context->ownDhPublic.Bytes();
    return Ssl_BuildMessage(out, HandshakeType_ClientKeyExchange,
                            [&](auto& message) { message.Vector16(publicValue); });
}

int Ssl_ProcessDhClientKeyExchange(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const auto publicValue = message.Vector16();
    if (!message.Finished()) return SslError_Protocol;
    return AgreeOnSecret(context->dhParams, publicValue, context);
}
