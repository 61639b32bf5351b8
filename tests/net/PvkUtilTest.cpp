/*
 * Pins down the edge cases of small helpers for splitting text, taking paths apart, copying, hex
 * output, powers of two and random ids. The tests are independent of one another, and most use
 * fixed inputs; the module path and random tests check properties of live results instead. Output
 * buffers often start with known junk, so that a call that leaves them alone can be told from one
 * that writes an empty result.
 */
#include "net/PvkUtil.h"

#include "platform/mfc/CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(PvkUtil, SplitStringTable)
{
    struct Case {
        const char* text;
        int maximum;
        std::vector<std::string> fields;
        const char* rest;  // nullptr: no rest
    };
    // The maximum limits the fields, and what follows the last one is handed back unsplit: "a|b|c"
    // with 2 gives "a", "b" and the rest "c", while with 3 nothing is left and the rest is null. A
    // separator at the end opens one more, empty field, so "a|b|" has three.
    const Case cases[] = {
        {"a|b|c", 2, {"a", "b"}, "c"},
        {"a|b|", 10, {"a", "b", ""}, nullptr},
        {"", 5, {""}, nullptr},
        {"a|b|c", 3, {"a", "b", "c"}, nullptr},
        {"one", 1, {"one"}, nullptr},
        {"|x", 1, {""}, "x"},
        {"12|host|3||", 15, {"12", "host", "3", "", ""}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The split gets a writable copy because its fields are compared as NUL-terminated
        // strings: "a" from "a|b|c" matches only if the separator no longer follows it.
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        char* fields[16] = {};
        // Starts as a non-null marker, so a null afterwards proves that the call wrote it.
        char* rest = reinterpret_cast<char*>(1);
        const int count = PvkSplitString(text.data(), fields, c.maximum, &rest);
        ASSERT_EQ(count, static_cast<int>(c.fields.size()));
        for (int i = 0; i < count; ++i) EXPECT_EQ(fields[i], c.fields[i]) << "field " << i;
        if (c.rest) {
            ASSERT_NE(rest, nullptr);
            EXPECT_STREQ(rest, c.rest);
        } else {
            EXPECT_EQ(rest, nullptr);
        }
    }

    char* fields[2];
    char* rest = reinterpret_cast<char*>(1);
    EXPECT_EQ(PvkSplitString(nullptr, fields, 2, &rest), 0);
    EXPECT_EQ(rest, reinterpret_cast<char*>(1));  // untouched for a null text
}

TEST(PvkUtil, ExtractPathTable)
{
    struct Case {
        const char* path;
        int parts;
        const char* expected;
    };
    // The chosen parts are joined as they stand, with no separator added: drive plus name gives
    // "D:name", because the backslashes belong to the directory part.
    const Case cases[] = {
        {"D:\\dir\\name.ext", PVK_PATH_NAME | PVK_PATH_EXT, "name.ext"},
        {"D:\\dir\\name.ext", PVK_PATH_DRIVE | PVK_PATH_DIR, "D:\\dir\\"},
        {"D:\\dir\\name.ext", PVK_PATH_DRIVE, "D:"},
        {"D:\\dir\\name.ext", PVK_PATH_EXT, ".ext"},
        {"D:\\dir\\name.ext", 0, ""},
        {"D:\\dir\\name.ext", PVK_PATH_DRIVE | PVK_PATH_NAME, "D:name"},
        {"name", PVK_PATH_DRIVE | PVK_PATH_DIR | PVK_PATH_NAME | PVK_PATH_EXT, "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.parts);
        char out[PVK_PATH_MAX_OUT] = "junk";
        EXPECT_TRUE(PvkExtractPath(c.path, c.parts, out));
        EXPECT_STREQ(out, c.expected);
    }
    // The longest path taken may have a directory longer than the run-time library's _MAX_DIR.
    const std::string longDir = "C:\\" + std::string(254, 'd') + "\\";
    char parts[PVK_PATH_MAX_OUT] = "junk";
    // 3 for "C:\", 254 letters, a backslash and "n" make 259, exactly the longest input accepted.
    // The directory part alone is then 256 characters, before its NUL.
    ASSERT_EQ((longDir + "n").size(), static_cast<size_t>(PVK_PATH_MAX_IN));
    EXPECT_TRUE(PvkExtractPath((longDir + "n").c_str(), PVK_PATH_DRIVE | PVK_PATH_DIR, parts));
    EXPECT_EQ(std::string(parts), longDir);
    EXPECT_TRUE(PvkExtractPath((longDir + "n").c_str(), PVK_PATH_NAME, parts));
    EXPECT_STREQ(parts, "n");
    const std::string longName = "C:\\" + std::string(250, 'n') + ".e";
    EXPECT_TRUE(PvkExtractPath(longName.c_str(), PVK_PATH_NAME | PVK_PATH_EXT, parts));
    EXPECT_EQ(std::string(parts), longName.substr(3));

    const std::string tooLong = "C:\\" + std::string(300, 'a');
    char out[PVK_PATH_MAX_OUT] = "junk";
    // At 303 characters the path is refused, and the output is emptied rather than left as "junk".
    EXPECT_FALSE(PvkExtractPath(tooLong.c_str(), PVK_PATH_NAME, out));
    EXPECT_STREQ(out, "");
}

TEST(PvkUtil, ModuleDirAndPathExists)
{
    char dir[PVK_PATH_MAX_OUT];
    ASSERT_TRUE(PvkGetModuleDir(dir));
    const size_t length = std::strlen(dir);
    ASSERT_GT(length, 3u);
    EXPECT_EQ(dir[length - 1], '\\');

    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    EXPECT_TRUE(PvkPathExists(module, FALSE));
    EXPECT_FALSE(PvkPathExists(module, TRUE));  // an existing file is no directory

    // The folder is tested without its trailing backslash. The flag selects the kind wanted, so an
    // existing directory still fails when a file is asked for.
    std::string folder(dir, length - 1);
    EXPECT_TRUE(PvkPathExists(folder.c_str(), TRUE));
    EXPECT_FALSE(PvkPathExists(folder.c_str(), FALSE));
    EXPECT_FALSE(PvkPathExists((std::string(dir) + "no-such-file.xyz").c_str(), FALSE));
}

TEST(PvkUtil, StrCopyLengths)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    // A count of -1 copies up to and including the terminator, four bytes here, and leaves the
    // rest of the buffer alone.
    PvkStrCopy(out, "abc", -1);
    EXPECT_EQ(std::string(out, 4), std::string("abc\0", 4));
    EXPECT_EQ(out[4], 'x');

    std::memset(out, 'x', sizeof out);
    PvkStrCopy(out, "ab", 6);  // the rest of the count is NUL-filled
    EXPECT_EQ(std::string(out, 7), std::string("ab\0\0\0\0x", 7));

    std::memset(out, 'x', sizeof out);
    PvkStrCopy(out, "abcdef", 3);  // no terminator when the source is longer
    EXPECT_EQ(std::string(out, 4), "abcx");

    PvkStrCopy(nullptr, "abc", -1);  // null pointers do nothing
    PvkStrCopy(out, nullptr, -1);
    EXPECT_EQ(std::string(out, 4), "abcx");
}

TEST(PvkUtil, HexAndPow2)
{
    CString text("id:");
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    PvkBytesToHex(bytes, 4, text);
    EXPECT_STREQ(text, "id:000fa0ff");
    // Hex digits are appended to the text, so a count of zero or below must leave the earlier
    // result unchanged.
    PvkBytesToHex(bytes, 0, text);
    PvkBytesToHex(bytes, -3, text);
    EXPECT_STREQ(text, "id:000fa0ff");

    // Exponents below 0 give 1, and 32 gives 0 because the result no longer fits 32 bits. Shifting
    // a 32-bit value by 32 is undefined in C++, so that row needs handling of its own.
    const std::pair<int, uint32_t> pow2[] = {{-1, 1}, {0, 1}, {1, 2}, {10, 1024}, {31, 0x80000000u}, {32, 0}};
    for (const auto& [n, expected] : pow2) EXPECT_EQ(PvkPow2(n), expected) << n;
}

TEST(PvkUtil, RandomIdOnlyFillsAnEmptyText)
{
    // The buffer must start empty, since existing text makes the call return false and stay as it
    // is. Thirty hex digits and the NUL take 31 of the 32 bytes.
    char id[32] = "";
    ASSERT_TRUE(PvkMakeRandomId(id));
    ASSERT_EQ(std::strlen(id), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f')) << id;
    }
    char other[32] = "";
    ASSERT_TRUE(PvkMakeRandomId(other));
    EXPECT_STRNE(id, other);

    char kept[32] = "keep me";
    EXPECT_FALSE(PvkMakeRandomId(kept));
    EXPECT_STREQ(kept, "keep me");

    unsigned char random[40] = {};
    EXPECT_TRUE(PvkRandomBytes(random, sizeof random));
    // Random bytes hold a zero about once in 256, so ten among 40 is practically impossible, while
    // ten or more bytes left unfilled would fail the check.
    int zeros = 0;
    for (unsigned char b : random) zeros += b == 0;
    EXPECT_LT(zeros, 10);
}
