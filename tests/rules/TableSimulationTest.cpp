// Whole games driven only through the engine's public operations.
#include "rules/Cards.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <numeric>
#include <random>

namespace {

struct Candidate {
    std::vector<CardId> cards;
    uint32_t type;
};

// The throws a simple player tries, from the engine's pick helpers: every value's cards alone,
// with one joker more, and every group of them the size of the table play; the automatic play.
std::vector<Candidate> FindCandidates(const CTestTable& table, int chair, std::mt19937& random)
{
    std::vector<Candidate> found;
    const auto hand = table.HandList(chair);
    const int tableCards = CountCardsInList(table.GetTableCards(), THROW_SLOTS);
    for (int value = 1; value <= 13; ++value) {
        for (int wilds = 0; wilds <= 2; ++wilds) {
            std::vector<CardId> cards(THROW_SLOTS, NO_CARD);
            int n = 0;
            table.PickCardsOfValue(hand.data(), cards.data(), THROW_SLOTS, n, value,
                                   table.IsFreeLead() ? 0 : std::max(tableCards - wilds, 1));
            if (n == 0) continue;
            table.PickWildCards(hand.data(), cards.data(), THROW_SLOTS, n, wilds);
            PlayDesc desc{};
            const uint32_t type = table.Classify(THROW_SLOTS, cards.data(), desc, false);
            // A claim of every reading, or of the lowest one.
            if (type != 0) found.push_back({cards, random() % 2 ? type : type & (~type + 1)});
        }
    }
    if (table.IsFreeLead() && table.IsTripleForm(THROW_SLOTS, hand.data())) {
        // The last three or four cards as a triple or a triple with one.
        PlayDesc desc{};
        const uint32_t type = table.Classify(THROW_SLOTS, hand.data(), desc, true);
        if (type != 0) found.push_back({hand, type});
    }
    if (table.IsFreeLead()) {
        ThrowRequest request{};
        request.Head.Chair = chair;
        if (table.MakeAutoPlay(request)) {
            std::vector<CardId> cards(request.Cards, request.Cards + THROW_SLOTS);
            found.push_back({cards, request.Type & (~request.Type + 1)});
        }
    }
    std::shuffle(found.begin(), found.end(), random);
    return found;
}

// Every card is in exactly one hand or played; no hand holds a card twice.
void ExpectCardsAccountedFor(const CTestTable& table)
{
    int held = 0;
    for (int c = 0; c < 3; ++c) {
        const auto hand = table.HandList(c);
        ASSERT_TRUE(AreCardsDistinct(hand.data(), THROW_SLOTS));
        ASSERT_EQ(CountCardsInList(hand.data(), THROW_SLOTS), table.GetHandCount(c));
        held += table.GetHandCount(c);
    }
    int played = 0;
    for (CardId id = 0; id < DECK_CARDS; ++id) {
        const int state = table.GetCardState(id);
        ASSERT_TRUE(state == CARD_DEALT || state == CARD_PLAYED) << id;
        if (state == CARD_PLAYED) ++played;
        if (state == CARD_DEALT) {
            ASSERT_TRUE(table.IsCardInHand(table.GetCardOwner(id), id));
        }
    }
    ASSERT_EQ(held + played, DECK_CARDS);
}

// The chair that must act after chair: the next one holding cards, unless the walk reaches the
// last thrower first.
int ExpectedNext(const CTestTable& table, int chair)
{
    int c = chair;
    for (int steps = 0; steps < 3; ++steps) {
        c = table.GetNextChair(c);
        if (c == table.GetTableChair()) {
            return table.GetHandCount(c) > 0 ? c : table.GetNextChairWithCards(c);
        }
        if (table.GetHandCount(c) > 0) return c;
    }
    return c;
}

// One game from the start to its result; answers the number of turns.
int PlayGame(CTestTable& table, std::mt19937& random)
{
    int turns = 0;
    uint32_t flags = 0;
    while (!(flags & GE_OVER)) {
        EXPECT_LT(++turns, 2000) << "the game does not end";
        if (turns >= 2000) return turns;
        const int chair = table.GetCurrentChair();
        EXPECT_GT(table.GetHandCount(chair), 0);
        const auto hand = table.HandList(chair);
        if (table.IsFreeLead() && table.IsAllWild(THROW_SLOTS, hand.data())) {
            // Jokers never form a play: the chair gives up.
            flags = table.RecordFinisher(chair, true);
            EXPECT_TRUE(flags & GE_OVER);
            break;
        }
        bool thrown = false;
        const uint32_t beaten = table.IsFreeLead() ? 0 : table.GetTableType();
        for (const Candidate& candidate : FindCandidates(table, chair, random)) {
            std::vector<CardId> out(THROW_SLOTS);
            if (!table.ValidateThrow(chair, candidate.cards.data(), candidate.type, out.data()))
                continue;
            table.RemoveCards(chair, out.data());
            table.RecordThrow(chair, out.data(), candidate.type);
            table.SetStatusBits(TS_MUST_BEAT);
            const uint32_t recorded = table.GetTableType();
            EXPECT_TRUE(recorded != 0 && (recorded & (recorded - 1)) == 0 && (recorded & candidate.type));
            // On a play it beat, the table keeps the kind that beat it.
            const uint32_t kind = (beaten & (CT_TRIPLE | CT_TRIPLE_WITH_ONE)) ? CT_TRIPLE_WITH_PAIR : beaten;
            if (beaten != 0) {
                EXPECT_EQ(recorded, (candidate.type & CT_BOMB) ? CT_BOMB : kind);
            }
            table.CountRewards(chair, out.data(), THROW_SLOTS);
            thrown = true;
            break;
        }
        // A leader always has a play: the automatic one at least.
        EXPECT_TRUE(thrown || !table.IsFreeLead()) << "chair " << chair << " cannot lead";
        if (!thrown && table.IsFreeLead()) return turns;
        ExpectCardsAccountedFor(table);
        if (thrown && table.GetHandCount(chair) == 0) {
            flags = table.RecordFinisher(chair, false);
            if (flags & GE_OVER) break;
        }
        const int expected = ExpectedNext(table, chair);
        bool newRound = false;
        EXPECT_EQ(table.AdvanceAfterThrow(newRound), expected);
        if (newRound) {
            table.ClearTable();
            table.ClearMustBeat();
        }
        table.Advance(700);
    }
    return turns;
}

void ExpectResultAgrees(CTestTable& table, int& totalSilver)
{
    GameResultRecord result{};
    ASSERT_EQ(table.GetGameResult(&result, sizeof(result), 0), 1);
    const int banker = table.GetBanker();
    EXPECT_EQ(result.FirstOut, table.GetFinisher(0));
    ASSERT_GE(table.GetFinishCount(), 1);
    // Banker first: +4/-2/-2; second: -2/+1/+1; last: -4/+2/+2.
    int bankerUnits = -4;
    if (table.GetFinisher(0) == banker) bankerUnits = 4;
    else if (table.GetFinisher(1) == banker) bankerUnits = -2;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(result.Units[c], c == banker ? bankerUnits : -bankerUnits / 2) << c;
        const auto hand = table.HandList(c);
        EXPECT_TRUE(std::equal(hand.begin(), hand.begin() + HAND_SLOTS, result.Hands[c]));
        EXPECT_EQ(result.Rewards[c], table.GetRewardCount(c));
        EXPECT_EQ(result.Fees[c], 0);
    }
    EXPECT_EQ(result.ScoreChanges[0] + result.ScoreChanges[1] + result.ScoreChanges[2], 0);
    EXPECT_EQ(result.SilverChanges[0] + result.SilverChanges[1] + result.SilverChanges[2], 0);
    // Writing the record again changes nothing but the chair's word.
    GameResultRecord again{};
    ASSERT_EQ(table.GetGameResult(&again, sizeof(again), banker), 1);
    EXPECT_EQ(again.Winning, 1);
    again.Winning = result.Winning;
    EXPECT_EQ(std::memcmp(&again, &result, sizeof(result)), 0);

