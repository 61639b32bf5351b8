// The phone link: the preset page until the server names a web address of 1..499 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/PhoneLink.h"

namespace {

TEST(PhoneLink, OnlyWebAddressesOfOneTo499BytesReplaceIt)
{
    const std::string longest = "https://" + std::string(491, 'a');
    ASSERT_EQ(longest.size(), 499u);
    const struct {
        std::string bytes;
        int length;
        const char* stored;  // null: the preset stays
    } cases[] = {
        {"https://m.example.org/app", 25, "https://m.example.org/app"},
        {"HTTP://m.example.org", 20, "HTTP://m.example.org"},
        // The declared length bounds the text; a terminator within it ends it.
        {"https://example.org/more", 19, "https://example.org"},
        {std::string("https://a.b\0evil", 16), 16, "https://a.b"},
        {longest, 499, longest.c_str()},
        {longest + "a", 500, nullptr},
        {"https://x", 0, nullptr},
        {"https://x", -1, nullptr},
        // Not a web page: never handed to the browser.
        {"file:///c:/windows/system32/calc.exe", 36, nullptr},
        {"calc.exe", 8, nullptr},
        {"ftp://example.org", 17, nullptr},
        {"https://", 8, nullptr},
        {"https://a\"b", 11, nullptr},
    };
    for (const auto& c : cases) {
        CPhoneLink link;
        const bool taken = link.Set(c.bytes.data(), c.length);
        EXPECT_EQ(taken, c.stored != nullptr) << c.bytes.substr(0, 40);
        EXPECT_STREQ(link.Get(), c.stored ? c.stored : CPhoneLink::DEFAULT_ADDRESS) << c.bytes.substr(0, 40);
    }
}

TEST(PhoneLink, ARefusedLinkKeepsTheLastOne)
{
    CPhoneLink link;
    ASSERT_TRUE(link.Set("https://one.example", 19));
    EXPECT_FALSE(link.Set("cmd.exe", 7));
    EXPECT_FALSE(link.Set(nullptr, 5));
    EXPECT_STREQ(link.Get(), "https://one.example");
    // A shorter link leaves nothing of the longer one behind.
    ASSERT_TRUE(link.Set("http://t.co", 11));
    EXPECT_EQ(std::memcmp(link.Get(), "http://t.co\0\0\0", 14), 0);
}

}  // namespace
