#include "ssl/v2/cipher_kind.h"

#include <algorithm>

namespace {

struct CipherMapRow {
    uint32_t kind;
    uint16_t suiteId;
};

// The ids from 0xFF80 on stand for ciphers that have no SSL 3.0 suite.
constexpr CipherMapRow SslV2CipherMap[] = {
    {0x010080, SslSuite_RsaRc4Md5},
    {0x020080, SslSuite_RsaExportRc4Md5},
    {0x030080, 0xFF80},  // RC2 with 128 bits
    {0x040080, SslSuite_RsaExportRc2Md5},
    {0x050080, 0xFF81},  // IDEA
    {0x060040, 0xFF82},  // DES
    {0x0700C0, 0xFF83},  // triple DES
};

}  // namespace

uint16_t SslV2_MapCipherKind(uint32_t kind) {
    const auto row = std::ranges::find(SslV2CipherMap, kind, &CipherMapRow::kind);
    return row == std::end(SslV2CipherMap) ? kNoSuite : row->suiteId;
}

uint32_t SslV2_CipherKindOf(uint16_t suiteId) {
    const auto row = std::ranges::find(SslV2CipherMap, suiteId, &CipherMapRow::suiteId);
    return row == std::end(SslV2CipherMap) ? kNoCipherKind : row->kind;
}
