/*
 * Pins down the behaviour of the CString class, member by member, mostly through tables of input
 * and expected result. The cases concentrate on the edges: null pointers, positions out of range,
 * arguments that point into the string being changed, and double-byte characters whose second byte
 * looks like an ASCII character. Tests that depend on such characters first assert that the ANSI
 * code page is 936. Results are compared through S, which takes the stored length into account.
 */
#include "platform/mfc/CString.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

namespace {

// Two GBK characters whose trail bytes are '\\' (0x5C) and 'Z' (0x5A): the bytes a naive byte
// search or case change would touch.
const char kTrailBackslash[] = "\x81\x5C";
const char kTrailLetter[] = "\x81\x5A";

// Copies by the stored length and not up to the first NUL, so a wrong length shows up even when
// the text looks right.
std::string S(const CString& s) { return std::string(s.GetString(), s.GetLength()); }

}  // namespace

TEST(CString, ConstructsFromTextCountAndCharacter)
{
    EXPECT_EQ(S(CString()), "");
    EXPECT_EQ(S(CString(static_cast<const char*>(nullptr))), "");
    EXPECT_EQ(S(CString("abc")), "abc");
    EXPECT_EQ(S(CString("abcdef", 3)), "abc");
    // A fixed-size record field: stops at its NUL and never reads past the count.
    const char field[4] = {'n', 'a', '\0', 'x'};
    // The count is an upper limit: the NUL at index 2 ends the text, and the 'x' behind it is not
    // taken.
    EXPECT_EQ(CString(field, 4).GetLength(), 2);
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(S(CString(unterminated, 3)), "xyz");
    EXPECT_EQ(S(CString("abc", 0)), "");
    // A negative count is treated like zero and gives an empty string.
    EXPECT_EQ(S(CString("abc", -1)), "");
    EXPECT_EQ(S(CString('x', 3)), "xxx");
    EXPECT_EQ(S(CString('x', 0)), "");

    CString a("one");
    CString b(a);
    // Changing the copy must leave the original as it was, whether or not the two share storage
    // inside.
    b += "!";
    EXPECT_EQ(S(a), "one");
    EXPECT_EQ(S(b), "one!");
    a = "two";
    EXPECT_EQ(S(a), "two");
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.IsEmpty());
    a = 'c';
    EXPECT_EQ(S(a), "c");
    a.Empty();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetLength(), 0);
    // An empty string still converts to a valid pointer to a NUL, never to a null pointer.
    EXPECT_STREQ(static_cast<const char*>(a), "");
}

TEST(CString, ReadsAndWritesSingleCharactersWithinBounds)
{
    CString s("abc");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s.GetAt(2), 'c');
    // Reading at the length or at a negative index gives NUL, and the writes at such positions
    // below are dropped without changing the text or its length.
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    s.SetAt(1, 'X');
    s.SetAt(3, 'Y');
    s.SetAt(-1, 'Y');
    EXPECT_EQ(S(s), "aXc");
}

TEST(CString, FormatsWithTheRuntimeConversions)
{
    CString s;
    // The width counts the whole number: 3.14159 becomes 3.14, four characters, and gets one space
    // to reach five. Likewise 0xBEEF is filled with zeros to eight digits.
    s.Format("%d|%5.2f|%s|%c|%08X|%lld", -42, 3.14159, "txt", 'q', 0xBEEFu, 1234567890123LL);
    EXPECT_EQ(S(s), "-42| 3.14|txt|q|0000BEEF|1234567890123");
    s.AppendFormat("+%u", 7u);
    EXPECT_EQ(S(s), "-42| 3.14|txt|q|0000BEEF|1234567890123+7");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());

    // Longer than any small first buffer.
    const std::string longText(5000, 'w');
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(S(s), "<" + longText + ">");

    // The arguments may be the string itself, short or long.
    CString self("ab");
    // Both arguments point into the text being replaced, so the result has to be complete before
    // the old text is overwritten or freed.
    self.Format("%s-%s", self.GetString(), self.GetString());
    EXPECT_EQ(S(self), "ab-ab");
    self.AppendFormat("%s", self.GetString());
    EXPECT_EQ(S(self), "ab-abab-ab");
    CString big(longText.c_str());
    // Growing from 5000 to 10000 characters may move the storage while the argument still points
    // into the old one.
    big.AppendFormat("%s", big.GetString());
    EXPECT_EQ(big.GetLength(), 10000);
}

