/*
 * Pins the byte layout of the info, start and result records. Each test writes known numbers at
 * literal byte offsets into a blank image, copies that image over the record type and reads the
 * numbers back through the named members. A member that is added, resized or reordered therefore
 * shows up as a wrong value in a named field.
 */
#include "rules/protocol/ZelkRecords.h"
#include "rules/protocol/TableStatusBits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A record image written word by word at the byte offsets of the wire layout.
template <typename Record>
Record FromWords(std::initializer_list<std::pair<size_t, int32_t>> words)
{
    // Zeroed first, so an offset that no test lists reads back as 0; the checks that expect 0
    // depend on this.
    std::vector<uint8_t> bytes(sizeof(Record), 0);
    for (const auto& [offset, value] : words) {
        const uint32_t word = static_cast<uint32_t>(value);
        // Lowest byte first: 0x200 is stored as 00 02 00 00, and -40 goes in as 0xffffffd8. at()
        // throws if an offset runs past the record, so a record that became too short fails the
        // test instead of writing out of bounds.
        for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(word >> (8 * i));
    }
    Record record;
    std::memcpy(&record, bytes.data(), sizeof(Record));
    return record;
}

}  // namespace

TEST(GameRecords, InfoRecordFieldsSitAtTheirWireOffsets)
{
    const auto info = FromWords<GameInfoRecord>({
        {0x000, 7}, {0x00c, 2}, {0x010, TS_PLAYING | TS_THROWING | TS_MUST_BEAT}, {0x020, 13},
        {0x034, 1}, {0x038, 0x200}, {0x03c, 104}, {0x0c8, 55}, {0x0d4, 36}, {0x0d8, 3},
        {0x168, 4}, {0x1f4, 99}, {0x1f8, 105}, {0x200, 107}, {0x218, -40}, {0x224, 120},
        {0x228 + 24 * 2 + 12, 3}, {0x228 + 24 * 2 + 20, 1},
    });
    EXPECT_EQ(info.GameNumber, 7);
    EXPECT_EQ(info.CurrentChair, 2);
    EXPECT_EQ(info.Status, TS_PLAYING | TS_THROWING | TS_MUST_BEAT);
    EXPECT_EQ(info.TurnElapsed, 13);
    EXPECT_EQ(info.TableChair, 1);
    EXPECT_EQ(info.TableType, 0x200u);
    EXPECT_EQ(info.TableCards[0], 104);
    EXPECT_EQ(info.TableCards[35], 55);
    EXPECT_EQ(info.HandCounts[2], 36);
    EXPECT_EQ(info.SecondHand[0], 3);
    EXPECT_EQ(info.OwnHand[0], 4);
    // SecondHand starts at 0x0d8 and its slot 35 is at 0x164, the word just before OwnHand[0].
    // Reading 0 here and 4 there fixes the border between the two hands.
    EXPECT_EQ(info.SecondHand[35], 0);
    EXPECT_EQ(info.OwnHand[35], 99);
    EXPECT_EQ(info.BottomCards[0], 105);
    EXPECT_EQ(info.BottomCards[2], 107);
    EXPECT_EQ(info.LastScores[2], -40);
    EXPECT_EQ(info.TotalScores[2], 120);
    EXPECT_EQ(info.Chairs[2].Rewards, 3);
    EXPECT_EQ(info.Chairs[2].Zero, 0);
    EXPECT_EQ(info.Chairs[2].Flags, 1);
}

TEST(GameRecords, StartAndResultRecordFieldsSitAtTheirWireOffsets)
{
    // In this record the own hand comes before the second one, the reverse of the info record:
    // slot 35 is at 0x038 + 35 * 4 = 0x0c4, and SecondHand follows at 0x0c8.
    const auto start = FromWords<GameStartRecord>({
        {0x01c, 20}, {0x024, 2}, {0x028, 1}, {0x02c, 0}, {0x030, 1}, {0x034, 1},
        {0x038, 104}, {0x0c4, 12}, {0x0c8, -1}, {0x158, 105}, {0x160, 106},
    });
    EXPECT_EQ(start.TurnSeconds, 20);
    EXPECT_EQ(start.ReportedRuleValue, 2);
    EXPECT_EQ(start.AnyChairFlag4000, 1);
    EXPECT_EQ(start.Sides[0], 0);
    EXPECT_EQ(start.Sides[2], 1);
    EXPECT_EQ(start.OwnHand[0], 104);
    EXPECT_EQ(start.OwnHand[35], 12);
    EXPECT_EQ(start.SecondHand[0], -1);
    EXPECT_EQ(start.BottomCards[0], 105);
    EXPECT_EQ(start.BottomCards[2], 106);

    // Arrays are mostly probed at index 1 or 2, which catches a wrong element size as well as a
    // wrong start. A row of Hands is 36 slots of 4 bytes, 144 in all, so 0x25c + 144 * 3 - 4 is
    // the last slot of row 2.
    auto result = FromWords<GameResultRecord>({
        {0x000, static_cast<int32_t>(GE_OVER | GE_DOUBLE)}, {0x008, 3}, {0x010, 2},
        {0x03c, 4}, {0x098, 10}, {0x09c, 100}, {0x124, -20}, {0x144, -200}, {0x164, 5},
        {0x184, 3}, {0x220, 1000}, {0x230, 6}, {0x244, 1}, {0x248, -1}, {0x25c + 144 * 2, 51},
        {0x25c + 144 * 3 - 4, 50}, {0x410, 3}, {0x41c, 1},
    });
    // Titles are 16 bytes apart. The length of 5 covers the four text bytes and the literal's NUL.
    std::memcpy(reinterpret_cast<char*>(&result) + 0x1a0 + 16 * 1, "\xd0\xa1\xcd\xf5", 5);
    EXPECT_EQ(result.EndFlags, GE_OVER | GE_DOUBLE);
    EXPECT_EQ(result.ChairCount, 3);
    EXPECT_EQ(result.Banker, 2);
    EXPECT_EQ(result.Units[1], 4);
    EXPECT_EQ(result.BaseScore, 10);
    EXPECT_EQ(result.SilverUnit, 100);
    EXPECT_EQ(result.ScoreChanges[1], -20);
    EXPECT_EQ(result.SilverChanges[1], -200);
    EXPECT_EQ(result.Fees[1], 5);
    EXPECT_EQ(result.Levels[1], 3);
    EXPECT_STREQ(result.Titles[1], "\xd0\xa1\xcd\xf5");
    EXPECT_EQ(result.Stake, 1000);
    EXPECT_EQ(result.CounterStep, 6);
    EXPECT_EQ(result.FirstOut, 1);
    EXPECT_EQ(result.LastHolder, -1);
    EXPECT_EQ(result.Hands[2][0], 51);
    EXPECT_EQ(result.Hands[2][35], 50);
    EXPECT_EQ(result.Rewards[1], 3);
    EXPECT_EQ(result.HalfRewards[1], 1);
}
