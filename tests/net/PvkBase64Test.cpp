/*
 * Pins down the Base64 coder in both directions, once with text in a CString and once with plain
 * bytes. Encode breaks its text into lines with CR LF, while EncodeBytes gives one unbroken run.
 * Both decoders must agree on every table entry: 1 for success, 0 for refused or empty input, and
 * then an empty output.
 */
#include "net/PvkBase64.h"

#include "platform/mfc/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PvkBytes ToBytes(const std::string& s)
{
    return PvkBytes(s.begin(), s.end());
}

std::string ToString(const PvkBytes& b)
{
    return std::string(b.begin(), b.end());
}

}  // namespace

TEST(PvkBase64, EncodeTable)
{
    // Expected texts as printed by `printf %s abc | base64` (coreutils).
    struct Case {
        // The input is a std::string because the last case starts with a zero byte and needs its
        // explicit length of 3.
        std::string input, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"user:pass word", "dXNlcjpwYXNzIHdvcmQ="},
        {std::string("\x00\xff\x10", 3), "AP8Q"},
    };
    CPvkBase64 coder;
    for (const Case& c : cases) {
        CString text;
        EXPECT_EQ(coder.Encode(ToBytes(c.input), text), 1);
        EXPECT_STREQ(text, c.expected.c_str());
        PvkBytes bytes;
        EXPECT_EQ(coder.EncodeBytes(ToBytes(c.input), bytes), 1);
        EXPECT_EQ(ToString(bytes), c.expected);
    }
}

TEST(PvkBase64, EncodeBreaksLinesAfter72Characters)
{
    CPvkBase64 coder;
    CString text;
    // 54 bytes make 18 groups of 4, exactly 72 characters. The break is written even though
    // nothing follows, giving 74. The same CString is passed again below, so Encode has to replace
    // its content.
    coder.Encode(PvkBytes(54, 'x'), text);
    EXPECT_EQ(text.GetLength(), 74);
    EXPECT_EQ(std::string(text).substr(72), "\r\n");

    // 108 bytes give 144 characters in two full lines, and two breaks of 2 characters make 148.
    coder.Encode(PvkBytes(108, 'x'), text);
    const std::string two(text);
    ASSERT_EQ(two.size(), 148u);
    EXPECT_EQ(two.substr(72, 2), "\r\n");
    EXPECT_EQ(two.substr(146), "\r\n");

    coder.Encode(PvkBytes(55, 'x'), text);  // 76 characters: one break, then the rest
    EXPECT_EQ(std::string(text).find("\r\n"), 72u);
    EXPECT_EQ(text.GetLength(), 78);

    PvkBytes flat;
    coder.EncodeBytes(PvkBytes(108, 'x'), flat);
    EXPECT_EQ(flat.size(), 144u);
}

TEST(PvkBase64, DecodeTable)
{
    struct Case {
        std::string input;
        int result;
        std::string bytes;
    };
    const Case cases[] = {
        {"YWJj", 1, "abc"},  // unpadded, complete: a success
        {"YWI=", 1, "ab"},
        {"YQ==", 1, "a"},
        {"YWI", 1, "ab"},  // well-formed without the completion
        {"YQ", 1, "a"},
        {"YW Jj", 1, "abc"},  // white space inside is skipped
        {"YWJj\r\n", 1, "abc"},  // trailing white space keeps the bytes
        {"\tYWJj YWI=\r\n", 1, "abcab"},
        {"dXNlcjpwYXNzIHdvcmQ=", 1, "user:pass word"},
        {"", 0, ""},
        {" \r\n", 0, ""},
        {"YW*j", 0, ""},  // outside the alphabet
        {"YWJj\xfd", 0, ""},  // byte 253 is outside the alphabet, not the end of the input
        {"YW\xfd" "Jj", 0, ""},
        {"\xfd", 0, ""},
        {"YWJjY", 0, ""},  // a group of one character
        {"=", 0, ""},  // a group that starts with '='
        {"YWJj=", 0, ""},
        {"Y===", 0, ""},
    };
    CPvkBase64 coder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Old content must vanish even when decoding fails, or a caller could take stale bytes for
        // a result.
        PvkBytes out = ToBytes("stale");
        EXPECT_EQ(coder.Decode(CString(c.input.c_str()), out), c.result);
        EXPECT_EQ(ToString(out), c.bytes);
        PvkBytes outBytes;
        EXPECT_EQ(coder.DecodeBytes(ToBytes(c.input), outBytes), c.result);
        EXPECT_EQ(ToString(outBytes), c.bytes);
    }
}

TEST(PvkBase64, RoundTripOfEveryLengthUpTo200)
{
    CPvkBase64 coder;
    PvkBytes input;
    for (int n = 0; n <= 200; ++n) {
        CString text;
        coder.Encode(input, text);
        PvkBytes back;
        // Empty text counts as a failure, so n = 0 expects 0 while the bytes still match. From 54
        // bytes on the text holds line breaks that Decode has to skip.
        EXPECT_EQ(coder.Decode(text, back), n == 0 ? 0 : 1) << n;
        EXPECT_EQ(back, input) << n;
        // Added after the checks, so pass n tests exactly n bytes.
        input.push_back(static_cast<uint8_t>(n * 37 + 11));
    }
}

TEST(PvkBase64, ReadCharSkipsWhiteSpaceAndReportsTheEnd)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = PVKB64_BAD;
    table[' '] = PVKB64_SPACE;
    const uint8_t input[] = {' ', 'A', ' ', ' ', '='};
    size_t position = 0;
    // The character comes back as itself although the table marks it PVKB64_BAD, so judging it is
    // left to the caller. The blank at 0 is skipped and 'A' read at 1, which leaves position at 2.
    EXPECT_EQ(PvkBase64ReadChar(input, table, position, sizeof input), 'A');
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(PvkBase64ReadChar(input, table, position, sizeof input), '=');
    EXPECT_EQ(PvkBase64ReadChar(input, table, position, sizeof input), PVKB64_END);
}
