// The stored form is judged by plain arithmetic here, not by the ElGamal classes that make it.
#include "plugins/marlquin/settings_cipher.h"

#include <cryptopp/asn.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/integer.h>
#include <cryptopp/modes.h>
#include <cryptopp/nbtheory.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/plugins/marlquin/test_keys.h"
#include "tests/support/hex.h"

namespace {

using CryptoPP::Integer;

// Checks the cipher from both sides: some tests take apart what it writes, others feed it texts
// and key pairs built here. A stored text is the Blowfish body in hexadecimal, a dash, and two
// numbers of 256 bytes, a = g^k and b = message * y^k, both modulo p. The message carries the
// Blowfish key, and whoever knows x gets it back as b / a^x. Pair supplies the numbers p, g, y and
// x, StoreByHand builds such a text from them, and changed copies of both serve as bad input.
constexpr size_t kModulusLength = 256;

struct Pair {
    explicit Pair(const SettingsKeyPair& keys = TestKeys()) {
        const ByteVector der = FromHex(keys.privateKeyHex);
        CryptoPP::StringStore store(der.data(), der.size());
        CryptoPP::BERSequenceDecoder sequence(store);
        // The order is that of the numbers in the encoded sequence, so it must not be changed.
        for (Integer* number : {&p, &g, &y, &x}) number->BERDecode(sequence);
    }

    static WipedText Encode(std::initializer_list<Integer> numbers) {
        std::string der;
        CryptoPP::StringSink sink(der);
        CryptoPP::DERSequenceEncoder sequence(sink);
        for (const Integer& number : numbers) number.DEREncode(sequence);
        // The encoder holds the numbers back until it can write their total length in front of
        // them, so der is complete only after this call.
        sequence.MessageEnd();
        return WipedText(ToHex(Bytes_OfText(der)));
    }
    // Encodes the present values, so a test can change a number first and get keys that hold the
    // change.
    SettingsKeyPair Keys() const { return {Encode({p, g, y}), Encode({p, g, y, x})}; }

    Integer p, g, y, x;
};

// Writes the highest byte first and fills up with zeros in front, so a small number still takes
// its full length. Of a number that is too long, the lowest bytes are kept.
ByteVector BytesOf(const Integer& number, size_t length) {
    ByteVector bytes(length);
    number.Encode(bytes.data(), length);
    return bytes;
}

// Direction chooses between encryption and decryption. ECB works on whole blocks, so the body's
// length must be a multiple of 8.
template <typename Direction>
ByteVector Blowfish(ByteView key, ByteVector body) {
    Direction(key.data(), key.size()).ProcessData(body.data(), body.data(), body.size());
    return body;
}
using Mode = CryptoPP::ECB_Mode<CryptoPP::Blowfish>;

// A stored text as another writer would make it, sealed with the odd exponent 12345.
std::string StoreByHand(const Pair& pair, std::string_view body, uint8_t statedKeyLength = 56) {
    const ByteVector key(56, 0xA7);
    // 254 filler bytes and the length byte make 255, one less than the modulus has, so the message
    // stays below p. The key is the 56 bytes before the length byte, and as the filler has the
    // same value as the key, it is in place already.
    ByteVector block(kModulusLength - 2, 0xA7);
    block.push_back(statedKeyLength);
    const Integer message(block.data(), block.size());
    const Integer a = a_exp_b_mod_c(pair.g, 12345, pair.p);
    const Integer b = message * a_exp_b_mod_c(pair.y, 12345, pair.p) % pair.p;
    return ToHex(Blowfish<Mode::Encryption>(key, ToVector(Bytes_OfText(body)))) + "-" +
           ToHex(BytesOf(a, kModulusLength)) + ToHex(BytesOf(b, kModulusLength));
}

// The length is given because the literal would otherwise end at its zero. Eight letters, the zero
// and seven more letters fill two blocks, and reading has to stop at the zero.
constexpr std::string_view kBody("settings\0ignored", 16);

TEST(SettingsCipher, WritesTheStoredLayoutUnderAFreshKeyEachTime) {
    const Pair pair;
    EXPECT_EQ(pair.p.BitCount(), 2048u);
    // Allows 192 to 224 bits, as a random number may begin with some zero bits.
    EXPECT_NEAR(pair.x.BitCount(), 208, 16);  // 224 random bits

    // A zero byte ends the text, and the bytes up to the block's end hold the count of bytes
    // added, the zero included. "abcde" gets three, 00 03 03, and "abcdefgh" gets a whole block of
    // eight.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0008080808080808"},
        {"abcde", "6162636465000303"},
        {"abcdefg", "6162636465666700"},
        {"abcdefgh", "61626364656667680008080808080808"},
    };
    std::vector<ByteVector> keys;
    for (const auto& [text, body] : cases) {
        const std::string stored(SettingsCipher_Encrypt(text, TestKeys()));
        const size_t dash = stored.find_first_not_of("0123456789ABCDEF");
        // The first and the last character that is no digit are the same one, so there is exactly
        // one.
        ASSERT_EQ(stored.find_last_not_of("0123456789ABCDEF"), dash);
        ASSERT_EQ(stored.at(dash), '-');

        const ByteVector sealed = FromHex(stored.substr(dash + 1));
        ASSERT_EQ(sealed.size(), 2 * kModulusLength);
        const Integer a(sealed.data(), kModulusLength);
        const Integer b(sealed.data() + kModulusLength, kModulusLength);
        // a^x equals y^k, so multiplying b by its inverse leaves the message.
        const Integer message = b * a_exp_b_mod_c(a, pair.x, pair.p).InverseMod(pair.p) % pair.p;
        EXPECT_LT(message.ByteCount(), kModulusLength);
        EXPECT_EQ(message.GetByte(0), 56);

        // The shift drops the length byte, and BytesOf keeps the lowest 56 bytes of the rest,
        // which are the key.
        const ByteVector key = BytesOf(message >> 8, 56);
        EXPECT_EQ(ToHex(Blowfish<Mode::Decryption>(key, FromHex(stored.substr(0, dash)))), body);
        EXPECT_EQ(std::ranges::count(keys, key), 0);
        keys.push_back(key);
    }
}