    ASSERT_EQ(table.FinishGame(&result, sizeof(result), 0, false, {}), 1);
    int silver = 0;
    for (int c = 0; c < 3; ++c) silver += table.GetPlayerAt(c)->Silver;
    EXPECT_EQ(silver, totalSilver);
    totalSilver = silver;
}

}  // namespace

TEST(TableSimulation, WholeGamesKeepEveryCardTurnAndSettlementStraight)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int games = 0;
    int turns = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CTestTable table;
        table.SetRandomSeed(seed);
        table.SeatPlayers(100000, 100, CHF_SILVER);
        std::mt19937 random(seed);
        int totalSilver = 3 * 100000;
        for (int game = 0; game < 5; ++game) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " game " + std::to_string(game));
            int chair = -1;
            ASSERT_EQ(table.StartGame(chair, OpenStart()), 1);
            ASSERT_TRUE(table.CheckDeck());
            for (int c = 0; c < 3; ++c) ASSERT_EQ(table.GetHandCount(c), 36);
            ASSERT_EQ(table.GetCurrentChair(), table.GetBanker());
            ExpectCardsAccountedFor(table);
            turns += PlayGame(table, random);
            ExpectResultAgrees(table, totalSilver);
            if (HasFatalFailure()) return;
            table.Reset(false);
            ++games;
        }
    }
    QueryPerformanceCounter(&end);
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    std::printf("%d games, %d turns, %.1f games per second\n", games, turns, games / seconds);
    EXPECT_EQ(games, 200);
}
