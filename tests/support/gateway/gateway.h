// Drives the stand-in gateway, which runs beside a test program as its peer:
//
//     add_test_program(... LIBRARIES test_gateway PEER ${stand_in_gateway_COMMAND})
//
// Each connection takes the next queued script. Without one, the gateway approves a payment (with a
// time, a reference and the approval code 123456), and answers 0.75 for tax and 2.5 for shipping.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/sockets/loopback.h"

using GatewayValue = std::variant<int32_t, float, double, std::string>;

struct GatewayField {
    std::string name;
    GatewayValue value;

    bool operator==(const GatewayField&) const = default;
};
using GatewayFields = std::vector<GatewayField>;

std::ostream& operator<<(std::ostream& stream, const GatewayField& field);

// AfterHandshake keeps the connection open and says nothing, until the client closes it.
enum class GatewayHangUp { Never, AfterModeByte, AfterRequest, AfterHandshake };

// What the gateway does with one connection.
struct GatewayScript {
    std::optional<GatewayFields> answer;      // in place of the usual one
    std::map<std::string, uint8_t> markers;   // value markers by field name, in place of the true
    ByteVector tail;                          // raw bytes after the answer's fields
    ByteVector preamble;                      // in place of the header's first eight bytes
    std::optional<uint32_t> announcedLength;  // in place of the true one
    std::string chain;                        // test certificates in place of "server,root"
    GatewayHangUp hangUp = GatewayHangUp::Never;
    bool staysOpen = false;  // after the answer, until the client closes
    // When not 0, the answer's frame goes a byte at a time, with this pause after each byte.
    uint32_t trickleMs = 0;

    // An offset in all that the gateway sends, its SSL handshake included.
    std::optional<size_t> cutAt;
    std::optional<size_t> corruptAt;

    bool revealsSecrets = false;
};

// What the gateway saw of one connection.
struct GatewayVisit {
    int mode = -1;
    std::string suite;      // empty unless a handshake completed
    std::string client;     // the subject of the client's certificate
    std::string header;     // in hex, as much of the frame header as came
    std::string payload;    // in hex
    GatewayFields fields;   // none when the request is malformed
    std::string failure;    // what broke the talk off, if anything
    size_t lastBytes = 0;   // how many the client sent after the talk
    bool closed = false;    // the client closed its socket
    bool tampered = false;  // the stream reached the script's offset

    // On request: the pre-master secret, the master secret, and the four record keys in one block.
    std::vector<ByteVector> secrets;

    // The request's field of that name, if it was sent.
    std::optional<GatewayValue> Value(const std::string& name) const;

    // The same for a text, and for a number of any type. They throw when there is none.
    std::string Text(const std::string& name) const;
    double Number(const std::string& name) const;
};

// Every call throws when the gateway cannot be reached.
class StandInGateway {
public:
    static constexpr char kHost[] = "127.0.0.1";
    static uint16_t Port();
    static std::string KeyFile();  // of a merchant whom the gateway trusts, and who trusts it

    StandInGateway();  // starts with a Reset

    // Forgets all scripts and visits.
    void Reset();

    // Each of these queues the script of one connection. The verdicts come with kTime.
    static constexpr char kTime[] = "Mon Jan 15 10:30:00 2001";
    void Script(const GatewayScript& script);
    void Answer(const GatewayFields& fields) { Script({.answer = fields}); }
    void Approve(const std::string& approvalText, const std::string& reference);
    void Decline(const std::string& reason, const std::string& reference);
    void FlagFraud(int32_t flags, const std::string& text, const std::string& reference);
    void Refuse(int32_t errorCode);

    // Until the next Reset, a request of this charge type for which no script is queued gets this
    // answer, so that a test can tell one Submit from another by what it asked for.
    void AnswerByChargeType(int32_t chargeType, const GatewayFields& fields);

    // The connections since the last call, once all of them have ended.
    std::vector<GatewayVisit> Visits();

    // The same where there must be exactly one; throws otherwise.
    GatewayVisit OnlyVisit();

private:
    std::vector<std::string> Command(const std::string& line);

    LoopbackConnection control_;
};