TEST(CString, ConcatenatesTextsAndCharacters)
{
    const CString a("ab");
    EXPECT_EQ(S(a + CString("cd")), "abcd");
    EXPECT_EQ(S(a + "cd"), "abcd");
    EXPECT_EQ(S("cd" + a), "cdab");
    EXPECT_EQ(S(a + 'c'), "abc");
    EXPECT_EQ(S('c' + a), "cab");
    EXPECT_EQ(S(a + static_cast<const char*>(nullptr)), "ab");
    CString s;
    s += a;
    s += "-";
    s += 'z';
    // Appending the string to itself must use the length from before the call: "ab-z" becomes
    // "ab-zab-z", and copying stops there.
    s += s;
    EXPECT_EQ(S(s), "ab-zab-z");
    // The source starts inside the string's own buffer. Offset 4 of "ab-zab-z" is the second
    // "ab-z", which is added once more.
    s += s.GetString() + 4;
    EXPECT_EQ(S(s), "ab-zab-zab-z");
}

TEST(CString, ComparesExactlyAndWithoutCase)
{
    struct Case {
        const char* a;
        const char* b;
        int exact;   // sign of Compare
        int noCase;  // sign of CompareNoCase
    };
    // Two rows need their byte values. '_' is 0x5F, above 'A' (0x41) but below 'a' (0x61), so
    // folding to lower case turns the order round. In the last row 0x5A and 0x7A would be equal if
    // they were folded as 'Z' and 'z', but as trail bytes they keep their order.
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
        {"a", "", 1, 1},
        {"_", "A", 1, -1},          // folding to lower case, as _stricmp does
        {"\xB0\xA1", "a", 1, 1},    // bytes compare unsigned
        {kTrailLetter, "\x81\x7A", -1, -1},  // trail bytes are not letters
    };
    // Reduces a result to -1, 0 or 1, since the table fixes only the sign and not the size of the
    // difference.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        const CString a(c.a);
        EXPECT_EQ(sign(a.Compare(c.b)), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.noCase) << c.a << " / " << c.b;
        // The operators must agree with Compare and not with CompareNoCase, with the C string on
        // either side.
        EXPECT_EQ(a == c.b, c.exact == 0);
        EXPECT_EQ(a != CString(c.b), c.exact != 0);
        EXPECT_EQ(c.b == a, c.exact == 0);
        EXPECT_EQ(a < c.b, c.exact < 0);
        EXPECT_EQ(c.b < a, c.exact > 0);
        EXPECT_EQ(a >= CString(c.b), c.exact >= 0);
    }
    // A null pointer counts as less than any text here and is not read.
    EXPECT_EQ(CString("x").Compare(nullptr), 1);

    // The map needs a consistent operator<; its first key shows that the order is by text.
    std::map<CString, int> ordered{{"b", 2}, {"a", 1}, {"c", 3}};
    EXPECT_EQ(S(ordered.begin()->first), "a");
}

