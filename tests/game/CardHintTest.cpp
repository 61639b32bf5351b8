/*
 * Drives a card area through a test host and checks what it selects, finds and throws for hands
 * written as sort values. The helpers turn value lists into card ids, lay them out as the own hand
 * or as another chair's table play, and read results back as values. A test sets hand and table
 * first, calls a finder or a step, then looks at the returned cards, the raised selection and the
 * throws, passes and timers the host recorded. The last test compares the beat check with an
 * exhaustive search through the rules engine.
 */
#include "game/CardArea.h"
#include "game/TableTimers.h"
#include "rules/Cards.h"
#include "rules/ZelkTableModel.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Skips empty slots wherever they stand and keeps the order of the rest. Expectations therefore
// name ranks, not copies of a card, but they do depend on the order a finder writes its cards in:
// {8, 8, 8, 4, 10} is not equal to {4, 8, 8, 8, 10}.
std::vector<int> Values(const CardId* list)
{
    std::vector<int> values;
    for (int i = 0; i < HAND_SLOTS; ++i) {
        if (list[i] != NO_CARD) values.push_back(GetCardSortValue(list[i]));
    }
    return values;
}

class CardHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.ResetHandLayout();
        area.ResetPlayedLayout();
        // The clock values in the tests count down from this 20, so a clock of 16 is four ticks
        // into the turn.
        host.state.GetRecord().TurnSeconds = 20;
        // Automatic play needs the throwing bit as well as the playing bit; a later test drops it
        // and expects no throw.
        host.state.GetRecord().Status = TS_PLAYING | TS_THROWING;
        for (int c = 0; c < 3; ++c) host.state.GetRecord().Chairs[c].Side = c == 0 ? 0 : 1;
    }
    void Hand(std::initializer_list<int> values)
    {
        CardId list[HAND_SLOTS];
        MakeCards(values, list);
        // The size comes from the filled list, so it agrees with the cards really placed in the
        // slots.
        area.SetHandCentered(SEAT_OWN, CountCardsInList(list, HAND_SLOTS), list);
    }
    // The table play of another chair: its cards are ids the own hand does not hold.
    void Table(std::initializer_list<int> values, uint32_t type, int chair = 1)
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        int seen[BIG_JOKER_VALUE + 1] = {};
        int n = 0;
        // Copies are handed out downward from 7 for each value, so {5, 5} becomes copies 7 and 6
        // of value 5. The value is also the index into seen and must not exceed BIG_JOKER_VALUE.
        for (const int value : values) list[n++] = CardOfValue(value, 7 - seen[value]++);
        area.SetTablePlay(list, type, chair);
        // A play on the table means the own seat has to follow. Tests about leading set the flag
        // to true and must not call this afterwards.
        host.newRound = false;
    }
    std::vector<int> Selected() const
    {
        CardId list[HAND_SLOTS];
        area.GetSelected(SEAT_OWN, list);
        return Values(list);
    }
    // An empty result stands for "nothing found"; the slot array is not read in that case. Finding
    // also changes the selection, which is why tests look at Selected() after this.
    std::vector<int> Beating()
    {
        CardId out[HAND_SLOTS];
        if (!area.FindBeatingLastPlay(out)) return {};
        return Values(out);
    }

    // Member order matters: the app and the host are built before the card area, which receives
    // the host's address, and are destroyed after it.
    CTestZelkApp app{1};  // chair 1; the banker is chair 0 (left seat), chair 2 my partner
    CTestCardHost host;
    CCardArea area{&host};
};

}  // namespace

