/*
 * Tests the reading of keys written as hex text, from the two parsers up to the setting in an ini
 * file. The parser for fixed keys wants an exact number of digits, while the other takes its
 * length from the text. The last test goes through a missing, a malformed and a good value in one
 * scratch file, and checks what the error text says.
 */
#include "framework/GameKeySettings.h"

#include "TestSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeySettings, HexTextTable)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {kTestMessageKeyHex, true},
        {"  3C9E0F5A71D24B86A0E5C37F19B2D864 ", true},
        {"", false},
        {"3c9e0f5a71d24b86a0e5c37f19b2d86", false},    // 31 digits
        {"3c9e0f5a71d24b86a0e5c37f19b2d8640", false},  // 33 digits
        {"3c9e0f5a71d24b86a0e5c37f19b2d86g", false},
        {"3c9e0f5a 71d24b86a0e5c37f19b2d864", false},
    };
    for (const Case& c : cases) {
        BYTE bytes[GAME_KEY_SIZE] = {};
        EXPECT_EQ(ParseHexKey(c.text, bytes, GAME_KEY_SIZE), c.ok) << c.text;
        // Both good texts spell the same 16 bytes, so the first and last byte show that upper case
        // and outer spaces make no difference.
        if (c.ok) {
            EXPECT_EQ(bytes[0], 0x3C);
            EXPECT_EQ(bytes[15], 0x64);
        }
    }
}

TEST(KeySettings, HexBytesOfAnyLengthTable)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint8_t> bytes;
    };
    // A sign is refused too, although common number parsers would take "+1" as a value.
    const Case cases[] = {
        {"", true, {}},
        {"0aFf", true, {0x0a, 0xff}},
        {"abc", false, {}},   // odd
        {"0g", false, {}},
        {"+1", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ParseHexBytes(c.text, bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

TEST(KeySettings, LoadsOrSaysWhichSettingIsWrong)
{
    const std::string path = ScratchIniPath("keys");
    GameKey key;
    CString error;
    EXPECT_FALSE(LoadKeySetting(path.c_str(), KEY_MESSAGE, key, error));
    EXPECT_NE(error.Find("MessageKey"), -1);

    // Right length, 32 characters: 15 good pairs and a last one that is not hex.
    const char malformed[] = "00112233445566778899aabbccddeeXX";
    WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, malformed, path.c_str());
    error.Empty();
    EXPECT_FALSE(LoadKeySetting(path.c_str(), KEY_MESSAGE, key, error));
    EXPECT_NE(error.Find("MessageKey"), -1);
    EXPECT_EQ(error.Find("00112233"), -1);  // the value itself is never repeated
    EXPECT_EQ(key.bytes[0], 0);

    WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, path.c_str());
    error.Empty();
    ASSERT_TRUE(LoadKeySetting(path.c_str(), KEY_MESSAGE, key, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(key.bytes[0], 0x3C);
    EXPECT_EQ(key.bytes[1], 0x9E);
    EXPECT_EQ(key.bytes[15], 0x64);
    DeleteFileA(path.c_str());
}
