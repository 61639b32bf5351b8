/*
 * Checks copying double-byte text into fixed-size fields, once from a source bounded by a size and
 * once from a NUL-terminated one. Both tests run a table over a buffer pre-filled with 'Z', which
 * tells the copied text, the zero fill behind it and the bytes past the field apart. The returned
 * count covers the text without its terminator.
 */
#include "net/PvkTextField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PvkTextField, CopyTextFieldTable)
{
    struct Case {
        const char* source;
        int sourceSize;
        int destinationSize;
        const char* expected;
    };
    // 包 takes two bytes, so "ab包" is four bytes plus the NUL, size 5. A field of 4 has three bytes
    // before its terminator, which would split 包, so the copy stops at "ab"; a field of 5 holds it
    // whole.
    const Case cases[] = {
        {"abc", 4, 8, "abc"},
        {"abcdefgh", 8, 4, "abc"},        // cut and terminated
        {"ab包", 5, 4, "ab"},              // a character that would lose its trail byte is left out
        {"ab包", 5, 5, "ab包"},
        {"包包", 5, 4, "包"},
        {"abcdef", 3, 8, "abc"},          // an unterminated source ends at its size
        {"a\xB0", 2, 8, "a"},             // a lead byte whose trail is beyond the source
        {"", 1, 8, ""},
    };
    for (const Case& c : cases) {
        char destination[16];
        std::memset(destination, 'Z', sizeof destination);
        const int copied = CopyTextField(destination, c.destinationSize, c.source, c.sourceSize);
        EXPECT_STREQ(destination, c.expected) << c.source << " " << c.destinationSize;
        EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected)));
        for (int i = copied; i < c.destinationSize; ++i) EXPECT_EQ(destination[i], '\0') << i;
        // The byte past the field must survive; the widest field is 8, so the index stays inside
        // the 16-byte buffer.
        EXPECT_EQ(destination[c.destinationSize], 'Z');
    }
}

TEST(PvkTextField, TerminatedTextsAreCutTheSameWayAndZeroFilled)
{
    struct Case {
        const char* text;
        int destinationSize;
        const char* expected;
    };
    const Case cases[] = {
        {"ab", 8, "ab"},
        {"ab包", 4, "ab"},
        {"包包包", 7, "包包包"},
        {"a\xB0", 8, "a"},  // a lead byte at the end has no trail
        {nullptr, 8, ""},
    };
    for (const Case& c : cases) {
        char destination[16];
        std::memset(destination, 'Z', sizeof destination);
        EXPECT_EQ(CopyTextToField(destination, c.destinationSize, c.text), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(destination, c.expected) << c.destinationSize;
        for (int i = static_cast<int>(std::strlen(c.expected)); i < c.destinationSize; ++i) EXPECT_EQ(destination[i], '\0') << i;
        EXPECT_EQ(destination[c.destinationSize], 'Z');
    }
    // A field of size 0 has no room even for a terminator, so nothing is written.
    char untouched = 'Z';
    EXPECT_EQ(CopyTextToField(&untouched, 0, "x"), 0);
    EXPECT_EQ(untouched, 'Z');
}