TEST(CString, TakesPartsWithClampedPositions)
{
    struct Case {
        const char* what;
        CString part;
        const char* expected;
    };
    const CString s("abcdef");
    // Positions are clamped, not refused. Mid(-3,2) moves the start to 0 and keeps the count of 2,
    // giving "ab"; a start at or past the end, or a negative count, gives an empty string.
    const Case cases[] = {
        {"Mid(2)", s.Mid(2), "cdef"},
        {"Mid(2,2)", s.Mid(2, 2), "cd"},
        {"Mid(4,10)", s.Mid(4, 10), "ef"},
        {"Mid(-3,2)", s.Mid(-3, 2), "ab"},
        {"Mid(6)", s.Mid(6), ""},
        {"Mid(9,2)", s.Mid(9, 2), ""},
        {"Mid(1,-1)", s.Mid(1, -1), ""},
        {"Left(2)", s.Left(2), "ab"},
        {"Left(99)", s.Left(99), "abcdef"},
        {"Left(-1)", s.Left(-1), ""},
        {"Right(2)", s.Right(2), "ef"},
        {"Right(99)", s.Right(99), "abcdef"},
        {"Right(0)", s.Right(0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(S(c.part), c.expected) << c.what;
}

TEST(CString, FindsCharactersAndTextsOnCharacterBoundaries)
{
    // The expectations hold for code page 936, where 0x81 is a lead byte and takes the next byte
    // with it. Under another code page 0x5C would be a backslash of its own, so the test stops
    // here.
    ASSERT_EQ(GetACP(), 936u);
    struct Case {
        const char* text;
        const char* sub;  // nullptr: search for ch
        char ch;
        int start;
        int expected;
    };
    const std::string gbkPath = std::string("C:\\") + kTrailBackslash + "\\x";  // C:\ ? \ x
    // An empty text is found at the start position itself, even at the end (5), while a start
    // beyond the end finds nothing. The GBK path has its lead byte at 3, the trail byte at 4 and a
    // real backslash at 5.
    const Case cases[] = {
        {"hello", nullptr, 'l', 0, 2},
        {"hello", nullptr, 'l', 3, 3},
        {"hello", nullptr, 'l', 4, -1},
        {"hello", nullptr, 'h', -5, 0},
        {"hello", nullptr, 'z', 0, -1},
        {"hello", "ll", 0, 0, 2},
        {"hello", "lo", 0, 4, -1},
        {"hello", "", 0, 2, 2},
        {"hello", "", 0, 5, 5},
        {"hello", "o", 0, 6, -1},
        {"hello", "hello!", 0, 0, -1},
        {gbkPath.c_str(), nullptr, '\\', 3, 5},   // not the trail byte at 4
        {gbkPath.c_str(), "\\x", 0, 3, 5},
        {gbkPath.c_str(), "\\\\", 0, 0, -1},  // bytes 4-5 match, but byte 4 is a trail byte
    };
    for (const Case& c : cases) {
        const CString s(c.text);
        // A null sub selects the overload for a single character; otherwise ch is unused.
        const int found = c.sub ? s.Find(c.sub, c.start) : s.Find(c.ch, c.start);
        EXPECT_EQ(found, c.expected) << c.text << " / " << (c.sub ? c.sub : "char") << " @" << c.start;
    }
    EXPECT_EQ(CString("hello").Find(static_cast<const char*>(nullptr)), -1);

    EXPECT_EQ(CString("a\\b\\c").ReverseFind('\\'), 3);
    EXPECT_EQ(CString("abc").ReverseFind('\\'), -1);
    const std::string gbkName = std::string("dir\\") + kTrailBackslash;
    // The last 0x5C byte is at 5 but belongs to the double-byte character, so the answer is the
    // separator at 3. Splitting at 5 would cut the character in half.
    EXPECT_EQ(CString(gbkName.c_str()).ReverseFind('\\'), 3);
}

TEST(CString, ReplacesCharactersAndTexts)
{
    ASSERT_EQ(GetACP(), 936u);
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        int count;
        const char* expected;
    };
    const std::string gbk = std::string(kTrailBackslash) + "\\";
    const std::string gbkDone = std::string(kTrailBackslash) + "/";
    // Replaced text is not searched again: "-" to "--" ends after two replacements, and "aaaa"
    // with "aa" to "a" gives "aa", not "a". An empty search text matches nothing, and a null
    // replacement deletes the match.
    const Case cases[] = {
        {"a-b-c", "-", "+", 2, "a+b+c"},
        {"a-b-c", "-", "--", 2, "a--b--c"},
        {"aaaa", "aa", "a", 2, "aa"},
        {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},
        {"abc", "b", nullptr, 1, "ac"},
        {"abc", "abc", "", 1, ""},
        {gbk.c_str(), "\\", "/", 1, gbkDone.c_str()},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.oldText, c.newText), c.count) << c.text << " " << c.oldText;
        EXPECT_EQ(S(s), c.expected) << c.text << " " << c.oldText;
    }

    CString s("a.b.c");
    EXPECT_EQ(s.Replace('.', '/'), 2);
    EXPECT_EQ(S(s), "a/b/c");
    // Replacing a character by itself counts as no replacement.
    EXPECT_EQ(s.Replace('/', '/'), 0);
    CString g(gbk.c_str());
    EXPECT_EQ(g.Replace('\\', '/'), 1);
    EXPECT_EQ(S(g), gbkDone);

    CString alias("xyx");
    // The new text is the string itself, so its old content must survive until the result is
    // built: x, then "xyx", then x.
    EXPECT_EQ(alias.Replace("y", alias.GetString()), 1);
    EXPECT_EQ(S(alias), "xxyxx");
}

TEST(CString, ChangesCaseOfSingleByteLettersOnly)
{
    ASSERT_EQ(GetACP(), 936u);
    CString s((std::string("Ab1_z") + kTrailLetter + "q").c_str());
    EXPECT_EQ(S(s.MakeUpper()), std::string("AB1_Z") + kTrailLetter + "Q");
    // This is the call that tests the trail byte: it is already 'Z', so only lowering could damage
    // it.
    EXPECT_EQ(S(s.MakeLower()), std::string("ab1_z") + kTrailLetter + "q");
}

