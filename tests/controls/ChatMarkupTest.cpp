/*
 * Checks how ParseChatMarkup cuts a chat message into pieces and what look it reads from each tag.
 * A table of messages with their expected pieces feeds one parameterised test, which compares the
 * piece count first and then each piece's text and look. Two further checks cover messages that
 * open with a tag or are empty. No window is needed, as the parser is called directly.
 */
#include "controls/ChatMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected piece: its text and look (a piece without a tag is marked plain).
struct Want {
    std::string text;
    bool tagged;
    LONG height;
    COLORREF colour;
    std::string face;
    DWORD effects;
    std::string target;
    BOOL sign;
    int picture;  // -1: no z= key
};

// The look values given here are fillers: the test compares only the text and the tagged flag of
// an untagged piece.
Want Plain(std::string text) { return {std::move(text), false, 180, 0, "宋体", 0, "", FALSE, -1}; }
Want Tagged(std::string text, LONG height = 180, COLORREF colour = 0, std::string face = "宋体", DWORD effects = 0,
            std::string target = "", BOOL sign = FALSE, int picture = -1)
{
    // The defaults are the look of an empty tag: height 180, colour 0, the face 宋体, no effects. A
    // row names only what its tag changes, so Tagged("red", 180, 255) differs in colour alone.
    return {std::move(text), true, height, colour, std::move(face), effects, std::move(target), sign, picture};
}

struct Row {
    const char* name;
    std::string message;
    BOOL linksEnabled;
    std::vector<Want> pieces;
};

// At 300 characters this passes both limits in the table, 255 for a link target and 31 for a face
// name. It must stay above kRows, whose initialisers take substrings of it.
const std::string kLongTarget(300, 'x');
const std::string kLongText(20000, 'a');

// A key counts only at its first occurrence, and not behind a letter: in "<ac=9,c=255>q" the first
// "c=" follows the 'a', the later one is not tried, and the colour stays 0. Text in front of the
// first tag makes a piece only if there is some, while each closed tag makes one even without
// text, so "<c=255>r<><z=7>" gives three.
const Row kRows[] = {
    {"plain text", "hello world", TRUE, {Plain("hello world")}},
    {"colour then reset", "<c=255>red<>plain", TRUE, {Tagged("red", 180, 255), Tagged("plain")}},
    {"height above the maximum", "<s=5000>big", TRUE, {Tagged("big", 300)}},
    {"negative height kept", "<s=-40>small", TRUE, {Tagged("small", -40)}},
    {"letter before the key", "<as=5,c=255>x", TRUE, {Tagged("x", 180, 255)}},
    {"blank before a key", "<c=65280 s=200>g", TRUE, {Tagged("g", 200, 65280)}},
    {"face and effects", "<f=Arial,e=bi>t", TRUE, {Tagged("t", 180, 0, "Arial", CFE_BOLD | CFE_ITALIC)}},
    {"link with links on", "<e=ul,l=x>go", TRUE, {Tagged("go", 180, 0, "宋体", CFE_UNDERLINE | CFE_LINK, "x")}},
    {"link with links off", "<e=ul,l=x>go", FALSE, {Tagged("go", 180, 0, "宋体", CFE_UNDERLINE, "x")}},
    {"sign flag", "<e=lp,l=http://a/b?c=1>s", TRUE, {Tagged("s", 180, 0, "宋体", CFE_LINK, "http://a/b?c=1", TRUE)}},
    {"key text inside a value hides the real key", "<f=c=1,c=255>q", TRUE, {Tagged("q", 180, 0, "c=1")}},
    {"only the first occurrence counts", "<ac=9,c=255>q", TRUE, {Tagged("q")}},
    {"numbers that are not numbers", "<s=x,c=y>n", TRUE, {Tagged("n", 0, 0)}},
    {"empty tag", "<>text", TRUE, {Tagged("text")}},
    {"'<' without '>' is text", "a < b", TRUE, {Plain("a "), Plain("< b")}},
    {"unclosed tag alone", "<c=255", TRUE, {Plain("<c=255")}},
    {"unclosed tag after a closed one", "<c=255>red<c=1 more", TRUE, {Tagged("red", 180, 255), Plain("<c=1 more")}},
    {"'>' in the text after the tag", "<c=255>a>b", TRUE, {Tagged("a>b", 180, 255)}},
    {"a value ends at the tag, not at a comma of the text", "<f=Arial>a,b", TRUE, {Tagged("a,b", 180, 0, "Arial")}},
    {"picture: first three digits", "<z=12345>x", TRUE, {Tagged("x", 180, 0, "宋体", 0, "", FALSE, 123)}},
    {"picture without digits is 0", " <z=vn系统通知> <c=255>n", TRUE,
     {Plain(" "), Tagged(" ", 180, 0, "宋体", 0, "", FALSE, 0), Tagged("n", 180, 255)}},
    {"picture alone resets the look", "<c=255>r<><z=7>", TRUE,
     {Tagged("r", 180, 255), Tagged(""), Tagged("", 180, 0, "宋体", 0, "", FALSE, 7)}},
    {"line breaks belong to the piece", "<e=b>name\r\n<> here", TRUE, {Tagged("name\r\n", 180, 0, "宋体", CFE_BOLD), Tagged(" here")}},
    {"GBK next to markup", "我说：<c=255>你好<>，再见", TRUE, {Plain("我说："), Tagged("你好", 180, 255), Tagged("，再见")}},
    {"GBK face cut on a character boundary", "<f=一二三四五六七八九十一二三四五六七>x", TRUE,
     {Tagged("x", 180, 0, "一二三四五六七八九十一二三四五")}},
    {"over-long target cut to 255", "<e=l,l=" + kLongTarget + ">t", TRUE,
     {Tagged("t", 180, 0, "宋体", CFE_LINK, kLongTarget.substr(0, 255))}},
    {"over-long face cut to 31", "<f=" + kLongTarget + ">t", TRUE, {Tagged("t", 180, 0, kLongTarget.substr(0, 31))}},
    {"over-long line kept whole", "<c=1>" + kLongText, TRUE, {Tagged(kLongText, 180, 1)}},
};

