// Games of the generic climbing layer played to the end through its throw check, its turn and
// its finishing order.
#include "tests/rules/ClimbTestTable.h"
#include "tests/rules/RulesTestCards.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

std::unique_ptr<CClimbTestTable> StartedClimbTable(uint32_t seed)
{
    auto table = std::make_unique<CClimbTestTable>();
    table->SetRandomSeed(seed);
    SeatThreePlayers(*table, 100000, 100);
    int chair = -1;
    EXPECT_EQ(table->StartGame(chair, OpenStart()), 1);
    return table;
}

std::vector<CardId> Throw(std::initializer_list<CardId> ids)
{
    std::vector<CardId> list(THROW_SLOTS, NO_CARD);
    std::copy(ids.begin(), ids.end(), list.begin());
    return list;
}

// The chair's first card of the value, or -1.
CardId CardOfValue(const CClimbTestTable& table, int chair, int value)
{
    for (CardId id : table.HandList(chair))
        if (id != NO_CARD && table.GetSingleCardValue(id) == value) return id;
    return NO_CARD;
}

// Throws the cards as their kind; false when the layer refuses them.
bool PlayThrow(CClimbTestTable& table, int chair, const std::vector<CardId>& cards)
{
    PlayDesc desc{};
    const uint32_t kind = table.DescribePlay(THROW_SLOTS, cards.data(), desc);
    CardId played[THROW_SLOTS];
    if (!table.ValidateThrow(chair, cards.data(), kind, played)) return false;
    table.RemoveCards(chair, played);
    table.RecordThrow(chair, played, kind);
    table.AddListPoints(played);
    table.BeginThrowing();
    EXPECT_EQ(table.RecordFinish(chair), 0);
    EXPECT_EQ(table.GetEndFlags(), 0u);
    return true;
}

// The turn after a throw or pass; a new round hands the points on the table to the last
// thrower and clears the table.
int Advance(CClimbTestTable& table, bool& newRound)
{
    const int next = table.AdvanceAfterThrow(newRound);
    if (newRound) {
        EXPECT_EQ(table.AwardTrickPoints(), 1);
        table.ClearTable();
        table.ClearMustBeat();
    }
    return next;
}

// What a simple player may throw: every group of one value, and straights of five and pair runs
// of three from each value up.
std::vector<std::vector<CardId>> Candidates(const CClimbTestTable& table, int chair)
{
    std::vector<CardId> byValue[17];
    for (CardId id : table.HandList(chair))
        if (id != NO_CARD) byValue[table.GetSingleCardValue(id)].push_back(id);
    std::vector<std::vector<CardId>> found;
    for (int value = 1; value <= 16; ++value)
        for (size_t n = 1; n <= byValue[value].size(); ++n) {
            std::vector<CardId> cards(THROW_SLOTS, NO_CARD);
            std::copy(byValue[value].begin(), byValue[value].begin() + n, cards.begin());
            found.push_back(cards);
        }
    for (const auto& [length, size] : {std::pair{5, 1u}, std::pair{3, 2u}})
        for (int start = 1; start + length - 1 <= 12; ++start) {
            std::vector<CardId> cards(THROW_SLOTS, NO_CARD);
            int at = 0;
            for (int value = start; value < start + length && byValue[value].size() >= size; ++value)
                for (unsigned i = 0; i < size; ++i) cards[at++] = byValue[value][i];
            if (at == length * static_cast<int>(size)) found.push_back(cards);
        }
    return found;
}

// 5 for a rank 4, 10 for ranks 9 and 12.
int PointsOf(const std::vector<CardId>& cards)
{
    int points = 0;
    for (CardId id : cards) {
        const int rank = GetCardRank(id);
        points += rank == 4 ? 5 : (rank == 9 || rank == 12) ? 10 : 0;
    }
    return points;
}

int ChairsHoldingCards(const CClimbTestTable& table)
{
    int holding = 0;
    for (int c = 0; c < 3; ++c) holding += table.GetHandCount(c) > 0 ? 1 : 0;
    return holding;
}

}  // namespace

