/*
 * Checks the text, scaling and machine-identifier helpers by their results alone. The parsing,
 * title and address helpers run through tables of input and expected output, and a failure names
 * its row. The two MakeMachineId tests use separate ini names, because an identifier made without
 * adapters is stored and picked up by the next call.
 */
#include "framework/GameUtil.h"

#include "TestSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(GameUtil, ParseRgbTable)
{
    struct Case {
        const char* text;
        COLORREF expected;
    };
    // One number fills all three channels, and a missing last one repeats its predecessor. A
    // channel keeps its low byte: 300 - 256 = 44. Empty or null text gives the fallback colour.
    const Case cases[] = {
        {"255", RGB(255, 255, 255)},
        {"10 20 30", RGB(10, 20, 30)},
        {"10   20   30  ", RGB(10, 20, 30)},
        {"", RGB(1, 2, 3)},
        {"300 1 2", RGB(44, 1, 2)},
        {"7 8", RGB(7, 8, 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRgb(c.text, RGB(1, 2, 3)), c.expected) << c.text;
    EXPECT_EQ(ParseRgb(nullptr, RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(GameUtil, WealthTitleTable)
{
    struct Case {
        int amount;
        const char* title;
    };
    // Lower bounds are inclusive: 99 still has the title of 0, while 100 has the next one.
    const Case cases[] = {
        {-1, "负债"}, {0, "待业"}, {99, "待业"}, {100, "临时工"}, {199, "临时工"}, {200, "合同工"},
        {102400, "总裁"}, {13107199, "超级富豪"}, {26214400, "世界首富"}, {0x7FFFFFFF, "世界首富"},
    };
    for (const Case& c : cases) {
        // Seeded so that a call which leaves the title untouched fails.
        CString title = "x";
        GetWealthTitle(c.amount, title);
        EXPECT_STREQ(title, c.title) << c.amount;
    }
}

TEST(GameUtil, EnsureHttpPrefixTable)
{
    struct Case {
        const char* address;
        const char* expected;
    };
    // A colon alone is no scheme: a host with a port still gets the prefix.
    const Case cases[] = {
        {"www.example.com/a", "http://www.example.com/a"},
        {"HTTP://www.example.com", "HTTP://www.example.com"},
        {"http://x", "http://x"},
        {"https://secure.example.com", "https://secure.example.com"},
        {"ftp://files.example.com", "ftp://files.example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"", "http://"},
    };
    for (const Case& c : cases) {
        CString address = c.address;
        EnsureHttpPrefix(address);
        EXPECT_STREQ(address, c.expected) << c.address;
    }
}

TEST(GameUtil, SmallTexts)
{
    char text[] = "  a b  ";
    EXPECT_STREQ(TrimSpaces(text), "a b");
    char blank[] = "   ";
    EXPECT_STREQ(TrimSpaces(blank), "");
    EXPECT_STREQ(IntToString(-42), "-42");
}

TEST(GameUtil, ScalingTruncatesTowardZero)
{
    EXPECT_EQ(ScaleByDpi(100, 120), 125);
    EXPECT_EQ(ScaleByDpi(101, 120), 126);
    // The exact value is -126.25; rounding down would give -127.
    EXPECT_EQ(ScaleByDpi(-101, 120), -126);
    EXPECT_EQ(ScaleByDpi(100, 96), 100);
    EXPECT_EQ(ScaleByDpi(7, 144), 10);
    // The screen of the test display is read once; scaling by it is consistent.
    EXPECT_EQ(ScaleX(96) * 100, ScaleX(9600));
}

TEST(GameUtil, MachineIdFromAdapters)
{
    const std::string ini = ScratchIniPath("adapters");
    BYTE addresses[ADAPTER_ADDRESS_BUFFER] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    char id[MACHINE_ID_SIZE];
    MakeMachineId(addresses, 1, ini.c_str(), id);
    // Six address bytes give 12 lower-case digits, and 19 zeros fill up to 31 characters.
    EXPECT_EQ(std::string(id), "001a2b3c4d5e" + std::string(19, '0'));
    // An identifier from the adapters is never stored.
    char stored[64] = "";
    GetPrivateProfileStringA("SYSTEM", "UniqueID", "", stored, sizeof stored, ini.c_str());
    EXPECT_STREQ(stored, "");
}

TEST(GameUtil, MachineIdWithoutAdaptersIsMadeOnceAndKept)
{
    const std::string ini = ScratchIniPath("unique");
    char first[MACHINE_ID_SIZE];
    MakeMachineId(nullptr, 0, ini.c_str(), first);
    ASSERT_EQ(std::strlen(first), 30u);
    EXPECT_EQ(std::strspn(first, "0123456789abcdef"), 30u);
    char second[MACHINE_ID_SIZE];
    // A negative count acts like zero, so the stored identifier comes back.
    MakeMachineId(nullptr, -1, ini.c_str(), second);
    EXPECT_STREQ(second, first);

    // A stored value wins even when it is not 30 hex digits; its outer blanks are dropped.
    WritePrivateProfileStringA("SYSTEM", "UniqueID", "  hall-made-id  ", ini.c_str());
    MakeMachineId(nullptr, 0, ini.c_str(), second);
    EXPECT_STREQ(second, "hall-made-id");
    DeleteFileA(ini.c_str());
}

TEST(GameUtil, MachineIdOfThisMachine)
{
    char id[MACHINE_ID_SIZE];
    // Without a terminator in the filled buffer, strnlen would return the full size and the
    // assertion below would fail.
    std::memset(id, 'Z', sizeof id);
    GetMachineId(id);
    const size_t length = strnlen(id, sizeof id);
    ASSERT_LT(length, sizeof id);
    EXPECT_GE(length, 1u);
}
