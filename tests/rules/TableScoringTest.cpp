/*
 * Checks the money and points steps that close a game: fees, loss limits, the zero-sum check,
 * escape settlement, level titles and the final result record. Most tests start a real table
 * through Started and then hand one engine step small arrays indexed by chair. Those steps change
 * the arrays in place, so the expectations after a call read the adjusted values, not the input.
 * The last test goes the whole way instead: it empties hands, records the finishers in order and
 * only then asks for the result, which is worked out from that order.
 */
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A table with a game started under the given start values (silver settled).
std::unique_ptr<CTestTable> Started(const GameStartParams& params, int silver = 100000,
                                    uint32_t options = CLIENT_TABLE_MODEL_PARAMS.Options)
{
    // Works on a copy, so an option set for one test cannot leak into the shared defaults.
    TableModelParams model = CLIENT_TABLE_MODEL_PARAMS;
    model.Options = options;
    auto table = std::make_unique<CTestTable>(model);
    // The fixed seed makes the banker the same on every run. It has to be set before StartGame,
    // which draws from it.
    table->SetRandomSeed(11);
    table->SeatPlayers(silver, 100, CHF_SILVER);
    int chair = -1;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns the table.
    EXPECT_EQ(table->StartGame(chair, params), 1);
    return table;
}

}  // namespace

TEST(TableScoring, FeeModeSixPaysPerHundredWithinItsCap)
{
    struct Row {
        int unit, gain, fee;
    };
    // The rate rises with the gain: 10001 pays 1 for each full hundred (100), 50000 pays 3 (500 ×
    // 3 = 1500) and 200000 pays 5 (2000 × 5 = 10000). A gain of exactly 100 is still free, and a
    // loss pays nothing.
    const Row rows[] = {{1, 100, 0},       {1, 101, 1},         {1, 10001, 100},
                        {1, 50000, 1500},  {1, 200000, 10000},  {1, -300, 0},
                        // 200 × (g / 100) × 5 is 2 × 10^10 before the cap of 10^8.
                        {200, 2000000000, 100000000}};
    for (const Row& row : rows) {
        GameStartParams params = OpenStart();
        params.FeeMode = 6;
        params.FeeUnit = row.unit;
        const auto table = Started(params);
        int changes[3] = {row.gain, 0, 0};
        int fees[3] = {};
        EXPECT_EQ(table->CalcFees(changes, fees), row.fee) << row.gain;
        EXPECT_EQ(fees[0], row.fee);
        // The fee is taken out of the gain in the same call, so a caller must not subtract it
        // again.
        EXPECT_EQ(changes[0], row.gain - row.fee);
    }
}

TEST(TableScoring, FeeModeOneChargesEverySeatAndTakesTheShortfallFromTheGains)
{
    GameStartParams params = OpenStart();
    params.FeeMode = 1;
    params.FeeAmount = 5;
    // Everyone holds just 30 silver, so a loss of 30 leaves chair 0 with nothing to pay its 5
    // from.
    const auto table = Started(params, 30);
    // Chair 0 has nothing left after the game: its fee comes out of chair 1's gain.
    int changes[3] = {-30, 10, 20};
    int fees[3] = {};
    EXPECT_EQ(table->CalcFees(changes, fees), 15);
    // Chair 1 pays its own 5 and the missing 5: 10 - 10 = 0. Chair 2 pays only its own: 20 - 5 =
    // 15. The fees are booked on the chair that really paid, so chair 0 shows 0 while the total
    // stays 15.
    const int expectedChanges[3] = {-30, 0, 15};
    const int expectedFees[3] = {0, 10, 5};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(changes[c], expectedChanges[c]) << c;
        EXPECT_EQ(fees[c], expectedFees[c]) << c;
    }
}