TEST(ClimbGame, TheTurnComesBackToTheLastThrowerOrToTheNextChairWhenItWentOut)
{
    // Chair 2 threw last and chair 1 holds no cards: chair 1 is skipped, and when chair 0
    // passes the turn is back at chair 2 with a new round.
    auto table = StartedClimbTable(11);
    table->RemoveCards(1, table->HandList(1).data());
    EXPECT_EQ(table->RecordFinish(1), 0);
    EXPECT_EQ(table->GetFinisher(0), 1);
    // A chair without cards has nothing to play for it.
    ThrowRequest none{};
    none.Head.Chair = 1;
    none.Cards[0] = 5;
    EXPECT_FALSE(table->MakeAutoPlay(none));
    EXPECT_EQ(none.CardCount, 0u);
    EXPECT_EQ(none.Type, 0u);
    EXPECT_EQ(none.Cards[0], NO_CARD);
    table->SetCurrentChair(2);
    ThrowRequest request{};
    request.Head.Chair = 2;
    ASSERT_TRUE(table->MakeAutoPlay(request));
    EXPECT_EQ(request.Type, CLIMB_SINGLE);
    EXPECT_EQ(request.CardCount, 1u);
    EXPECT_EQ(request.Cards[0], table->HandList(2)[0]);
    ASSERT_TRUE(PlayThrow(*table, 2, std::vector<CardId>(request.Cards, request.Cards + THROW_SLOTS)));
    bool newRound = true;
    EXPECT_EQ(Advance(*table, newRound), 0);
    EXPECT_FALSE(newRound);
    EXPECT_EQ(table->OnPass(0), 0);
    EXPECT_EQ(Advance(*table, newRound), 2);
    EXPECT_TRUE(newRound);
    EXPECT_EQ(table->GetTableChair(), -1);
    EXPECT_TRUE(table->IsFreeLead());

    // Chair 2 goes out with its play, chairs 1 and 0 pass: chair 1, the next chair holding
    // cards, leads the new round.
    auto second = StartedClimbTable(12);
    auto hand = second->HandList(2);
    const CardId last = hand[0];
    hand[0] = NO_CARD;
    second->RemoveCards(2, hand.data());
    second->SetCurrentChair(2);
    ASSERT_TRUE(PlayThrow(*second, 2, Throw({last})));
    EXPECT_EQ(second->GetFinishCount(), 1);
    EXPECT_EQ(second->GetFinisher(0), 2);
    EXPECT_EQ(Advance(*second, newRound), 1);
    EXPECT_FALSE(newRound);
    EXPECT_EQ(Advance(*second, newRound), 0);
    EXPECT_FALSE(newRound);
    EXPECT_EQ(Advance(*second, newRound), 1);
    EXPECT_TRUE(newRound);
    // Going out is recorded once.
    EXPECT_EQ(second->RecordFinish(2), 0);
    EXPECT_EQ(second->GetFinishCount(), 1);
    EXPECT_EQ(second->RecordFinish(1), 0);  // a chair that holds cards is not out
    EXPECT_EQ(second->GetFinishCount(), 1);
}

TEST(ClimbGame, ThrowCheckOfTheLayer)
{
    auto table = StartedClimbTable(21);
    const int chair = 0;
    table->SetCurrentChair(chair);
    CardId low = NO_CARD;
    CardId high = NO_CARD;
    for (int value = 1; value < 9 && low == NO_CARD; ++value) low = CardOfValue(*table, chair, value);
    for (int value = 10; value <= 13 && high == NO_CARD; ++value) high = CardOfValue(*table, chair, value);
    ASSERT_NE(low, NO_CARD);
    ASSERT_NE(high, NO_CARD);
    const CardId other = table->HandList(1)[0];
    const CardId nine = NaturalCard(9, 0);

    struct Row {
        std::vector<CardId> cards;
        uint32_t claimed;
        bool mustBeatNine;
        bool accepted;
    };
    const Row rows[] = {
        {Throw({low}), CLIMB_SINGLE, false, true},
        {Throw({low}), 0, false, false},
        {Throw({low}), CLIMB_PAIR, false, false},
        {Throw({low}), CLIMB_SINGLE | CLIMB_PAIR, false, false},
        {Throw({other}), CLIMB_SINGLE, false, false},    // not the chair's card
        {Throw({low, low}), CLIMB_PAIR, false, false},   // one card named twice
        {Throw({NO_CARD}), CLIMB_SINGLE, false, false},  // no card at all
        {Throw({high}), CLIMB_SINGLE, true, true},
        {Throw({low}), CLIMB_SINGLE, true, false},
        {Throw({low, high}), 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<CardId>(row.cards.begin(), row.cards.begin() + 2)) +
                     " as " + std::to_string(row.claimed));
        table->ClearTable();
        table->ClearMustBeat();
        if (row.mustBeatNine) {
            table->RecordThrow(2, Throw({nine}).data(), CLIMB_SINGLE);
            table->BeginThrowing();
        }
        CardId out[THROW_SLOTS];
        std::fill(std::begin(out), std::end(out), 77);
        EXPECT_EQ(table->ValidateThrow(chair, row.cards.data(), row.claimed, out), row.accepted);
        EXPECT_EQ(std::vector<CardId>(out, out + THROW_SLOTS),
                  row.accepted ? row.cards : std::vector<CardId>(THROW_SLOTS, NO_CARD));
    }
    // A nine on a nine is no better.
    const CardId ownNine = CardOfValue(*table, chair, 9);
    if (ownNine != NO_CARD) {
        CardId out[THROW_SLOTS];
        EXPECT_FALSE(table->ValidateThrow(chair, Throw({ownNine}).data(), CLIMB_SINGLE, out));
    }
}

