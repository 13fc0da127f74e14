// Stand-ins for the host's two settings ciphers. A plug-in can create one while it lives; to test a
// missing component, have none.
#pragma once

#include <string>

#include "framework/host_contract.h"
#include "tests/support/host/com_basics.h"

class StandInCipher : public StackObject<IHostCipher> {
public:
    enum Component { Component_Quellith, Component_Crypto };

    explicit StandInCipher(Component component);

    // The same cipher, for a test's own use. What was not enciphered deciphers to the empty text.
    static std::string Encipher(std::string_view plainText);
    static std::string Decipher(std::string_view storedText);

    // While set, that method fails and leaves its result empty.
    bool encryptFails = false;
    bool decryptFails = false;

    int encryptCalls = 0;
    int decryptCalls = 0;
    std::string lastEncrypted;  // the plain text that it was last given to encipher

private:
    STDMETHODIMP Encrypt(BSTR plainText, VARIANT* result) override;
    STDMETHODIMP Decrypt(BSTR encipheredText, VARIANT* result) override;

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }

    OfferedClass offer_;
};