class ChatMarkupTable : public ::testing::TestWithParam<Row> {};

TEST_P(ChatMarkupTable, CutsAndReadsTags)
{
    const Row& row = GetParam();
    // The 300 is the greatest height allowed: 5000 comes back as 300, while -40 passes unchanged
    // because only the upper end is limited.
    const std::vector<ChatPiece> pieces = ParseChatMarkup(row.message, 300, row.linksEnabled);
    // A wrong count has to end the test here, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(pieces.size(), row.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const Want& want = row.pieces[i];
        const ChatPieceLook& look = pieces[i].look;
        EXPECT_EQ(std::string(pieces[i].text), want.text);
        EXPECT_EQ(look.tagged, want.tagged);
        if (!want.tagged) continue;  // the control's default look: nothing else read
        EXPECT_EQ(look.height, want.height);
        EXPECT_EQ(look.colour, want.colour);
        EXPECT_EQ(std::string(look.face), want.face);
        EXPECT_EQ(look.effects, want.effects);
        EXPECT_EQ(std::string(look.target), want.target);
        EXPECT_EQ(look.sign, want.sign);
        // The flag tells a missing z= key from picture 0: "<z=vn系统通知>" has no digits, yet it must
        // report a picture with the number 0.
        EXPECT_EQ(look.hasPicture, want.picture >= 0);
        if (want.picture >= 0) {
            EXPECT_EQ(look.pictureNumber, want.picture);
        }
    }
}

// Tests are named by row index because GoogleTest takes only letters, digits and underscores in
// such names, and the row names contain blanks and quotes. The readable name is therefore not part
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Messages, ChatMarkupTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

TEST(ChatMarkup, MessageOpeningWithTagHasNoEmptyFirstPiece)
{
    // "<>a" must give the one piece "a", with no empty piece for the nothing before the tag. An
    // empty message gives no pieces at all.
    EXPECT_EQ(ParseChatMarkup("<>a", 300, TRUE).size(), 1u);
    EXPECT_TRUE(ParseChatMarkup("", 300, TRUE).empty());
}

}  // namespace