TEST(ClimbGame, WholeGamesPlayToTheEnd)
{
    int backToThrower = 0;
    int ledAfterOut = 0;
    int bombs = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        auto table = StartedClimbTable(seed);
        std::mt19937 random(seed);
        ASSERT_EQ(table->GetCurrentChair(), table->GetBanker());
        std::vector<int> wentOut;
        int expectedTricks[3] = {};
        int roundPoints = 0;
        int steps = 0;
        for (; steps < 1000 && ChairsHoldingCards(*table) > 1; ++steps) {
            const int chair = table->GetCurrentChair();
            ASSERT_GT(table->GetHandCount(chair), 0);
            auto candidates = Candidates(*table, chair);
            std::shuffle(candidates.begin(), candidates.end(), random);
            // A chair that leads always has a play; one that must beat passes now and then.
            bool thrown = false;
            if (table->IsFreeLead() || random() % 4 != 0)
                for (const auto& cards : candidates)
                    if ((thrown = PlayThrow(*table, chair, cards))) {
                        roundPoints += PointsOf(cards);
                        break;
                    }
            if (table->IsFreeLead()) {
                ASSERT_TRUE(thrown);
            }
            if (thrown) {
                EXPECT_EQ(table->GetTableChair(), chair);
                if (table->GetTableType() == CLIMB_BOMB || table->GetTableType() == CLIMB_JOKER_BOMB) ++bombs;
                if (table->GetHandCount(chair) == 0) wentOut.push_back(chair);
            } else {
                EXPECT_EQ(table->OnPass(chair), 0);
            }
            const int thrower = table->GetTableChair();
            bool newRound = false;
            const int next = Advance(*table, newRound);
            if (newRound) {
                expectedTricks[thrower] += roundPoints;
                roundPoints = 0;
            }
            if (ChairsHoldingCards(*table) <= 1) break;
            ASSERT_GT(table->GetHandCount(next), 0);
            if (!newRound) {
                EXPECT_NE(next, thrower);
                continue;
            }
            // The round ends only when the turn is back at the last thrower.
            if (table->GetHandCount(thrower) > 0) {
                EXPECT_EQ(next, thrower);
                ++backToThrower;
            } else {
                EXPECT_EQ(next, table->GetNextChairWithCards(thrower));
                ++ledAfterOut;
            }
        }
        ASSERT_LT(steps, 1000);
        EXPECT_EQ(ChairsHoldingCards(*table), 1);
        ASSERT_EQ(table->GetFinishCount(), 2);
        EXPECT_EQ(table->GetFinisher(0), wentOut[0]);
        EXPECT_EQ(table->GetFinisher(1), wentOut[1]);
        // Every point thrown went to the chair that won its round, or still lies on the table.
        TableSnapshot snapshot{};
        ASSERT_EQ(table->GetSnapshot(&snapshot, sizeof snapshot, 0, true), 1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(snapshot.TrickPoints[c], expectedTricks[c]) << c;
        EXPECT_EQ(table->GetTablePoints(), roundPoints);
        // The result names the first chair out and the one left holding cards.
        ASSERT_EQ(table->GetGameResultSize(), 604);
        std::vector<char> result(604, 'x');
        ASSERT_EQ(table->GetGameResult(result.data(), 604, 0), 1);
        int32_t firstOut = 0;
        int32_t lastHolder = 0;
        std::memcpy(&firstOut, result.data() + 0x244, 4);
        std::memcpy(&lastHolder, result.data() + 0x248, 4);
        EXPECT_EQ(firstOut, wentOut[0]);
        EXPECT_EQ(lastHolder, 3 - wentOut[0] - wentOut[1]);
    }
    // The games met both ends of a round, and bombs.
    EXPECT_GT(backToThrower, 100);
    EXPECT_GT(ledAfterOut, 0);
    EXPECT_GT(bombs, 0);
}

