#include "plugins/marlquin/settings_cipher.h"

#include <cryptopp/asn.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/elgamal.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/bytes.h"

namespace {

using CryptoPP::Blowfish;
using CryptoPP::Integer;
using Bytes = CryptoPP::SecByteBlock;  // wipes itself, as Integer and the ciphers do
using TextSink = CryptoPP::StringSinkTemplate<WipedText>;

constexpr size_t kSessionKeyLength = 56;
constexpr size_t kBlockLength = Blowfish::BLOCKSIZE;
constexpr size_t kShortestModulus = kSessionKeyLength + 3;
constexpr unsigned kPrecomputedPowers = 16;
constexpr char kSeparator = '-';

// The 2048-bit MODP group of RFC 3526, section 3, whose generator is 2. The prime is a safe one,
// and 2 generates the subgroup of its large prime order.
constexpr std::string_view kGroupPrimeHex =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404"
    "DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7"
    "ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF"
    "5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE"
    "3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA05"
    "10"
    "15728E5A8AACAA68FFFFFFFFFFFFFFFF";
constexpr unsigned kGroupGenerator = 2;
// At least twice the group's strength of 110 bits (RFC 3526, section 8).
constexpr unsigned kPrivateExponentBits = 224;

struct KeyNumbers {
    Integer p, g, y, x;
};

WipedText ToHex(const Bytes& bytes) {
    WipedText hex;
    CryptoPP::StringSource source(bytes.data(), bytes.size(), true,
                                  new CryptoPP::HexEncoder(new TextSink(hex)));
    return hex;
}

// Skips whatever is no hex digit, and drops an unpaired last digit.
Bytes FromHex(std::string_view hex) {
    WipedText bytes;
    CryptoPP::StringSource source(Bytes_OfText(hex).data(), hex.size(), true,
                                  new CryptoPP::HexDecoder(new TextSink(bytes)));
    return {Bytes_OfText(bytes).data(), bytes.size()};
}

WipedText EncodeKey(std::initializer_list<const Integer*> numbers) {
    WipedText der;
    TextSink sink(der);
    CryptoPP::DERSequenceEncoder sequence(sink);
    for (const Integer* number : numbers) number->DEREncode(sequence);
    sequence.MessageEnd();
    return ToHex(Bytes(Bytes_OfText(der).data(), der.size()));
}

// Throws unless the key is a sequence of just so many integers.
void DecodeKey(std::string_view hex, std::initializer_list<Integer*> numbers) {
    const Bytes der = FromHex(hex);
    CryptoPP::StringStore store(der.data(), der.size());
    CryptoPP::BERSequenceDecoder sequence(store);
    for (Integer* number : numbers) number->BERDecode(sequence);
    sequence.MessageEnd();
}

// Throws unless the two keys are halves of one pair that can seal a session key.
KeyNumbers DecodePair(const SettingsKeyPair& keys) {
    KeyNumbers open;
    KeyNumbers pair;
    DecodeKey(keys.publicKeyHex, {&open.p, &open.g, &open.y});
    DecodeKey(keys.privateKeyHex, {&pair.p, &pair.g, &pair.y, &pair.x});

    const auto inRange = [&](const Integer& number) { return number > 1 && number < pair.p; };
    const bool sound = open.p == pair.p && open.g == pair.g && open.y == pair.y && pair.p.IsOdd() &&
                       pair.p.ByteCount() >= kShortestModulus && inRange(pair.g) &&
                       inRange(pair.y) && inRange(pair.x);
    if (!sound) throw CryptoPP::InvalidDataFormat("not an ElGamal key pair");
    return pair;
}

void ProcessBlocks(const CryptoPP::BlockTransformation& cipher, Bytes& body) {
    for (size_t at = 0; at < body.size(); at += kBlockLength) cipher.ProcessBlock(body.data() + at);
}

// The body is the text, a zero byte and filler up to a whole block. Each filler byte holds the
// number of bytes that were added to the text.
Bytes SettingsCipher_EncryptBody(std::string_view text, const Bytes& sessionKey) {
    const size_t added = kBlockLength - text.size() % kBlockLength;
    Bytes body;
    body.Assign(text.size() + added, static_cast<uint8_t>(added));
    *std::ranges::copy(Bytes_OfText(text), body.begin()).out = 0;
    ProcessBlocks(Blowfish::Encryption(sessionKey, sessionKey.size()), body);
    return body;
}

WipedText SettingsCipher_DecryptBody(Bytes body, const Bytes& sessionKey) {
    ProcessBlocks(Blowfish::Decryption(sessionKey, sessionKey.size()), body);
    const auto zero = std::find(body.begin(), body.end(), 0);
    return zero == body.end() ? WipedText() : WipedText(body.begin(), zero);
}

Bytes SettingsCipher_SealKey(const Bytes& sessionKey, const KeyNumbers& pair,
                             CryptoPP::RandomNumberGenerator& random) {
    CryptoPP::ElGamal::Encryptor encryptor;
    encryptor.AccessKey().Initialize(pair.p, pair.g, pair.y);
    encryptor.AccessKey().Precompute(kPrecomputedPowers);
    Bytes sealed(encryptor.CiphertextLength(sessionKey.size()));
    encryptor.Encrypt(random, sessionKey, sessionKey.size(), sealed);
    return sealed;
}

std::optional<Bytes> SettingsCipher_OpenKey(const Bytes& sealed, const KeyNumbers& pair) {
    const size_t half = pair.p.ByteCount();
    if (sealed.size() != 2 * half) return std::nullopt;

    // The decryptor's own first step refuses a first half that is no square modulo p, and so would
    // lose every other text under a pair whose generator is none.
    Bytes mask(half);
    a_exp_b_mod_c(Integer(sealed, half), pair.x, pair.p).Encode(mask, half);

    CryptoPP::ElGamal::Decryptor decryptor;
    decryptor.AccessKey().Initialize(pair.p, pair.g, pair.x);
    Bytes sessionKey(decryptor.MaxPlaintextLength(sealed.size()));
    const auto opened = decryptor.SymmetricDecrypt(mask, sealed.data() + half, half, sessionKey,
                                                   CryptoPP::g_nullNameValuePairs);
    if (!opened.isValidCoding || opened.messageLength != kSessionKeyLength) return std::nullopt;
    sessionKey.resize(kSessionKeyLength);
    return sessionKey;
}

}  // namespace

