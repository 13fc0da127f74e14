// The way between Bexlow's settings and their stored form, through the host's cipher.
#pragma once

#include "framework/host_cipher.h"
#include "plugins/bexlow/settings.h"

// Each one creates its own cipher component. When that fails the merchant is told, and every value
// reads as empty.
class GatewaySettings {
public:
    GatewaySettings() = default;
    explicit GatewaySettings(std::string_view stored) { Decrypt(stored); }

    // False when there is no component.
    bool Decrypt(std::string_view stored) {
        text_ = cipher_.Decrypt(stored);
        return cipher_.IsPresent();
    }

    // The stored form of other settings; empty when the cipher gives none.
    WipedText Encrypt(const BexlowSettings& settings, std::string_view keyText) const {
        return cipher_.Encrypt(BexlowSettings_Serialize(settings, keyText));
    }

    std::string GetField(BexlowField field) const { return BexlowSettings_Field(text_, field); }
    std::string GetStoreName() const { return GetField(BexlowField_StoreName); }
    std::string GetKeyFile() const { return GetField(BexlowField_KeyFile); }
    std::string GetHost() const { return GetField(BexlowField_Host); }
    std::string GetPort() const { return GetField(BexlowField_Port); }
    std::string GetTxType() const { return GetField(BexlowField_TransactionType); }
    std::string GetMode() const { return GetField(BexlowField_Mode); }

    BexlowSettings GetAll() const {
        return {GetStoreName(), GetKeyFile(), GetHost(), GetPort(), GetTxType(), GetMode()};
    }

private:
    HostCipher cipher_{kCryptoComponent};
    WipedText text_;
};
