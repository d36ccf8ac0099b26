/*
 * Picks the key once, from the environment setting or the built-in default, and runs nettle's DES
 * over a buffer in place. Both directions share one helper. It builds the key schedule and passes
 * only the length rounded down to whole blocks, so the buffer's tail stays untouched.
 */
#include "quizmint/app/database/des_cipher.h"

#include "platform/hex_digits.h"

#include <cstdlib>
#include <nettle/des.h>

// "Qzmt2012": not one of the weak or semi-weak DES keys.
const CipherKey kDefaultCipherKey = {0x51, 0x7A, 0x6D, 0x74, 0x32, 0x30, 0x31, 0x32};

namespace {

CipherKey key_from_setting()
{
    // A setting that is unset or fails to parse silently falls back to the default, and no error
    // is reported.
    const char* text = std::getenv(kCipherKeySetting);
    if (text == nullptr)
        return kDefaultCipherKey;
    if (auto key = parse_cipher_key(text))
        return *key;
    return kDefaultCipherKey;
}

template <typename Step>
void run_blocks(std::uint8_t* buffer, std::size_t length, const CipherKey& key, Step step)
{
    // A null buffer, or one shorter than a block, is left unchanged.
    if (buffer == nullptr || length < DES_BLOCK_SIZE)
        return;
    des_ctx ctx;
    // The result only tells a weak key; the schedule is built either way, and the
    // parity bits are ignored.
    (void)des_set_key(&ctx, key.data());
    // For example, a length of 21 gives 16, so the last 5 bytes stay as they are.
    const std::size_t whole = length - length % DES_BLOCK_SIZE;
    // Destination and source are the same pointer, so the result overwrites the input.
    step(&ctx, whole, buffer, buffer);
}

} // namespace

std::optional<CipherKey> parse_cipher_key(const std::string& hex)
{
    // Requires exactly two digits per byte; parse_hex_bytes then has to accept every character.
    if (hex.size() != 16)
        return std::nullopt;
    CipherKey key{};
    if (!platform::parse_hex_bytes(hex, key.data(), key.size()))
        return std::nullopt;
    return key;
}

const CipherKey& cipher_key()
{
    // A function-local static: the environment is read on the first call only, and later changes
    // to the setting have no effect.
    static const CipherKey key = key_from_setting();
    return key;
}

void des_encrypt_buffer(std::uint8_t* buffer, std::size_t length, const CipherKey& key)
{
    run_blocks(buffer, length, key, [](const des_ctx* ctx, std::size_t n, std::uint8_t* dst, const std::uint8_t* src) {
        des_encrypt(ctx, n, dst, src);
    });
}

void des_decrypt_buffer(std::uint8_t* buffer, std::size_t length, const CipherKey& key)
{
    run_blocks(buffer, length, key, [](const des_ctx* ctx, std::size_t n, std::uint8_t* dst, const std::uint8_t* src) {
        des_decrypt(ctx, n, dst, src);
    });
}