bool SettingsCipher_CanUse(const SettingsKeyPair& keys) {
    constexpr std::string_view kProbe = "there and back";
    return SettingsCipher_Decrypt(SettingsCipher_Encrypt(kProbe, keys), keys) == kProbe;
}

SettingsKeyPair SettingsCipher_NewKeyPair() try {
    CryptoPP::NonblockingRng random;
    KeyNumbers pair;
    const Bytes prime = FromHex(kGroupPrimeHex);
    pair.p.Decode(prime, prime.size());
    pair.g = kGroupGenerator;
    pair.x.Randomize(random, kPrivateExponentBits);
    pair.x.SetBit(kPrivateExponentBits - 1);
    pair.y = a_exp_b_mod_c(pair.g, pair.x, pair.p);
    return {EncodeKey({&pair.p, &pair.g, &pair.y}),
            EncodeKey({&pair.p, &pair.g, &pair.y, &pair.x})};
} catch (const CryptoPP::Exception&) {
    return {};
}

WipedText SettingsCipher_Encrypt(std::string_view plainText, const SettingsKeyPair& keys) try {
    const KeyNumbers pair = DecodePair(keys);
    CryptoPP::NonblockingRng random;  // the system's own generator
    Bytes sessionKey(kSessionKeyLength);
    random.GenerateBlock(sessionKey, sessionKey.size());
    return ToHex(SettingsCipher_EncryptBody(plainText, sessionKey)) + kSeparator +
           ToHex(SettingsCipher_SealKey(sessionKey, pair, random));
} catch (const CryptoPP::Exception&) {
    return {};
}

WipedText SettingsCipher_Decrypt(std::string_view storedText, const SettingsKeyPair& keys) try {
    const size_t separator = storedText.find(kSeparator);
    if (separator == std::string_view::npos) return {};
    const Bytes body = FromHex(storedText.substr(0, separator));
    if (body.empty() || body.size() % kBlockLength != 0) return {};

    const auto sessionKey =
        SettingsCipher_OpenKey(FromHex(storedText.substr(separator + 1)), DecodePair(keys));
    return sessionKey ? SettingsCipher_DecryptBody(body, *sessionKey) : WipedText();
} catch (const CryptoPP::Exception&) {
    return {};
}
