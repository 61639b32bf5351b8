/*
 * Checks the AES class against published and precomputed ciphertexts, then the flag-driven cipher
 * class built around the same conventions. Single blocks are compared with known vectors first,
 * and block-by-block deciphering later serves as the reference for whole messages. The message
 * calls can be asked for the output length alone by passing a null output. Deciphering reports 16
 * bytes more than it writes, so guard bytes of 0xee behind the buffers show where writing really
 * stops.
 */
#include "net/PvkAes.h"
#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"

#include <gtest/gtest.h>

#include "WireTestSupport.h"

namespace {

// Gives the bytes 00, 01, 02 and so on, which is the key pattern of the published vectors.
Bytes Sequence(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

}  // namespace

TEST(PvkAes, Fips197VectorsForEveryKeySize)
{
    // Appendix C of FIPS-197: plaintext 00112233..ff, keys 000102.. of 16, 24 and 32 bytes.
    struct Vector {
        uint32_t bits;
        const char* cipher;
    };
    const Vector vectors[] = {{128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                              {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                              {256, "8ea2b7ca516745bfeafc49904b496089"}};
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.bits);
        // The length is given in bits but the key in bytes: 192 bits take 24 bytes.
        const Bytes key = Sequence(v.bits / 8);
        CPvkAes aes;
        ASSERT_TRUE(aes.SetKey(key.data(), v.bits));
        uint8_t out[16], back[16];
        ASSERT_TRUE(aes.EncryptBlock(plain.data(), out));
        EXPECT_EQ(Bytes(out, out + 16), FromHex(v.cipher));
        // One SetKey serves both directions.
        ASSERT_TRUE(aes.DecryptBlock(out, back));
        EXPECT_EQ(Bytes(back, back + 16), plain);
    }
}

// The accepted lengths are those that reach 128, 192 or 256 when rounded up to whole 32-bit words.
// So 97 becomes 128 and passes, while 129 becomes 160, which is no AES size, and is refused.
TEST(PvkAes, KeyLengthsMapOntoTheThreeSizesAndOthersAreRefused)
{
    const Bytes key = Sequence(32);
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    // Yields an empty result if either step fails, so a refusal can't be mistaken for a
    // ciphertext.
    const auto encrypt = [&](uint32_t bits) {
        CPvkAes aes;
        uint8_t out[16] = {};
        if (!aes.SetKey(key.data(), bits) || !aes.EncryptBlock(plain.data(), out)) return Bytes{};
        return Bytes(out, out + 16);
    };
    const struct {
        uint32_t bits;
        uint32_t size;  // 0: refused
    } cases[] = {{0, 0},     {8, 0},     {64, 0},    {96, 0},    {97, 128},  {100, 128}, {127, 128},
                 {128, 128}, {129, 0},   {160, 0},   {161, 192}, {191, 192}, {192, 192}, {193, 0},
                 {224, 0},   {225, 256}, {255, 256}, {256, 256}, {257, 0},   {512, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(CPvkAes::GetKeySize(c.bits), c.size);
        if (c.size == 0) {
            CPvkAes aes;
            EXPECT_FALSE(aes.SetKey(key.data(), c.bits));
            uint8_t out[16];
            // After a refused key the object has no usable key, and enciphering has to fail too.
            EXPECT_FALSE(aes.EncryptBlock(key.data(), out));
        } else {
            EXPECT_FALSE(encrypt(c.bits).empty());
            // The same key bytes are passed both times, so a length such as 97 must use the full
            // 16 bytes and not mask off the surplus bits.
            EXPECT_EQ(encrypt(c.bits), encrypt(c.size));
        }
    }
    // Shows that the size does change the result, without which the equalities above would prove
    // little.
    EXPECT_NE(encrypt(128), encrypt(192));
    CPvkAes aes;
    EXPECT_FALSE(aes.SetKey(nullptr, 128));
}

TEST(PvkAes, EcbCompletesWithZerosAndAlwaysAddsOneToSixteenBytes)
{
    // Golden bytes: the input completed with 16 - n % 16 zero bytes, enciphered with
    //   openssl enc -aes-128-ecb -nopad -K 2b7e151628aed2a6abf7158809cf4f3c
    // where input byte i is (i * 7 + 3) & 0xff.
    struct Case {
        uint32_t n;
        const char* cipher;
    };
    // A full last block still gains a block of zeros: 16 bytes give 32, as 17 do. Blocks are
    // enciphered independently, so the second half of the 16-byte case equals the whole result for
    // empty input.
    const Case cases[] = {
        {0, "7df76b0c1ab899b33e42f047b91b546f"},
        {1, "c24bfea9b560ce46c787e9ed29e7160f"},
        {15, "43404dc384b9d2668f686494ff1ff368"},
        {16, "f62b909bc6d610f195f04af12586fcc47df76b0c1ab899b33e42f047b91b546f"},
        {17, "f62b909bc6d610f195f04af12586fcc43054b4be78c950d06c1c0efa45ff4535"},
    };
    Bytes input(17);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 7 + 3);
    CPvkAes aes;
    ASSERT_TRUE(aes.SetKey(kTestKey, 128));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Bytes expected = FromHex(c.cipher);
        uint32_t m = 0;
        // The null output only asks for the length; the next call does the writing.
        ASSERT_TRUE(aes.EncryptEcb(input.data(), c.n, nullptr, &m));
        EXPECT_EQ(m, expected.size());
        Bytes out(m + 1, 0xee);
        ASSERT_TRUE(aes.EncryptEcb(input.data(), c.n, out.data(), &m));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + m), expected);
        EXPECT_EQ(out[m], 0xee);  // nothing written past the output length

        // Deciphering gives the input followed by its zero completion.
        Bytes back(m + 16, 0xee);
        uint32_t backLength = 0;
        ASSERT_TRUE(aes.DecryptEcb(out.data(), m, back.data(), &backLength));
        EXPECT_EQ(backLength, m + 16);
        Bytes plain(input.begin(), input.begin() + c.n);
        plain.resize(m, 0);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + m), plain);
        EXPECT_EQ(back[m], 0xee);
    }
}

