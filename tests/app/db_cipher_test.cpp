// The entry cipher: known answers, the plain tail, round trips, and openssl as an
// independent implementation of the same DES-ECB.
#include "quizmint/app/database/des_cipher.h"

#include "common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes two hex digits per byte, so an odd trailing digit is dropped: "0A1" gives {0x0A}.
// std::stoi throws on a pair that is not hex.
std::vector<std::uint8_t> from_hex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<std::uint8_t> bytes_of(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// One 8-byte block under a fixed key, enciphered in place and then deciphered back. This checks
// both directions against a known answer.
TEST(DbCipher, TextbookVector)
{
    // Dereferenced without a check because the 16 hex digits are known to parse.
    const CipherKey key = *parse_cipher_key("133457799BBCDFF1");
    auto block = from_hex("0123456789ABCDEF");
    des_encrypt_buffer(block.data(), block.size(), key);
    EXPECT_EQ(block, from_hex("85E813540F0AB405"));
    des_decrypt_buffer(block.data(), block.size(), key);
    EXPECT_EQ(block, from_hex("0123456789ABCDEF"));
}

// Pins the key of the file formats: changing it would make every database, test and
// custom store unreadable.
TEST(DbCipher, ProgramKeyKnownAnswer)
{
    // Sixteen bytes are exactly two blocks, so no plain tail is left and every byte is enciphered.
    auto data = bytes_of("Quizmint2.0.12!!");
    des_encrypt_buffer(data.data(), data.size(), kDefaultCipherKey);
    EXPECT_EQ(data, from_hex("6028f94409ee37be858ebd4067891710"));
    // cipher_key() reports the key setting in force. It equals the built-in key only because no
    // test sets it.
    EXPECT_EQ(cipher_key(), kDefaultCipherKey); // the tests do not set the key setting
}

TEST(DbCipher, ShortTailStaysPlain)
{
    // Thirteen bytes are one whole block plus a 5-byte tail. The first 8 bytes change, and "ijklm"
    // stays as it was.
    auto data = bytes_of("ABCDEFGHijklm"); // 13 bytes
    const auto plain = data;
    des_encrypt_buffer(data.data(), data.size());
    ASSERT_EQ(data.size(), 13u);
    EXPECT_NE(std::vector<std::uint8_t>(data.begin(), data.begin() + 8),
              std::vector<std::uint8_t>(plain.begin(), plain.begin() + 8));
    EXPECT_EQ(std::string(data.begin() + 8, data.end()), "ijklm");
    des_decrypt_buffer(data.data(), data.size());
    EXPECT_EQ(data, plain);
}

TEST(DbCipher, RoundTripEveryLength)
{
    // Lengths 0 to 40 cover the empty buffer, every tail length 1 to 7, and the whole-block
    // lengths 8, 16, 24, 32 and 40.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::vector<std::uint8_t> data(length);
        // Byte i is (i*37+11) mod 256, giving 11, 48, 85, … so neighbouring bytes differ.
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const auto plain = data;
        des_encrypt_buffer(data.data(), data.size());
        // Below 8 bytes there is no whole block, so nothing is enciphered. Only longer buffers
        // must change, and every length must come back unchanged.
        if (length >= 8) {
            EXPECT_NE(data, plain) << length;
        }
        des_decrypt_buffer(data.data(), data.size());
        EXPECT_EQ(data, plain) << length;
    }
    // A null pointer with length zero must be accepted.
    des_encrypt_buffer(nullptr, 0); // nothing to do, nothing to crash
}

TEST(DbCipher, IdenticalBlocksGiveIdenticalCipherBlocks)
{
    // Each 8-byte block is enciphered on its own, with no chaining. Two equal plaintext blocks
    // therefore give two equal cipher blocks.
    auto data = bytes_of("SameBlk!SameBlk!");
    des_encrypt_buffer(data.data(), data.size());
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 8),
              std::vector<std::uint8_t>(data.begin() + 8, data.end()));
}

TEST(DbCipher, KeySettingText)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Exactly 16 hex digits parse, in upper or lower case. Fifteen digits, seventeen digits,
    // non-hex digits and the empty string all give no key.
    const Case cases[] = {
        {"517A6D7432303132", true},   {"517a6d7432303132", true},  {"517A6D743230313", false},
        {"517A6D74323031322", false}, {"517A6D74323031ZZ", false}, {"", false},
    };
    for (const Case& c : cases) {
        const auto key = parse_cipher_key(c.text);
        EXPECT_EQ(key.has_value(), c.valid) << c.text;
        // The valid texts spell the built-in key, so both letter cases must parse to
        // kDefaultCipherKey.
        if (key && c.valid) {
            EXPECT_EQ(*key, kDefaultCipherKey) << c.text;
        }
    }
}

TEST(DbCipher, AgreesWithOpenssl)
{
    if (qmtest::run_shell("openssl version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "openssl not installed";
    const auto dir = qmtest::make_temp_dir("cipher");
    std::string plain;
    // Builds 61 bytes: seven whole blocks (56 bytes) plus a 5-byte tail. openssl gets only the 56
    // because -nopad wants whole blocks.
    for (int i = 0; i < 61; ++i)
        plain += static_cast<char>('a' + i % 26);
    qmtest::write_file(dir / "plain.bin", plain.substr(0, 56)); // whole blocks only
    // Runs in dir so the relative file names resolve there. The -K value is the same key as
    // kDefaultCipherKey, and recent openssl keeps single DES in its legacy provider.
    const auto result = qmtest::run_program(
        {"/bin/sh", "-c",
         "openssl enc -des-ecb -nopad -K 517A6D7432303132 -provider legacy -provider default -in plain.bin "
         "-out cipher.bin"},
        dir);
    if (result.status != 0)
        GTEST_SKIP() << "openssl has no legacy DES provider here";
    const std::string expected = qmtest::read_file(dir / "cipher.bin");
    auto ours = bytes_of(plain);
    des_encrypt_buffer(ours.data(), ours.size());
    // Our first 56 bytes must match openssl byte for byte, and the 5-byte tail must stay plain.
    EXPECT_EQ(std::string(ours.begin(), ours.begin() + 56), expected);
    EXPECT_EQ(std::string(ours.begin() + 56, ours.end()), plain.substr(56));
}

} // namespace
