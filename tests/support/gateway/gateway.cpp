#include "tests/support/gateway/gateway.h"

#include <array>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "tests/support/certificates/certificates.h"

namespace {

// The wire's type of each alternative of a GatewayValue.
constexpr std::array<char, std::variant_size_v<GatewayValue>> kTypeDigits = {'1', '2', '8', '4'};

std::string TextFromHex(std::string_view digits) {
    // Copies the text, as the bytes behind the view are gone once this returns.
    return std::string(Bytes_AsText(FromHex(digits)));
}

// Text travels as hex, so that spaces, colons and equals signs in it cannot split a word.
std::string ToWord(const std::string& text) {
    return ToHex(Bytes_OfText(text));
}

template <typename Number>
std::string ToWord(Number number) {
    // The longest shortest-form double takes 24 characters, so 32 are enough for each type used
    // here. That form also reads back as exactly the same value.
    std::array<char, 32> digits;
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
}

std::string ToWord(const GatewayField& field) {
    // A field {"FRAUD", 3} becomes 1:4652415544:3. The parentheses matter: a char plus a literal
    // would be pointer arithmetic, not text.
    return kTypeDigits[field.value.index()] + (":" + ToWord(field.name)) + ":" +
           std::visit([](const auto& value) { return ToWord(value); }, field.value);
}

template <typename Number>
Number NumberFromWord(std::string_view word) {
    // Stays 0 when the word does not start with a number, as from_chars then leaves it alone.
    Number number = 0;
    std::from_chars(word.data(), word.data() + word.size(), number);
    return number;
}

GatewayField FieldFromWord(std::string_view word) {
    // Takes 1:4652415544:3 apart: the type is the first character, the name starts at offset 2 and
    // the value follows the last colon. Neither hex nor a number contains a colon.
    const size_t lastColon = word.rfind(':');
    const std::string name = TextFromHex(word.substr(2, lastColon - 2));
    const std::string_view value = word.substr(lastColon + 1);
    switch (word[0]) {
        // The alternatives must keep the order of kTypeDigits; any type that is not listed is read
        // as text.
        case kTypeDigits[0]: return {name, NumberFromWord<int32_t>(value)};
        case kTypeDigits[1]: return {name, NumberFromWord<float>(value)};
        case kTypeDigits[2]: return {name, NumberFromWord<double>(value)};
        default: return {name, TextFromHex(value)};
    }
}

GatewayVisit VisitFromLine(const std::string& line) {
    GatewayVisit visit;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const std::string key = word.substr(0, word.find('='));
        // A word such as "closed" has no equals sign, so its key is the whole word. The minimum
        // then gives an empty value, where substr would throw for a start beyond the end.
        const std::string value = word.substr(std::min(key.size() + 1, word.size()));
        if (key == "mode") visit.mode = NumberFromWord<int>(value);
        if (key == "suite") visit.suite = value;
        if (key == "client") visit.client = TextFromHex(value);
        if (key == "header") visit.header = value;
        if (key == "payload") visit.payload = value;
        // This word may come several times; the fields keep the order in which they arrive.
        if (key == "field") visit.fields.push_back(FieldFromWord(value));
        if (key == "failure") visit.failure = TextFromHex(value);
        if (key == "last") visit.lastBytes = NumberFromWord<size_t>(value);
        if (key == "closed") visit.closed = true;
        if (key == "tampered") visit.tampered = true;
        if (key == "secret") visit.secrets.push_back(FromHex(value));
    }
    return visit;
}

// The script words of an answer with these fields.
// A field named in `markers` goes with that value marker in place of its true one.
std::string AnswerWords(const GatewayFields& fields,
                        const std::map<std::string, uint8_t>& markers = {}) {
    // With no fields this is the bare word "answer", which asks for an empty answer; leaving the
    // word out asks for the usual one.
    std::string words = " answer";
    for (const GatewayField& field : fields) {
        words += " field=" + ToWord(field);
        const auto marker = markers.find(field.name);
        // The marker follows as two hex digits: {"FRAUD", 3} with marker 2 gives
        // field=1:4652415544:3:02.
        if (marker != markers.end()) words += ":" + ToHex(ByteView(&marker->second, 1));
    }
    return words;
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const GatewayField& field) {
    stream << field.name << " (type " << kTypeDigits[field.value.index()] << ") = ";
    std::visit([&](const auto& value) { stream << value; }, field.value);
    return stream;
}

std::optional<GatewayValue> GatewayVisit::Value(const std::string& name) const {
    // If a name was sent twice, the first field counts.
    for (const GatewayField& field : fields) {
        if (field.name == name) return field.value;
    }
    return std::nullopt;
}

std::string GatewayVisit::Text(const std::string& name) const {
    // Throws for a missing field and also for one that is not text.
    return std::get<std::string>(Value(name).value());
}