TEST(PvkAes, DecipheringManyBlocksMatchesBlockByBlock)
{
    // Lengths of one to many blocks (beyond the short-message buffer), a partial last block among
    // them, deciphered one after another under one key, in place and into another buffer: every
    // call starts its own chain.
    CPvkAes aes;
    ASSERT_TRUE(aes.SetKey(kTestKey, 128));
    for (uint32_t n : {16u, 32u, 48u, 100u, 272u, 1008u, 1024u, 4096u, 48u, 16u}) {
        for (bool inPlace : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (inPlace ? " in place" : " apart"));
            const Bytes cipher = Pattern(n);
            // Rounds up to whole blocks: 100 becomes 115 / 16 * 16 = 112.
            const uint32_t blocks = (n + 15) / 16 * 16;
            Bytes completed = cipher;
            completed.resize(blocks, 0);
            Bytes expected(blocks);
            // Single blocks were checked against known vectors, so they give the expected result
            // here without using the message call.
            for (uint32_t offset = 0; offset < blocks; offset += 16) {
                ASSERT_TRUE(aes.DecryptBlock(completed.data() + offset, expected.data() + offset));
            }
            Bytes in = cipher;
            // For n = 100 the bytes 100 to 111 are now 0xee, while the expected result was made
            // with zeros there. The call must therefore complete the last block itself and not
            // read beyond n.
            in.resize(blocks + 16, 0xee);
            Bytes apart(blocks + 16, 0xee);
            uint8_t* out = inPlace ? in.data() : apart.data();
            uint32_t length = 0;
            ASSERT_TRUE(aes.DecryptEcb(in.data(), n, out, &length));
            EXPECT_EQ(Bytes(out, out + blocks), expected);
            EXPECT_EQ(out[blocks], 0xee);  // nothing written past the whole blocks
        }
    }
}

TEST(PvkCipher, TransformNeedsTheAesFlagAndADirection)
{
    const Bytes data = Pattern(20);
    uint32_t m = 0;
    // Asks for the length only: 20 bytes are completed to 32.
    EXPECT_TRUE(CPvkCipher().Transform(kTestKey, 128, data.data(), 20, nullptr, &m, PVK_CIPHER_AES | PVK_ENCODE));
    EXPECT_EQ(m, 32u);
    Bytes encrypted(32);
    ASSERT_TRUE(CPvkCipher().Transform(kTestKey, 128, data.data(), 20, encrypted.data(), &m, PVK_CIPHER_AES | PVK_ENCODE));
    // Deciphering in place, as the codec does.
    ASSERT_TRUE(CPvkCipher().Transform(kTestKey, 128, encrypted.data(), 32, encrypted.data(), &m, PVK_CIPHER_AES | PVK_DECODE));
    // The reported length exceeds the 32 bytes of the buffer, so it can't be taken as the amount
    // written. The original length of 20 isn't recovered either: the 12 added zeros stay at the
    // end.
    EXPECT_EQ(m, 48u);
    EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 20), data);
    EXPECT_EQ(Bytes(encrypted.begin() + 20, encrypted.end()), Bytes(12, 0));

    Bytes out(32);
    // In turn: no flags, a direction without AES, AES without a direction, AES with both
    // directions, and a compression flag in place of AES.
    for (uint32_t flags : {0u, PVK_ENCODE, PVK_CIPHER_AES, PVK_CIPHER_AES | PVK_ENCODE | PVK_DECODE, PVK_COMPRESS_ZLIB | PVK_ENCODE}) {
        EXPECT_FALSE(CPvkCipher().Transform(kTestKey, 128, data.data(), 20, out.data(), &m, flags)) << flags;
    }
    // The flags are right and the buffer is large enough, so the 64-bit key length alone causes
    // the refusal.
    EXPECT_FALSE(CPvkCipher().Transform(kTestKey, 64, data.data(), 20, out.data(), &m, PVK_CIPHER_AES | PVK_ENCODE));
}