TEST_F(CardHintTest, SelectionMustClassifyAndBeatTheTable)
{
    // Each row is asked twice, as an answer to the pair of 5s and as a lead. The 4s rank below the
    // 5s and may only lead, the lone 9 is the wrong kind for an answer, and a 4 with a 7 is no
    // play at all.
    Hand({4, 4, 7, 7, 9, 6, 6, 6});
    Table({5, 5}, CT_PAIR);
    CardId list[HAND_SLOTS];
    struct Case {
        std::initializer_list<int> selected;
        bool following, leading;
    } cases[] = {
        {{7, 7}, true, true}, {{4, 4}, false, true}, {{9}, false, true}, {{4, 7}, false, false},
        {{6, 6, 6}, false, false},  // a triple is no play unless it is the whole hand
    };
    for (const Case& c : cases) {
        MakeCards(c.selected, list);
        area.SelectCards(SEAT_OWN, list);
        EXPECT_EQ(area.CanPlaySelection(SEAT_OWN, false), c.following) << Selected().size();
        EXPECT_EQ(area.CanPlaySelection(SEAT_OWN, true), c.leading) << Selected().size();
        // The same raised cards must not make another seat's selection playable.
        EXPECT_FALSE(area.CanPlaySelection(SEAT_LEFT, true));
    }
    // With nothing raised even a lead is refused.
    area.ClearSelection(SEAT_OWN);
    EXPECT_FALSE(area.CanPlaySelection(SEAT_OWN, true));

    // The whole last hand may lead a triple or a triple with one, never jokers alone.
    Hand({6, 6, 6, 9});
    MakeCards({6, 6, 6, 9}, list);
    area.SelectCards(SEAT_OWN, list);
    EXPECT_TRUE(area.CanPlaySelection(SEAT_OWN, true));
    // The pair of 5s still lies on the table, since Hand does not touch it, so the cards that may
    // lead cannot follow.
    EXPECT_FALSE(area.CanPlaySelection(SEAT_OWN, false));
    Hand({15, 16, 15});
    MakeCards({15, 16, 15}, list);
    area.SelectCards(SEAT_OWN, list);
    EXPECT_FALSE(area.CanPlaySelection(SEAT_OWN, true));
}

