#pragma once
// The block cipher of database entries, saved tests and custom metafiles: DES in ECB
// mode over whole 8-byte blocks, in place. A trailing part of fewer than 8 bytes stays
// as it is, so enciphered data keeps the length of the plain data.
//
// This is an obfuscation of the file formats, not a protection: the key is a fixed
// value that every copy of the program shares. Nothing secret belongs in these files,
// and deciphered content is never written to the log.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using CipherKey = std::array<std::uint8_t, 8>;

// The cipher's block: the bytes after the last whole block are left as they are.
inline constexpr std::size_t kDesBlockBytes = 8;

// The key of the file formats, defined here and nowhere else.
extern const CipherKey kDefaultCipherKey;

// The environment setting that may name another key (16 hexadecimal digits), for
// reading files of a build that used a different key. Unset or malformed: the default.
inline constexpr const char* kCipherKeySetting = "QUIZMINT_CIPHER_KEY";

// The key every caller uses: the setting's value when it holds a valid key, else the
// default. Read once and kept.
const CipherKey& cipher_key();

// A key from its hexadecimal text (exactly 16 hex digits), or nothing.
std::optional<CipherKey> parse_cipher_key(const std::string& hex);

void des_encrypt_buffer(std::uint8_t* buffer, std::size_t length, const CipherKey& key);
void des_decrypt_buffer(std::uint8_t* buffer, std::size_t length, const CipherKey& key);

// With the program's key.
inline void des_encrypt_buffer(std::uint8_t* buffer, std::size_t length)
{
    des_encrypt_buffer(buffer, length, cipher_key());
}
inline void des_decrypt_buffer(std::uint8_t* buffer, std::size_t length)
{
    des_decrypt_buffer(buffer, length, cipher_key());
}