double GatewayVisit::Number(const std::string& name) const {
    // A copy, because the optional that it comes from is a temporary and the pointers below must
    // stay valid. An int32_t or a float fits a double exactly, and a text throws at the end.
    const GatewayValue value = Value(name).value();
    if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
    if (const auto* single = std::get_if<float>(&value)) return *single;
    return std::get<double>(value);
}

uint16_t StandInGateway::Port() {
    return AnnouncedPort("GATEWAY_PORT");
}

std::string StandInGateway::KeyFile() {
    return TestCertificatePath("merchant.pem");
}

StandInGateway::StandInGateway()
    : control_(LoopbackConnection::To(AnnouncedPort("GATEWAY_CONTROL_PORT"))) {
    // The gateway runs on between tests, so a new object first clears what an earlier one left
    // there.
    Reset();
}

void StandInGateway::Reset() {
    Command("reset");
}

void StandInGateway::Script(const GatewayScript& script) {
    // Only what differs from the defaults is sent, so an empty script is the bare word "script"
    // and gets the usual behaviour.
    std::string line = "script";
    if (script.answer) line += AnswerWords(*script.answer, script.markers);
    if (!script.tail.empty()) line += " tail=" + ToHex(script.tail);
    if (!script.preamble.empty()) line += " preamble=" + ToHex(script.preamble);
    if (script.announcedLength) line += " announce=" + ToWord(*script.announcedLength);
    if (!script.chain.empty()) line += " chain=" + script.chain;
    if (script.hangUp == GatewayHangUp::AfterModeByte) line += " hangup=mode";
    if (script.hangUp == GatewayHangUp::AfterRequest) line += " hangup=request";
    // This hang-up needs "stay" as well, since the gateway is to fall silent with the connection
    // open.
    if (script.hangUp == GatewayHangUp::AfterHandshake) line += " hangup=handshake stay";
    if (script.staysOpen) line += " stay";
    if (script.trickleMs != 0) line += " trickle=" + ToWord(script.trickleMs);
    // The offsets are optional values rather than numbers with a special zero, so that 0 can name
    // the very first byte.
    if (script.cutAt) line += " cut=" + ToWord(*script.cutAt);
    if (script.corruptAt) line += " corrupt=" + ToWord(*script.corruptAt);
    if (script.revealsSecrets) line += " reveal";
    Command(line);
}

void StandInGateway::Approve(const std::string& approvalText, const std::string& reference) {
    Answer({{"TIME", kTime}, {"REF", reference}, {"APPROVAL", "Y:" + approvalText}});
}

void StandInGateway::Decline(const std::string& reason, const std::string& reference) {
    Answer({{"TIME", kTime}, {"REF", reference}, {"APPROVAL", "N:" + reason}});
}

void StandInGateway::FlagFraud(int32_t flags, const std::string& text,
                               const std::string& reference) {
    // The flags go as an integer, the other fields as text.
    Answer({{"TIME", kTime}, {"REF", reference}, {"FRAUD", flags}, {"FS", text}});
}

void StandInGateway::Refuse(int32_t errorCode) {
    Answer({{"TIME", kTime}, {"ENUM", errorCode}});
}

void StandInGateway::AnswerByChargeType(int32_t chargeType, const GatewayFields& fields) {
    Command("bytype " + ToWord(chargeType) + AnswerWords(fields));
}

std::vector<GatewayVisit> StandInGateway::Visits() {
    std::vector<GatewayVisit> visits;
    for (const std::string& line : Command("visits")) visits.push_back(VisitFromLine(line));
    return visits;
}

GatewayVisit StandInGateway::OnlyVisit() {
    const std::vector<GatewayVisit> visits = Visits();
    if (visits.size() == 1) return visits.front();
    // Visits has already taken the connections from the gateway, so they cannot be asked for again
    // after this.
    throw std::runtime_error("the gateway had " + std::to_string(visits.size()) + " connections");
}

// Reads in blocks, as a reply can be long and a call into the system is slow under emulation.
std::vector<std::string> StandInGateway::Command(const std::string& line) {
    control_.SendLine(line);
    std::string reply;
    // An empty line ends a reply. A reply without any lines is a single newline; otherwise the
    // last line's newline and the empty line make two. A block may end anywhere, so the whole text
    // so far is tested each time.
    while (reply != "\n" && !reply.ends_with("\n\n")) {
        std::array<uint8_t, 4096> block;
        // A failed read and a closed connection both count as 0 bytes, which ends the wait with an
        // exception instead of a loop without end.
        const size_t count = control_.Receive(block).value_or(0);
        if (count == 0) throw std::runtime_error("the stand-in gateway does not answer");
        reply += Bytes_AsText(ByteView(block).first(count));
    }

    std::vector<std::string> lines;
    std::istringstream stream(reply);
    // Stops at the empty line, which is not part of the result.
    for (std::string next; std::getline(stream, next) && !next.empty();) lines.push_back(next);
    return lines;
}