TEST(ClimbGame, RunsOfCountTablesLastThrowAndTheTurnClock)
{
    auto table = StartedClimbTable(31);
    struct RunRow {
        std::vector<int> values;
        int groups, size;
        bool run;
    };
    const RunRow runs[] = {
        {{5, 6, 7}, 3, 1, true},  {{5, 5, 6, 6}, 2, 2, true}, {{5, 7}, 2, 1, false},
        {{5, 5, 6}, 2, 2, false}, {{12, 13}, 2, 1, false},    {{5, 6, 7}, 2, 1, false},
    };
    for (const RunRow& row : runs) {
        SCOPED_TRACE(::testing::PrintToString(row.values));
        CardCountTable counts{};
        const auto list = Cards(row.values);
        table->MakeCountTable(list.data(), HAND_SLOTS, counts);
        EXPECT_EQ(table->IsRunOf(counts, row.groups, row.size), row.run);
    }

    // The last throw goes, the count of throws since the table was cleared stays.
    const int chair = table->GetCurrentChair();
    ASSERT_TRUE(PlayThrow(*table, chair, Throw({table->HandList(chair)[0]})));
    TableSnapshot snapshot{};
    ASSERT_EQ(table->GetSnapshot(&snapshot, sizeof snapshot, chair, true), 1);
    EXPECT_EQ(snapshot.TableChair, chair);
    EXPECT_EQ(snapshot.ThrowsSinceClear, 1);
    EXPECT_EQ(table->ClearLastThrow(), 1);
    table->GetSnapshot(&snapshot, sizeof snapshot, chair, true);
    EXPECT_EQ(snapshot.TableChair, -1);
    EXPECT_EQ(snapshot.TableCards[0], NO_CARD);
    EXPECT_EQ(snapshot.ThrowsSinceClear, 1);
    EXPECT_EQ(table->ClearTable(), 1);
    table->GetSnapshot(&snapshot, sizeof snapshot, chair, true);
    EXPECT_EQ(snapshot.ThrowsSinceClear, 0);

    // 20 seconds a turn and 2 more.
    table->RestartTurnTimer();
    table->Advance(22000);
    EXPECT_FALSE(table->IsThrowTimedOut(chair));
    table->Advance(1);
    EXPECT_TRUE(table->IsThrowTimedOut(chair));
    // This game's owner may time a chair out at once.
    auto game = StartedTable(31);
    game->RestartTurnTimer();
    EXPECT_FALSE(game->IsThrowTimedOut(1));
    game->SetChairFlagWord(1, 1);
    EXPECT_TRUE(game->IsThrowTimedOut(1));
    EXPECT_FALSE(game->IsThrowTimedOut(0));
}

TEST(ClimbGame, TrickPointsGoToTheLastThrower)
{
    auto table = StartedClimbTable(41);
    const int chair = table->GetCurrentChair();
    // A rank 4 and a rank 9: 15 points.
    const auto points = Throw({3, 8, 0});
    EXPECT_EQ(table->GetListPoints(points.data()), 15);
    EXPECT_EQ(table->AddListPoints(points.data()), 0);
    // No play on the table: nobody takes them.
    EXPECT_EQ(table->TakeTrickPoints(), 0);
    EXPECT_EQ(table->GetTablePoints(), 15);
    table->RecordThrow(chair, Throw({0}).data(), CLIMB_SINGLE);
    EXPECT_EQ(table->TakeTrickPoints(), 15);
    EXPECT_EQ(table->GetTablePoints(), 0);
    EXPECT_EQ(table->TakeTrickPoints(), 0);
    table->AddListPoints(points.data());
    EXPECT_EQ(table->AwardTrickPoints(), 1);
    TableSnapshot snapshot{};
    ASSERT_EQ(table->GetSnapshot(&snapshot, sizeof snapshot, chair, true), 1);
    EXPECT_EQ(snapshot.TrickPoints[chair], 30);
    EXPECT_EQ(snapshot.TrickPoints[(chair + 1) % 3], 0);
    // This game has no card points; it deals 33 cards a chair where the layers deal 35.
    auto game = StartedTable(41);
    EXPECT_EQ(game->GetListPoints(points.data()), 0);
    EXPECT_EQ(game->GetCardsPerChair(), 33);
    EXPECT_EQ(table->GetCardsPerChair(), 35);
}