TEST(SettingsCipher, ReadsAnotherWritersTextWhateverItsCaseAndLineBreaks) {
    std::string stored = StoreByHand(Pair(), kBody);
    EXPECT_EQ(SettingsCipher_Decrypt(stored, TestKeys()), "settings");
    // The body takes 32 digits and the dash one, so position 101 lies within the sealed numbers.
    // The second dash there and the single digit at the end must both be ignored.
    EXPECT_EQ(SettingsCipher_Decrypt(stored.insert(101, "\r\n- ") + "F", TestKeys()), "settings");
}

// With such a generator half of all sealed keys lie outside the subgroup of squares.
TEST(SettingsCipher, TakesAPairWhoseGeneratorIsNoSquare) {
    Pair pair;
    while (CryptoPP::Jacobi(pair.g, pair.p) == 1) ++pair.g;
    // y depends on g, so it has to be computed again to keep the pair consistent.
    pair.y = a_exp_b_mod_c(pair.g, pair.x, pair.p);
    EXPECT_EQ(SettingsCipher_Decrypt(StoreByHand(pair, kBody), pair.Keys()), "settings");
}

TEST(SettingsCipher, ReadsWhatIsDamagedAsNothing) {
    const Pair pair;
    const std::string stored = StoreByHand(pair, kBody);
    const std::string body = stored.substr(0, stored.find('-'));
    const std::string sealed = stored.substr(body.size() + 1);
    // Covers missing, swapped and odd-length parts, a whole byte too many, numbers that are zero
    // or above p, stated key lengths other than 56, and a body without a closing zero.
    const std::string damaged[] = {
        "",
        "-",
        body + sealed,
        "-" + sealed,
        sealed + "-" + body,
        body.substr(1) + "-" + sealed,
        stored + "00",
        body + "-" + std::string(sealed.size(), '0'),
        body + "-" + std::string(sealed.size(), 'F'),
        StoreByHand(pair, kBody, 55),
        StoreByHand(pair, kBody, 255),
        StoreByHand(pair, "no zero."),
    };
    for (const std::string& text : damaged) {
        EXPECT_EQ(SettingsCipher_Decrypt(text, TestKeys()), "") << text;
    }
}

// The build's pair comes from the deployer's command, which takes the group from OpenSSL. Private
// numbers are compared without being shown.
TEST(SettingsCipher, MakesEachNewPairInTheSameGroupWithAnExponentOfItsOwn) {
    const SettingsKeyPair keys = SettingsCipher_NewKeyPair();
    const Pair made(keys);
    const Pair deployers;
    EXPECT_EQ(made.p, deployers.p);
    EXPECT_EQ(made.g, deployers.g);
    // Encoding the private key's first three numbers again gives the public key, so both halves
    // hold the same values.
    EXPECT_EQ(FromHex(keys.publicKeyHex), FromHex(made.Keys().publicKeyHex));
    for (const WipedText& text : {keys.publicKeyHex, keys.privateKeyHex}) {
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), text.npos);
    }
    EXPECT_TRUE(made.y == a_exp_b_mod_c(made.g, made.x, made.p));
    // Exactly 224 bits, so the highest bit is set in a new exponent.
    EXPECT_EQ(made.x.BitCount(), 224u);
    EXPECT_TRUE(made.x != Pair(SettingsCipher_NewKeyPair()).x);
    EXPECT_TRUE(made.x != deployers.x);
}

TEST(SettingsCipher, RefusesAPairWithWhichSettingsWouldBeLost) {
    const Pair pair;
    const auto [publicKey, privateKey] = pair.Keys();
    // The unchanged pair passes, so the refusals below come from what was altered.
    ASSERT_TRUE(SettingsCipher_CanUse({publicKey, privateKey}));

    // Adding 1 to y or x breaks y = g^x. The last pair does fit together, as 2^3 is 8 modulo 23,
    // but its modulus is far too small.
    const SettingsKeyPair unusable[] = {
        {"", privateKey},
        {publicKey, ""},
        {privateKey, publicKey},
        {publicKey, privateKey.substr(0, 600)},
        {publicKey, "30847fffffff02847ffffff0"},
        {Pair::Encode({pair.p, pair.g, pair.y + 1}), privateKey},
        {publicKey, Pair::Encode({pair.p, pair.g, pair.y, pair.x + 1})},
        {Pair::Encode({23, 2, 8}), Pair::Encode({23, 2, 8, 3})},
    };
    for (const SettingsKeyPair& keys : unusable) {
        // Prints the position in the list and not the keys themselves.
        EXPECT_FALSE(SettingsCipher_CanUse(keys)) << &keys - unusable;
    }
}

}  // namespace