TEST(TableScoring, FeesByModeFromTheSilverBefore)
{
    struct Row {
        int mode, amount, percent, threshold;
        int silver[3];
        int fees[3];
    };
    // Mode 7 takes a fixed amount, but no more than the chair has: 20 silver pays 20 of 30. Modes
    // 8 and 9 count in hundredths of a percent, so 100 is 1 %. Mode 8 charges everyone on the
    // lowest silver (700 gives 7), or nobody when that is under the threshold. Mode 9 judges each
    // chair by itself: 700 is under 800 and pays 0, while 2050 gives 20.5 and pays 21.
    const Row rows[] = {
        {7, 30, 0, 0, {100, 20, 50}, {30, 20, 30}},
        {8, 0, 100, 500, {1000, 700, 2000}, {7, 7, 7}},
        {8, 0, 100, 800, {1000, 700, 2000}, {0, 0, 0}},
        {9, 0, 100, 800, {1000, 700, 2050}, {10, 0, 21}},
        // At 100 % the products pass 2^31 long before the fees do.
        {8, 0, 10000, 1, {30000000, 25000000, 2000000000}, {25000000, 25000000, 25000000}},
        {9, 0, 10000, 1, {30000000, 25000000, 2000000000}, {30000000, 25000000, 2000000000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        GameStartParams params = OpenStart();
        params.FeeMode = row.mode;
        params.FeeAmount = row.amount;
        params.FeePercent = row.percent;
        params.FeeThreshold = row.threshold;
        const auto table = Started(params);
        int left[3] = {};
        int fees[3] = {};
        // The silver before the game is only read; what remains after the fee goes to the second
        // array.
        table->CalcFeesByMode(row.silver, left, fees);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(fees[c], row.fees[c]) << c;
            EXPECT_EQ(left[c], row.silver[c] - row.fees[c]);
        }
    }
}

TEST(TableScoring, LossesAreClampedAndWinnersGiveBackRoundedUp)
{
    const auto own = Started(OpenStart(), 100000, 9 | TMO_LOSS_AT_OWN_SILVER);
    const int silver[3] = {30, 1000, 1000};
    int changes[3] = {-50, 25, 25};
    // The loser has 30 of the 50 he owes, so 20 must come back from the winners, 10 from each. The
    // return value is the sum of the changes after the cut, here 0.
    EXPECT_EQ(own->ClampLosses(silver, changes), -30 + 15 + 15);
    EXPECT_EQ(changes[0], -30);
    EXPECT_EQ(changes[1], 15);
    EXPECT_EQ(changes[2], 15);

    // Without the option every loser pays at most the smallest silver at the table.
    const auto smallest = Started(OpenStart());
    // The smallest silver is 40, so both losers pay 40 although one of them holds 1000. The winner
    // keeps 80 of the 200.
    const int silver2[3] = {1000, 40, 1000};
    int changes2[3] = {-100, -100, 200};
    smallest->ClampLosses(silver2, changes2);
    EXPECT_EQ(changes2[0], -40);
    EXPECT_EQ(changes2[1], -40);
    EXPECT_EQ(changes2[2], 80);
    // Products that do not fit 32 bits.
    const int rich[3] = {2000000000, 2000000000, 1};
    // The poorest chair holds 1, so a loss of 2 × 10^9 shrinks to 1 and the gain must shrink by
    // 1999999999. Scaling that in 32 bits would overflow and leave the two sides unequal.
    int big[3] = {2000000000, -2000000000, 0};
    smallest->ClampLosses(rich, big);
    EXPECT_EQ(big[1], -1);
    EXPECT_EQ(big[0], 1);
}

TEST(TableScoring, ZeroSumCheckReportsWhatItZeroes)
{
    const auto table = Started(OpenStart());
    int changes[3] = {10, -5, 0};
    int fees[3] = {0, 0, 0};
    // 10 - 5 leaves 5 that no fee explains. The check then wipes all the changes instead of
    // settling a sum that does not balance.
    EXPECT_FALSE(table->CheckZeroSum(changes, fees, 0));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(changes[c], 0);
    int balanced[3] = {10, -12, 0};
    int paid[3] = {2, 0, 0};
    // 10 - 12 is -2, and the fee of 2 closes the gap. A balanced set is left as it was.
    EXPECT_TRUE(table->CheckZeroSum(balanced, paid, 2));
    EXPECT_EQ(balanced[0], 10);
}

TEST(TableScoring, EscapeSharesLossAndCompensation)
{
    GameStartParams params = OpenStart();
    // Zero does not cut the loss to nothing: the full 1000 is still expected below.
    params.EscapeLossCap = 0;
    params.EscapeFeePercent = 10;
    const auto table = Started(params, 1000);
    const int banker = table->GetBanker();
    const int other = table->GetNextChair(banker);
    // A leaving banker loses the whole 40 and the two chairs against him get 20 each. When one of
    // those two leaves, the other is on the same side and gets nothing.
    EXPECT_EQ(table->GetEscapeShare(banker, banker, 40), -40);
    EXPECT_EQ(table->GetEscapeShare(banker, other, 40), 20);
    EXPECT_EQ(table->GetEscapeShare(other, table->GetNextChair(other), 40), 0);
    int fee = 0;
    // The loss is cut to the leaver's silver; the fee is a share of it.
    EXPECT_EQ(table->CalcEscapeLoss(banker, 1000, fee), -1000);
    EXPECT_EQ(fee, 100);
    // The banker is alone on his side: he takes all; each other chair has one other side.
    EXPECT_EQ(table->GetEscapeCompensation(other, banker, 7), 7 / 2 + 1);
    EXPECT_EQ(table->GetEscapeCompensation(banker, other, 7), 7);
    EXPECT_EQ(table->GetEscapeCompensation(banker, banker, 7), 0);

    // Nobody on another side: nothing to share, no division by zero.
    CTestTable lonely;
    // Players are seated but no game is started, so no sides have been assigned yet.
    lonely.SeatPlayers(1000, 100);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(lonely.GetEscapeCompensation(0, c, 9), 0);
}

TEST(TableScoring, TitlesAreCutToWholeCharactersOfFifteenBytes)
{
    GameStartParams params = OpenStart();
    const auto table = Started(params);
    GameResultRecord result{};
    // Gives each chair a level of its own, so each picks a different title from the map.
    for (int c = 0; c < 3; ++c) result.Levels[c] = c;
    LevelTitleMap titles;
    // Eight two-byte characters (16 bytes), and one byte plus eight of them.
    std::strcpy(titles[0].Title, "\xb0\xa1\xb0\xa2\xb0\xa3\xb0\xa4\xb0\xa5\xb0\xa6\xb0\xa7\xb0\xa8");
    std::strcpy(titles[1].Title, "A\xb0\xa1\xb0\xa2\xb0\xa3\xb0\xa4\xb0\xa5\xb0\xa6\xb0\xa7\xb0\xa8");
    std::memset(titles[2].Title, 'z', sizeof(titles[2].Title));  // no NUL in the entry
    table->FillLevelTitles(result, titles);
    // Fifteen bytes would end in the middle of the eighth character, so only seven are kept (14
    // bytes). In the next title the leading single byte shifts the pairs, and the cut at 15 falls
    // exactly between two characters.
    EXPECT_STREQ(result.Titles[0], "\xb0\xa1\xb0\xa2\xb0\xa3\xb0\xa4\xb0\xa5\xb0\xa6\xb0\xa7");
    EXPECT_STREQ(result.Titles[1], "A\xb0\xa1\xb0\xa2\xb0\xa3\xb0\xa4\xb0\xa5\xb0\xa6\xb0\xa7");
    EXPECT_STREQ(result.Titles[2], "zzzzzzzzzzzzzzz");
}

TEST(TableScoring, SettlementOutcomesByFinishingOrder)
{
    // The chairs going out in order, by their place after the banker (0 = the banker).
    struct Row {
        std::vector<int> order;
        uint32_t flags;
        int banker, others;
    };
    // A banker who goes out first ends the game at once. If another chair is first, play goes on
    // until a second one is out, and that decides whether the banker was second (-2) or last (-4).
    // The units of the three chairs add up to 0 in each row.
    const Row rows[] = {
        {{0}, GE_OVER | GE_DOUBLE, 4, -2},
        {{1, 0}, GE_OVER | GE_SINGLE, -2, 1},
        {{2, 1}, GE_OVER | GE_DOUBLE, -4, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.banker);
        GameStartParams params = OpenStart();
        params.RequestedBaseScore = 10;
        const auto table = Started(params);
        const int banker = table->GetBanker();
        uint32_t flags = 0;
        for (int place : row.order) {
            int chair = banker;
            for (int k = 0; k < place; ++k) chair = table->GetNextChair(chair);
            // Empties the hand without playing it, so that the chair can be recorded as out. Only
            // the flags of the last finisher are kept, since that is the one that ends the game.
            table->KeepOnly(chair, {});
            flags = table->RecordFinisher(chair, false);
        }
        EXPECT_EQ(flags, row.flags);
        GameResultRecord result{};
        ASSERT_EQ(table->GetGameResult(&result, sizeof(result), banker), 1);
        EXPECT_EQ(result.EndFlags, row.flags);
        // This is 1 for the banker in the rows he loses too, so it does not tell who won.
        EXPECT_EQ(result.Winning, 1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(result.Units[c], c == banker ? row.banker : row.others);
        int scores = 0;
        int silver = 0;
        for (int c = 0; c < 3; ++c) {
            scores += result.ScoreChanges[c];
            silver += result.SilverChanges[c];
        }
        EXPECT_EQ(scores, 0);
        EXPECT_EQ(silver, 0);
    }
}
