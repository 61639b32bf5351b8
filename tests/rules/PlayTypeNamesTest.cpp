/*
 * Checks the conversion between play type bits and their GBK names, and the listing of the types a
 * set of cards can be played as. The two directions of the name lookup are not symmetric: some
 * types have a name that does not map back to a bit. Names are copied into a buffer of the
 * caller's size, and the type list is appended to a vector the caller may already have filled.
 */
#include "rules/PlayTypeNames.h"
#include "rules/ZelkTableModel.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PlayTypeNames, NamesAreTheGbkTextsAndMapBack)
{
    char name[64] = {};
    ASSERT_TRUE(GetPlayTypeName(name, sizeof(name), CT_STRAIGHT));
    EXPECT_STREQ(name, "\xcb\xb3\xd7\xd3");  // 顺子
    ASSERT_TRUE(GetPlayTypeName(name, sizeof(name), CT_AIRPLANE_WINGS));
    EXPECT_STREQ(name, "\xb7\xc9\xbb\xfa\xb4\xf8\xb3\xe1\xb0\xf2");  // 飞机带翅膀, the longest

    // The names the combination menu may show come back as their bits.
    for (uint32_t type : {CT_PAIR_RUN, CT_AIRPLANE, CT_AIRPLANE_WINGS, CT_FOUR_WITH_TWO,
                          CT_STRAIGHT, CT_TRIPLE_WITH_PAIR, CT_BOMB}) {
        // The buffer is reused for each type, so a shorter name after a longer one also shows that
        // the copy ends with its own NUL.
        ASSERT_TRUE(GetPlayTypeName(name, sizeof(name), type));
        EXPECT_EQ(GetPlayTypeByName(name), type) << type;
    }
    // The others have names but the menu never shows them.
    for (uint32_t type : {CT_PAIR, CT_TRIPLE, CT_TRIPLE_WITH_ONE, CT_JOKER_BOMB}) {
        ASSERT_TRUE(GetPlayTypeName(name, sizeof(name), type));
        EXPECT_EQ(GetPlayTypeByName(name), 0u) << type;
    }
    EXPECT_EQ(GetPlayTypeByName(""), 0u);
    // The lookup needs the whole text to match: neither a leading part nor a name with a trailing
    // space is accepted.
    EXPECT_EQ(GetPlayTypeByName("\xcb\xb3"), 0u);  // half of 顺子
    EXPECT_EQ(GetPlayTypeByName("\xcb\xb3\xd7\xd3 "), 0u);
    EXPECT_EQ(GetPlayTypeByName(nullptr), 0u);
}

TEST(PlayTypeNames, CopiesAreBoundedAndTerminated)
{
    char name[16];
    // The filler makes untouched bytes visible, both after a refused call and behind the end of a
    // short copy.
    std::memset(name, 'x', sizeof(name));
    EXPECT_FALSE(GetPlayTypeName(name, sizeof(name), CT_SINGLE));
    EXPECT_FALSE(GetPlayTypeName(name, sizeof(name), CT_FOUR_PLUS));
    // Two bits that each have a name of their own have none when combined.
    EXPECT_FALSE(GetPlayTypeName(name, sizeof(name), CT_STRAIGHT | CT_PAIR));
    EXPECT_EQ(name[0], 'x');  // no name: left as it was

    // Five bytes hold two characters and the NUL, never half of the third.
    EXPECT_TRUE(GetPlayTypeName(name, 5, CT_AIRPLANE_WINGS));
    EXPECT_STREQ(name, "\xb7\xc9\xbb\xfa");
    EXPECT_EQ(name[5], 'x');
    // Six bytes leave five for text, which is two characters and a half, so the copy rounds down
    // to four bytes. With seven, the third character fits exactly.
    EXPECT_TRUE(GetPlayTypeName(name, 6, CT_AIRPLANE_WINGS));
    EXPECT_STREQ(name, "\xb7\xc9\xbb\xfa");
    EXPECT_TRUE(GetPlayTypeName(name, 7, CT_AIRPLANE_WINGS));
    EXPECT_STREQ(name, "\xb7\xc9\xbb\xfa\xb4\xf8");
    // One byte has room for the NUL alone, which still counts as success; with size 0 nothing may
    // be written and the call fails.
    EXPECT_TRUE(GetPlayTypeName(name, 1, CT_BOMB));
    EXPECT_STREQ(name, "");
    name[0] = 'x';
    EXPECT_FALSE(GetPlayTypeName(name, 0, CT_BOMB));
    EXPECT_EQ(name[0], 'x');
}

TEST(PlayTypeNames, ListPlayTypesInMenuOrder)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    struct Row {
        std::vector<int> values;
        int jokers;
        bool allowTripleForms;
        std::vector<uint32_t> types;
    };
    // Jokers fill whatever is lacking. 5 and 6 with four jokers make six cards, either three
    // neighbouring pairs or a straight of six; 6 and 7 with three jokers make five, either a
    // triple with a pair or a straight. The bare triple forms are expected only in rows that set
    // the flag.
    const Row rows[] = {
        {{5, 6}, 4, false, {CT_PAIR_RUN, CT_STRAIGHT}},
        {{5, 5}, 4, false, {CT_BOMB, CT_PAIR_RUN}},
        {{6, 7}, 3, false, {CT_TRIPLE_WITH_PAIR, CT_STRAIGHT}},
        {{8, 9}, 2, true, {CT_TRIPLE_WITH_ONE}},
        {{8, 8}, 1, true, {CT_TRIPLE}},
        {{9, 9, 9, 9}, 0, false, {CT_BOMB}},
        {{5, 5}, 0, false, {}},  // a pair is never listed
        {{5}, 1, false, {}},
        {{5, 9}, 0, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " +
                     std::to_string(row.jokers));
        std::vector<uint32_t> types = {0xdead};
        // The temporary list from Cards lives until the end of the full expression, so its data()
        // pointer stays valid for the whole call.
        engine.ListPlayTypes(HAND_SLOTS, Cards(row.values, row.jokers).data(), types,
                             row.allowTripleForms);
        std::vector<uint32_t> expected = {0xdead};  // appended after what the list held
        expected.insert(expected.end(), row.types.begin(), row.types.end());
        EXPECT_EQ(types, expected);
    }
}