// An empty found list means no play exists. In the first row a single must exceed 5: the four 7s
// stay together and a pair of 8s is broken before the triple of 9s, giving 8. In the run row 4 to
// 8 would need one of the four 7s, so 8 to 12 is offered. Five 3s beat four 6s because the size of
// a bomb counts before its value, while 5, 5, 5 and a joker are also four cards but lower.
TEST_F(CardHintTest, FindersOfferTheLowestPlayThatBeats)
{
    struct Case {
        const char* name;
        std::initializer_list<int> hand;
        std::initializer_list<int> table;
        uint32_t type;
        std::vector<int> found;
    } cases[] = {
        {"single skips groups of four", {5, 7, 7, 7, 7, 8, 8, 9, 9, 9, 15}, {5}, CT_SINGLE, {8}},
        {"single from a triple", {4, 9, 9, 9}, {5}, CT_SINGLE, {9}},
        {"pair from a triple", {7, 7, 7, 7, 9, 9, 9, 12}, {5, 5}, CT_PAIR, {9, 9}},
        {"pair with a joker", {7, 7, 7, 7, 12, 15}, {5, 5}, CT_PAIR, {12, 15}},
        {"pair never from four", {7, 7, 7, 7, 12}, {5, 5}, CT_PAIR, {7, 7, 7, 7}},
        {"three with two singles", {8, 8, 8, 4, 10, 11, 11}, {5, 5, 5, 3, 3}, CT_TRIPLE_WITH_PAIR, {8, 8, 8, 4, 10}},
        {"three with a pair", {8, 8, 8, 11, 11}, {5, 5, 5, 3, 3}, CT_TRIPLE_WITH_PAIR, {8, 8, 8, 11, 11}},
        {"five against a last triple", {8, 8, 8, 4, 10}, {5, 5, 5}, CT_TRIPLE, {8, 8, 8, 4, 10}},
        {"run past a group of four", {4, 5, 6, 7, 7, 7, 7, 8, 9, 10, 11, 12}, {3, 4, 5, 6, 7}, CT_STRAIGHT,
         {8, 9, 10, 11, 12}},
        {"pair run", {6, 6, 7, 7, 8, 8, 9, 9}, {3, 3, 4, 4, 5, 5}, CT_PAIR_RUN, {6, 6, 7, 7, 8, 8}},
        {"bigger bomb of lower value", {5, 5, 5, 5, 3, 3, 3, 3, 3}, {6, 6, 6, 6}, CT_BOMB, {3, 3, 3, 3, 3}},
        {"bomb with a joker", {8, 8, 8, 15, 4}, {6, 6, 6, 6}, CT_BOMB, {8, 8, 8, 15}},
        {"lower bomb with a joker does not beat", {5, 5, 5, 15}, {6, 6, 6, 6}, CT_BOMB, {}},
        {"nothing above the top single", {3, 4}, {13}, CT_SINGLE, {}},
        {"whole hand with jokers", {9, 9, 15, 16}, {5, 5, 5, 5}, CT_BOMB, {9, 9, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(c.hand);
        Table(c.table, c.type);
        EXPECT_EQ(Beating(), c.found);
        // The finder is expected to raise the very cards it returns. After a failed search the
        // selection is left unchecked.
        if (!c.found.empty()) {
            EXPECT_EQ(Selected(), c.found);
        }
    }
}

TEST_F(CardHintTest, JokersWithOneValueStopAutomaticPlayOnly)
{
    Hand({15, 4, 4});  // a joker and a pair: no play beats a pair of 9s but a bomb
    Table({9, 9}, CT_PAIR);
    EXPECT_TRUE(Beating().empty());
    // A joker and a pair of 12s do not beat as a whole, but the pair does.
    Hand({15, 12, 12});
    // Hand and table stay the same for both calls and just the automatic flag differs. With it on,
    // a joker beside a single value ends the search; with it off, the 12s are offered and the
    // joker is kept.
    area.SetAutoPlay(true);
    EXPECT_TRUE(Beating().empty());
    area.SetAutoPlay(false);
    EXPECT_EQ(Beating(), (std::vector<int>{12, 12}));
}

// A value held once goes before lower pairs, so {3, 3, 8, 9, 9, 9} leads the 8. A pair goes before
// a triple is broken, so {5, 5, 5, 7, 7} leads the 7s, and three 5s alone give up a single 5. Two
// jokers alone have no lead.
TEST_F(CardHintTest, LeadIsTheLowestLoneValueAndNeverATriple)
{
    struct Case {
        std::initializer_list<int> hand;
        std::vector<int> lead;
    } cases[] = {
        {{9, 9, 15, 16}, {9, 9, 15, 16}},
        {{5, 5, 5, 7, 7}, {7, 7}},
        {{5, 5, 5}, {5}},
        {{3, 3, 8, 9, 9, 9}, {8}},
        {{6, 6, 6, 6, 10, 10, 10, 10, 10}, {6, 6, 6, 6}},
        {{15, 16}, {}},
    };
    host.newRound = true;
    for (const Case& c : cases) {
        Hand(c.hand);
        CardId out[HAND_SLOTS];
        const bool found = area.FindLeadPlay(out);
        EXPECT_EQ(found, !c.lead.empty());
        // out starts uninitialised, so it is read only after the finder has reported success.
        if (found) {
            EXPECT_EQ(Values(out), c.lead);
            EXPECT_EQ(Selected(), c.lead);
        }
    }
}

TEST_F(CardHintTest, HintCycleClimbsThenWraps)
{
    Hand({6, 8, 10, 10, 13, 13, 13, 13});
    Table({5}, CT_SINGLE);
    // The caller keeps the position in the cycle between presses. Singles over 5 climb through 6,
    // 8 and 10; the 13s are held four times and therefore come as a bomb, not as a single. The
    // next press starts again at 6.
    int counter = 0;
    const std::vector<std::vector<int>> expected = {{6}, {8}, {10}, {13, 13, 13, 13}, {6}};
    for (const auto& hint : expected) {
        EXPECT_TRUE(area.HintCycle(counter));
        EXPECT_EQ(Selected(), hint);
    }
    // The wrapping press already shows the first hint again, so the counter ends at 1 and not at
    // 0.
    EXPECT_EQ(counter, 1);  // wrapped at the fifth press
    EXPECT_EQ(host.buttonUpdates, 5);

    // HasBeatingPlay leaves the selection as it was.
    CardId list[HAND_SLOTS];
    // A 10 with a 13 is no play, so no search would leave exactly this selection behind by itself.
    MakeCards({10, 13}, list);
    area.SelectCards(SEAT_OWN, list);
    EXPECT_TRUE(area.HasBeatingPlay(false));
    EXPECT_EQ(Selected(), (std::vector<int>{10, 13}));
    EXPECT_FALSE(area.HasBeatingPlay(true));
}

TEST_F(CardHintTest, AutomaticPlayWaitsFourTicksThenActs)
{
    // The 9 is the lowest single over 8. It must stay in the hand while the clock reads 20 to 17
    // and go out at 16.
    Hand({4, 9, 12});
    Table({8}, CT_SINGLE, 0);  // the banker's single
    for (const int clock : {20, 19, 18, 17}) {
        host.clock = clock;
        area.AutoPlayStep();
    }
    EXPECT_TRUE(host.throws.empty());
    host.clock = 16;
    area.AutoPlayStep();
    ASSERT_EQ(host.throws.size(), 1u);
    EXPECT_EQ(host.throws[0], CT_SINGLE);
    EXPECT_EQ(Selected(), (std::vector<int>{9}));

    host.clock = 0;  // at expiry as well, but only on my turn while cards are thrown
    // The two gates are tried one at a time: first another seat has the turn, then the turn is
    // mine but the throwing bit is gone. The count stays at the one throw made before.
    host.turnSeat = SEAT_RIGHT;
    area.AutoPlayStep();
    host.turnSeat = SEAT_OWN;
    host.state.GetRecord().Status = TS_PLAYING;
    area.AutoPlayStep();
    EXPECT_EQ(host.throws.size(), 1u);
}

TEST_F(CardHintTest, AutomaticPlayNeverBombsAPartner)
{
    // The clock is well past the four-tick wait, so a single step acts at once.
    host.clock = 10;
    struct Case {
        std::initializer_list<int> hand;
        int thrower;
        size_t throws;
        int passes;
    } cases[] = {
        {{5, 5, 5, 5, 3}, 2, 0, 1},  // the partner's single, only a bomb beats it: pass
        {{5, 5, 5, 5, 3}, 0, 1, 0},  // the banker's: bomb
        {{3, 4}, 2, 0, 1},           // nothing beats the partner: pass
        {{3, 4}, 0, 0, 0},           // nothing beats the banker: wait for the armed pass
        {{12, 4}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        // The host's records add up over calls; without clearing them a row would also count the
        // throws and passes of the rows before it.
        host.throws.clear();
        host.passes = 0;
        Hand(c.hand);
        Table({11}, CT_SINGLE, c.thrower);
        area.AutoPlayStep();
        EXPECT_EQ(host.throws.size(), c.throws) << c.thrower;
        EXPECT_EQ(host.passes, c.passes) << c.thrower;
    }
}

TEST_F(CardHintTest, AutomaticLeadThrowsOrArmsTheGiveUp)
{
    host.clock = 10;
    host.newRound = true;
    Hand({9, 9, 15, 16});
    area.AutoPlayStep();
    ASSERT_EQ(host.throws.size(), 1u);
    EXPECT_EQ(area.CountSelected(SEAT_OWN), 4);
    Hand({15, 16});
    area.AutoPlayStep();
    // Two jokers cannot lead, so the step arms the give-up timer instead and the count keeps just
    // the earlier throw.
    EXPECT_EQ(host.throws.size(), 1u);
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers[0].id, TIMER_GIVE_UP_JOKERS);
    EXPECT_EQ(host.timers[0].elapse, 3000u);
    EXPECT_EQ(area.GetGiveUpTimer(), TIMER_GIVE_UP_JOKERS);
    // Killing has to go through the host, whose stopped list must name the timer that was started.
    area.KillGiveUpTimer();
    EXPECT_EQ(host.stopped, (std::vector<UINT_PTR>{TIMER_GIVE_UP_JOKERS}));
}

TEST(CardHint, LookerOnPlaysNothing)
{
    // The fixture's app is a seated player, so this test builds its own objects, with the app made
    // as a looker-on.
    CTestZelkApp looker(1, 900, true);
    CTestCardHost host;
    CCardArea area(&host);
    area.ResetHandLayout();
    host.state.GetRecord().Status = TS_PLAYING | TS_THROWING;
    host.state.GetRecord().TurnSeconds = 20;
    host.newRound = true;
    CardId list[HAND_SLOTS];
    MakeCards({9, 9, 15, 16}, list);
    area.SetHandCentered(SEAT_OWN, 4, list);
    area.AutoPlayStep();
    EXPECT_TRUE(host.throws.empty());
}

// The joker rows need a search that lets it stand for a missing card: as the 7 in 4 to 8, as the
// third 9 over the 6s, or as the second 7 in a run of pairs from 6 to 8. No timer may be armed
// where such a play exists.
TEST_F(CardHintTest, AutomaticPassOnlyWhenNothingBeats)
{
    struct Case {
        const char* name;
        std::initializer_list<int> hand;
        std::initializer_list<int> table;
        uint32_t type;
        bool armed;
    } cases[] = {
        {"nothing", {3, 4, 6}, {9, 9}, CT_PAIR, true},
        {"a pair", {3, 10, 10}, {9, 9}, CT_PAIR, false},
        {"a straight with a joker", {4, 5, 6, 8, 15}, {3, 4, 5, 6, 7}, CT_STRAIGHT, false},
        {"three with two with a joker", {9, 9, 5, 5, 15}, {6, 6, 6, 3, 3}, CT_TRIPLE_WITH_PAIR, false},
        {"a pair run with a joker", {6, 6, 7, 8, 8, 15}, {3, 3, 4, 4, 5, 5}, CT_PAIR_RUN, false},
        {"a bomb beats a run", {6, 6, 6, 6, 7, 8}, {3, 3, 4, 4, 5, 5}, CT_PAIR_RUN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.timers.clear();
        Hand(c.hand);
        Table(c.table, c.type, 0);
        CardId list[HAND_SLOTS];
        // One card is raised beforehand so that the check has a selection to disturb; it must be
        // the same afterwards.
        const int first = *c.hand.begin();
        MakeCards({first}, list);
        area.SelectCards(SEAT_OWN, list);
        area.CheckAutoPass();
        EXPECT_EQ(host.timers.size(), c.armed ? 1u : 0u);
        if (c.armed) {
            EXPECT_EQ(host.timers[0].id, TIMER_AUTO_PASS);
        }
        EXPECT_EQ(Selected(), (std::vector<int>{first}));
    }
    // Under automatic play the client passes what its own search cannot play.
    host.timers.clear();
    area.SetAutoPlay(true);
    // This is the joker straight from the rows above, which armed nothing while automatic play was
    // off.
    Hand({4, 5, 6, 8, 15});
    Table({3, 4, 5, 6, 7}, CT_STRAIGHT, 0);
    area.CheckAutoPass();
    EXPECT_EQ(host.timers.size(), 1u);
}

// The automatic pass against the rules engine itself: for dealt hands and table plays of every
// kind, the check says a play exists exactly when some subset of the hand beats the table.
TEST_F(CardHintTest, BeatCheckAgreesWithEveryCardSubset)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // The fixed seed repeats the same deals on each run with one standard library; std::shuffle
    // may deal differently with another.
    std::mt19937 random(20261219);
    const std::vector<std::vector<int>> shapes = {
        {7}, {11, 11}, {4, 5, 6, 7, 8}, {6, 7, 8, 9, 10, 11}, {3, 3, 4, 4, 5, 5}, {8, 8, 9, 9, 10, 10, 11, 11},
        {9, 9, 9, 4, 4}, {5, 5, 5, 12, 13}, {10, 10, 10, 10}, {6, 6, 6, 6, 6}, {4, 4, 4}, {8, 8, 8, 3},
        {9, 15}, {5, 6, 15, 8, 9}, {12, 12, 15, 16},
    };
    int beaten = 0, cases = 0;
    for (int round = 0; round < 30; ++round) {
        for (const auto& shape : shapes) {
            std::vector<CardId> deck(DECK_CARDS);
            for (int i = 0; i < DECK_CARDS; ++i) deck[i] = i;
            // The table takes the last copies of its values; the hand is drawn from the rest.
            CardId table[HAND_SLOTS];
            ClearCardList(table, HAND_SLOTS);
            int seen[BIG_JOKER_VALUE + 1] = {};
            for (size_t i = 0; i < shape.size(); ++i) {
                const int copies = shape[i] >= SMALL_JOKER_VALUE ? 1 : 7;
                table[i] = CardOfValue(shape[i], copies - seen[shape[i]]++);
                // Taking the card out of the deck keeps it from being dealt to the hand. The table
                // cards are distinct ids, so the search always finds one and erase never receives
                // end().
                deck.erase(std::find(deck.begin(), deck.end(), table[i]));
            }
            PlayDesc desc{};
            // The last argument is true for shapes of up to four cards, because a triple or a
            // triple with one is a play only as a whole last hand.
            uint32_t type = engine.Classify(HAND_SLOTS, table, desc, shape.size() <= 4);
            ASSERT_NE(type, 0u) << shape.size();
            // This keeps the lowest set bit. For binary 0110, subtracting one gives 0101, its
            // complement keeps 1010, and the result is 0010.
            type &= ~(type - 1);  // the table keeps one reading
            std::shuffle(deck.begin(), deck.end(), random);
            // Hands of 9 to 11 cards keep the search small: at most 2047 subsets for each case.
            const int size = 9 + round % 3;
            CardId hand[HAND_SLOTS];
            ClearCardList(hand, HAND_SLOTS);
            std::copy(deck.begin(), deck.begin() + size, hand);
            area.SetHandCentered(SEAT_OWN, size, hand);
            area.SetTablePlay(table, type, 0);

            bool any = false;
            // Each bit of mask picks one hand card, so mask 5 takes cards 0 and 2. Starting at 1
            // leaves out the empty subset, and the search ends at the first subset that beats the
            // table.
            for (int mask = 1; mask < (1 << size) && !any; ++mask) {
                CardId subset[HAND_SLOTS];
                ClearCardList(subset, HAND_SLOTS);
                for (int i = 0, n = 0; i < size; ++i) {
                    if (mask & (1 << i)) subset[n++] = hand[i];
                }
                PlayDesc mine{}, prev{};
                prev.Type = type;
                // The comparison runs only for a subset that classifies as a play, since mine
                // describes nothing otherwise.
                any = engine.Classify(HAND_SLOTS, subset, mine, false) &&
                      engine.ComparePlays(HAND_SLOTS, subset, mine, table, prev) > 0;
            }
            ASSERT_EQ(area.CanBeatTable(), any) << "round " << round << " table of " << shape.size();
            beaten += any;
            ++cases;
        }
    }
    // The corpus holds both answers in numbers.
    EXPECT_GT(beaten, cases / 5);
    // Thirty rounds of 15 shapes make 450 cases, so between 91 and 359 of them must be beatable. A
    // corpus with nearly one answer throughout would hardly tell a working check from a constant
    // one.
    EXPECT_LT(beaten, cases - cases / 5);
}
