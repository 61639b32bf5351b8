#include "framework/HallCipher.h"

#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"
#include "rules/protocol/HallLink.h"

#include "tests/TestKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

GameKey TestHallKey()
{
    GameKey key;
    EXPECT_TRUE(ParseHexKey(kTestHallKeyHex, key.bytes, GAME_KEY_SIZE));
    return key;
}

}  // namespace

// The hall speaks plain AES-128 ECB: the first block of a record is the standard block cipher.
TEST(HallCipher, KnownAnswerBlock)
{
    GameKey key;
    for (int i = 0; i < GAME_KEY_SIZE; ++i) key.bytes[i] = static_cast<BYTE>(i);
    const uint8_t plain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const uint8_t expected[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                  0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    uint8_t out[HallCipherOutputSize(16)] = {};
    ASSERT_TRUE(EncryptHallData(key, 16, plain, out));
    EXPECT_EQ(std::memcmp(out, expected, 16), 0);
}

// The sizes of the shared header match what the cipher writes, and every record length comes back.
TEST(HallCipher, RoundTripAndSizesTable)
{
    const GameKey key = TestHallKey();
    for (const uint32_t length : {1u, 15u, 16u, 17u, 160u, 188u, 272u, 320u}) {
        uint32_t cipherLength = 0;
        ASSERT_TRUE(CPvkCipher().Transform(nullptr, 128, nullptr, length, nullptr, &cipherLength,
                                           PVK_CIPHER_AES | PVK_ENCODE));
        EXPECT_EQ(HallCipherOutputSize(length), cipherLength) << length;

        std::vector<uint8_t> plain(length);
        for (uint32_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
        std::vector<uint8_t> enciphered(HallCipherOutputSize(length), 0xCC);
        ASSERT_TRUE(EncryptHallData(key, length, plain.data(), enciphered.data()));
        const uint32_t sent = HallWholeBlocks(length);  // what a sender with cbData = length passes on
        std::vector<uint8_t> back(HallWholeBlocks(sent), 0xCC);
        ASSERT_TRUE(DecryptHallData(key, sent, back.data(), enciphered.data())) << length;
        EXPECT_EQ(std::memcmp(back.data(), plain.data(), length), 0) << length;
        for (uint32_t i = length; i < sent; ++i) EXPECT_EQ(back[i], 0) << length << " completion byte " << i;
    }
}

// A sender that passes a record's own length cuts the cipher text inside its last block: every
// block before it comes back, the deciphering writes whole blocks and nothing beyond them, and
// an empty record is refused.
TEST(HallCipher, RecordsOfAnyLengthAreDecipheredInWholeBlocks)
{
    const GameKey key = TestHallKey();
    for (const uint32_t length : {1u, 15u, 17u, 36u, 47u, 636u}) {
        std::vector<uint8_t> plain(length);
        for (uint32_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 5 + 3);
        std::vector<uint8_t> enciphered(HallCipherOutputSize(length));
        ASSERT_TRUE(EncryptHallData(key, length, plain.data(), enciphered.data()));
        enciphered.resize(length);  // what travels with cbData = length
        const uint32_t whole = HallWholeBlocks(length);
        std::vector<uint8_t> out(whole + HALL_CIPHER_BLOCK, 0xAB);
        ASSERT_TRUE(DecryptHallData(key, length, out.data(), enciphered.data())) << length;
        const uint32_t intact = length - length % HALL_CIPHER_BLOCK;
        EXPECT_EQ(std::memcmp(out.data(), plain.data(), intact), 0) << length;
        for (uint32_t i = whole; i < out.size(); ++i) EXPECT_EQ(out[i], 0xAB) << length << " guard byte " << i;
    }
    uint8_t in[16] = {};
    uint8_t out[16];
    std::memset(out, 0xAB, sizeof out);
    EXPECT_FALSE(DecryptHallData(key, 0, out, in));
    EXPECT_EQ(out[0], 0xAB);
}
