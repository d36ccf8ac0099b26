#pragma once
// Signing updates lists as the maker does, with a key pair that only the tests use.
#include <cstdint>
#include <nettle/eddsa.h>
#include <string>

namespace qmtest {

// A key pair of the tests only.
struct SigningKey {
    uint8_t priv[ED25519_KEY_SIZE];
    uint8_t pub[ED25519_KEY_SIZE];
    SigningKey()
    {
        for (int i = 0; i < ED25519_KEY_SIZE; ++i)
            priv[i] = uint8_t(i * 7 + 1);
        ed25519_sha512_public_key(pub, priv);
    }
    std::string sign(const std::string& message) const
    {
        uint8_t sig[ED25519_SIGNATURE_SIZE];
        ed25519_sha512_sign(pub, priv, message.size(), reinterpret_cast<const uint8_t*>(message.data()), sig);
        return std::string(reinterpret_cast<const char*>(sig), sizeof sig);
    }
    std::string public_hex() const
    {
        static const char hex[] = "0123456789abcdef";
        std::string out;
        for (uint8_t b : pub) {
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        return out;
    }
};

} // namespace qmtest