TEST(CString, TrimsWhiteSpaceAndGivenCharacters)
{
    ASSERT_EQ(GetACP(), 936u);
    struct Case {
        const char* what;
        CString result;
        const char* expected;
    };
    // Trimming changes the object it is called on, so each row works on a fresh temporary.
    auto copy = [](const char* t) { return CString(t); };
    const std::string gbkTail = std::string("x") + kTrailBackslash;
    // A set is a list of single characters, so "+-" also removes "-+" in either order. An empty
    // set removes nothing, not even spaces.
    const Case cases[] = {
        {"Trim", copy(" \t a b \r\n").Trim(), "a b"},
        {"TrimLeft", copy("  a  ").TrimLeft(), "a  "},
        {"TrimRight", copy("  a  ").TrimRight(), "  a"},
        {"all space", copy(" \t\r\n").Trim(), ""},
        {"empty", copy("").Trim(), ""},
        {"Trim(char)", copy("xxaxx").Trim('x'), "a"},
        {"TrimLeft(char)", copy("xxaxx").TrimLeft('x'), "axx"},
        {"TrimRight(char)", copy("xxaxx").TrimRight('x'), "xxa"},
        {"Trim(set)", copy("-+a+-").Trim("+-"), "a"},
        {"TrimLeft(set)", copy("-+a+-").TrimLeft("+-"), "a+-"},
        {"TrimRight(set)", copy("-+a+-").TrimRight("+-"), "-+a"},
        {"empty set", copy(" a ").Trim(""), " a "},
        {"trail byte kept", copy(gbkTail.c_str()).TrimRight('\\'), gbkTail.c_str()},
    };
    for (const Case& c : cases) EXPECT_EQ(S(c.result), c.expected) << c.what;
}

TEST(CString, LendsAWritableBuffer)
{
    CString s("abc");
    // The size does not count the terminator: strcpy writes ten digits and a NUL, eleven bytes.
    char* p = s.GetBuffer(10);
    strcpy(p, "0123456789");
    // Without an argument the length is taken from the first NUL in the buffer, so the writer must
    // have put one there. Until this call the string does not know its new length.
    s.ReleaseBuffer();
    EXPECT_EQ(S(s), "0123456789");

    p = s.GetBuffer(0);  // keeps the text
    EXPECT_EQ(std::string(p), "0123456789");
    p[4] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(S(s), "0123");

    p = s.GetBuffer(8);
    memcpy(p, "ABCDEFGH", 8);
    // memcpy wrote no terminator, so the length has to be given; five of the eight letters are
    // kept.
    s.ReleaseBuffer(5);
    EXPECT_EQ(S(s), "ABCDE");
    s.GetBuffer(0);
    s.ReleaseBuffer(100);  // never longer than the buffer
    EXPECT_EQ(S(s), "ABCDE");

    // Sets the length at once, so the text can be changed in place and read without a release.
    p = s.GetBufferSetLength(3);
    EXPECT_EQ(s.GetLength(), 3);
    p[2] = 'z';
    EXPECT_EQ(S(s), "ABz");
    s.GetBufferSetLength(-1);
    EXPECT_TRUE(s.IsEmpty());

    // An API that fills a buffer of fixed size.
    CString dir;
    const DWORD n = GetWindowsDirectoryA(dir.GetBuffer(MAX_PATH), MAX_PATH);
    // The API ends its text with a NUL and returns the length without it, so the two lengths must
    // agree.
    dir.ReleaseBuffer();
    EXPECT_EQ(dir.GetLength(), static_cast<int>(n));
    EXPECT_GT(n, 0u);
}

TEST(CString, CopiesOutBoundedAndTerminated)
{
    ASSERT_EQ(GetACP(), 936u);
    // size includes the terminator, while copied does not.
    struct Case {
        const char* text;
        int size;
        int copied;
        const char* expected;
    };
    const std::string gbk = std::string("ab") + kTrailBackslash;
    // Size 4 leaves room for three bytes, but "ab" plus half a character would leave a lone lead
    // byte, so only two are copied. Size 5 holds all four.
    const Case cases[] = {
        {"hello", 16, 5, "hello"},
        {"hello", 6, 5, "hello"},
        {"hello", 5, 4, "hell"},
        {"hello", 1, 0, ""},
        {gbk.c_str(), 4, 2, "ab"},  // the double-byte character does not fit whole
        {gbk.c_str(), 5, 4, gbk.c_str()},
    };
    for (const Case& c : cases) {
        // One byte more than the largest size in the table, so there is a '#' just behind the
        // permitted area in every row.
        char buffer[17];
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(CString(c.text).CopyTo(buffer, c.size), c.copied) << c.text << " " << c.size;
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the size";
    }
    char none[2] = {'#', '#'};
    // With size 0 there is no room even for the terminator, so nothing is written.
    EXPECT_EQ(CString("x").CopyTo(none, 0), 0);
    EXPECT_EQ(none[0], '#');

    char fixed[4];
    // This overload takes the size from the array type: four bytes give three characters and the
    // NUL.
    EXPECT_EQ(CString("abcdef").CopyTo(fixed), 3);
    EXPECT_STREQ(fixed, "abc");
}
