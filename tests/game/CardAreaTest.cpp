/*
 * Checks where the card area puts cards and which ones it holds, by reading slot state back
 * instead of looking at pixels. Hands go in through the centring call, throws through the
 * played-card calls, and whole games through the host's record, which loading, restoring and
 * dealing read. Most expected slot numbers follow from one rule: n cards in 36 slots start at slot
 * (36 - n) / 2, rounded down. Seats are fixed places on the screen while the record is indexed by
 * chair, so the player's own chair decides which chair's data reaches which seat.
 */
#include "game/CardArea.h"
#include "game/GameSounds.h"
#include "game/TableTimers.h"
#include "rules/Cards.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Expected rectangles are written in terms of the view's size, which shows the edge or centre line
// each area hangs on.
constexpr int W = CTestCardHost::kWidth, H = CTestCardHost::kHeight;

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// Both layouts are reset before each test, so slot coordinates are set before any card is placed.
// The app object sits on chair 0, which makes chair 1 the left seat and chair 2 the right one.
class CardAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.ResetHandLayout();
        area.ResetPlayedLayout();
    }
    // The count comes from the list itself: entries past the given values are no cards, so an
    // empty list gives a hand of none.
    void Hand(int seat, std::initializer_list<int> values)
    {
        CardId list[HAND_SLOTS];
        MakeCards(values, list);
        area.SetHandCentered(seat, CountCardsInList(list, HAND_SLOTS), list);
    }
    // Reads the used slots in slot order, so the result also shows the arrangement. A used slot
    // without a card comes out as value 0.
    std::vector<int> HandValues(int seat) const
    {
        CardId list[HAND_SLOTS];
        const int n = area.GetHandList(seat, list);
        std::vector<int> values;
        for (int i = 0; i < n; ++i) values.push_back(GetCardSortValue(list[i]));
        return values;
    }
    std::vector<int> UsedSlots(int seat) const
    {
        std::vector<int> used;
        for (int i = 0; i < HAND_SLOTS; ++i) {
            if (area.GetHandSlot(seat, i).Used) used.push_back(i);
        }
        return used;
    }

    // Members are built in this order and destroyed in reverse: the area keeps working with the
    // host it was given, so the host must be there first and go last.
    CTestZelkApp app{0};
    CTestCardHost host;
    CCardArea area{&host};
};

}  // namespace

TEST_F(CardAreaTest, SeatAreasFollowTheViewSize)
{
    // Hand sizes come from 36 slots: a side hand is 35 steps of 12 plus a 50-pixel card, 470 high,
    // and the own hand 35 steps of 15 plus a 71-pixel card, 596 wide. The own area is 110 high, 96
    // for the card and 14 for raising it. Played cards step by 14: 35 * 14 + 71 = 561.
    struct Case {
        int seat;
        RECT hand, played;
    } cases[] = {
        {SEAT_LEFT, {58, H / 2 - 285, 126, H / 2 + 185}, {136, H / 2 - 98, 697, H / 2 - 2}},
        {SEAT_TOP, {W / 2 - 235, 58, W / 2 + 235, 126}, {W / 2 - 280, 136, W / 2 + 281, 232}},
        {SEAT_RIGHT, {W - 126, H / 2 - 285, W - 58, H / 2 + 185}, {W - 697, H / 2 - 98, W - 136, H / 2 - 2}},
        {SEAT_OWN, {W / 2 - 298, H - 168, W / 2 + 298, H - 58}, {W / 2 - 280, H - 276, W / 2 + 281, H - 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        EXPECT_TRUE(SameRect(c.hand, area.GetSeatHandRect(c.seat)));
        EXPECT_TRUE(SameRect(c.played, area.GetPlayedOrigin(c.seat)));
    }
    // Three cards of 71 pixels with two gaps of 20 make the bottom cards' width of 253.
    const RECT bottom = {W / 2 - 126, 10, W / 2 + 127, 106}, deal = {W / 2 - 54, H / 2 - 228, W / 2 + 54, H / 2 - 107};
    EXPECT_TRUE(SameRect(bottom, area.GetBottomCardsRect()));
    EXPECT_TRUE(SameRect(deal, area.GetDealRect()));
}

TEST_F(CardAreaTest, HandsStayCentredInTheirSlots)
{
    // (36 - 13) / 2 rounds down to 11, so the cards fill slots 11 to 23, and the first starts 11 *
    // 15 = 165 pixels into the area.
    Hand(SEAT_OWN, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    const std::vector<int> used = UsedSlots(SEAT_OWN);
    ASSERT_EQ(used.size(), 13u);
    EXPECT_EQ(used.front(), 11);
    EXPECT_EQ(used.back(), 23);
    EXPECT_EQ(area.GetHandRect(SEAT_OWN).left, W / 2 - 298 + 165);
    EXPECT_EQ(area.GetHandRect(SEAT_OWN).top, H - 168 + 14);
    // Side and top hands run the other way, so slot 35 is nearest the start of the area.
    EXPECT_EQ(area.GetHandSlot(SEAT_LEFT, 1).Y, 12);
    // The right seat counts upwards from the bottom: slot i lies at 12 * (35 - i), while the left
    // seat's slot 1 is at plain 12.
    EXPECT_EQ(area.GetHandSlot(SEAT_RIGHT, 1).Y, 12 * 34);
    EXPECT_EQ(area.GetHandSlot(SEAT_TOP, 35).X, 0);
    EXPECT_TRUE(area.GetHandSlot(SEAT_OWN, 0).Clickable);
    EXPECT_FALSE(area.GetHandSlot(SEAT_LEFT, 0).Clickable);
    EXPECT_TRUE(area.IsHandFaceUp(SEAT_OWN));

    // Another player's throw shrinks the backs and keeps them centred.
    CardId backs[HAND_SLOTS];
    // Card 0 is a real card that hidden hands use as a back, so the list is first cleared to no
    // cards and then only 17 entries are set to 0.
    ClearCardList(backs, HAND_SLOTS);
    std::fill(backs, backs + 17, 0);
    area.SetHandCentered(SEAT_LEFT, 17, backs);
    CardId thrown[HAND_SLOTS];
    MakeCards({4, 4, 4, 9, 9}, thrown);
    CardId left[HAND_SLOTS];
    // Backs can't be matched against the thrown cards, so only the number matters: 17 - 5 = 12,
    // which moves the first used slot from 9 to 12.
    const int n = area.MakeBackHand(SEAT_LEFT, left, thrown);
    EXPECT_EQ(n, 12);
    area.SetHandCentered(SEAT_LEFT, n, left);
    EXPECT_EQ(UsedSlots(SEAT_LEFT).front(), 12);
    EXPECT_EQ(UsedSlots(SEAT_LEFT).back(), 23);

    // My throw takes its cards out.
    MakeCards({1, 13}, thrown);
    CardId mine[HAND_SLOTS];
    // Here the cards are known, so exactly the 1 and the 13 go and the rest keep their order.
    EXPECT_EQ(area.RemoveFromHand(SEAT_OWN, mine, thrown), 11);
    area.SetHandCentered(SEAT_OWN, 11, mine);
    EXPECT_EQ(HandValues(SEAT_OWN), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(CardAreaTest, CountsBeyondTheSlotsAreClamped)
{
    CardId many[HAND_SLOTS];
    for (int i = 0; i < HAND_SLOTS; ++i) many[i] = i;
    // A count above 36 would start before the seat's first slot, in the seat before it.
    area.SetHandCentered(SEAT_RIGHT, 50, many);
    area.SetPlayed(SEAT_OWN, 99, many);
    EXPECT_EQ(area.CountPlayed(SEAT_OWN), 36);
    EXPECT_EQ(area.CountPlayed(SEAT_RIGHT), 0);
    // A negative count is taken as 0, and the 36 cards played just before are gone.
    area.SetPlayedOrdered(SEAT_OWN, -4, many);
    // The top seat's slots come directly before the right seat's. Unclamped, 50 cards would start
    // at (36 - 50) / 2 = -7, seven slots inside the top seat.
    for (int i = 0; i < HAND_SLOTS; ++i) EXPECT_FALSE(area.GetHandSlot(SEAT_TOP, i).Used) << i;
    EXPECT_EQ(area.CountHand(SEAT_RIGHT), 36);
    EXPECT_EQ(area.CountPlayed(SEAT_OWN), 0);

    // Counts and chairs from the server's record.
    GameInfoRecord& record = host.state.GetRecord();
    record.HandCounts[1] = 1000;
    record.HandCounts[2] = -7;
    // Thirty valid cards followed by entries that are no card: the own count is taken from the
    // cards in the record.
    for (int i = 0; i < HAND_SLOTS; ++i) record.OwnHand[i] = i < 30 ? i : 500;
    area.LoadHands();
    EXPECT_EQ(area.CountHand(SEAT_LEFT), 36);
    EXPECT_EQ(area.CountHand(SEAT_RIGHT), 0);
    EXPECT_EQ(area.CountHand(SEAT_OWN), 30);
    EXPECT_EQ(area.CountHand(SEAT_TOP), 0);

    // The status alone asks for a throw to be restored, but neither chair number exists. Nothing
    // may be laid down and no turn resumed.
    record.Status = TS_PLAYING | TS_THROWING | TS_MUST_BEAT;
    record.TableChair = 9;
    record.CurrentChair = -3;
    MakeCards({5}, record.TableCards);
    area.RestoreTable();
    for (int seat = 0; seat < CARD_AREA_SEATS; ++seat) EXPECT_EQ(area.CountPlayed(seat), 0) << seat;
    EXPECT_TRUE(host.resumed.empty());
}

TEST_F(CardAreaTest, SelectionRaisesOwnCardsOnly)
{
    // Five cards start at slot 15, so the 4 is in slot 16 and the 6 in slot 18.
    Hand(SEAT_OWN, {3, 4, 5, 6, 7});
    Hand(SEAT_LEFT, {3, 4});
    CardId list[HAND_SLOTS];
    MakeCards({4, 6}, list);
    area.SelectCards(SEAT_OWN, list);
    EXPECT_EQ(area.CountSelected(SEAT_OWN), 2);
    EXPECT_EQ(area.GetHandSlot(SEAT_OWN, 16).Y, 0);   // the 4, raised
    EXPECT_EQ(area.GetHandSlot(SEAT_OWN, 15).Y, 14);
    CardId out[HAND_SLOTS];
    EXPECT_EQ(area.GetUnselected(SEAT_OWN, out), 3);
    EXPECT_EQ(GetCardSortValue(out[0]), 3);
    // Replaces the earlier selection: the 6 raised above drops back, and only the first listed
    // card stays up.
    area.SelectFirstOf(SEAT_OWN, list);
    EXPECT_EQ(area.GetSelected(SEAT_OWN, out), 1);
    EXPECT_EQ(out[0], list[0]);
    // The slot takes the state, but a seat other than the player's own does not move its card.
    area.SetSlotState(SEAT_LEFT, 17, true);
    EXPECT_EQ(area.GetHandSlot(SEAT_LEFT, 17).X, 0);
    EXPECT_EQ(area.GetHandSlot(SEAT_LEFT, 17).Y, 17 * 12);
}

TEST_F(CardAreaTest, HitTestFindsTheCardOnTop)
{
    // Points are relative to the hand area. A lowered card covers rows 14 to 109 and is 71 wide,
    // so the last card, starting at 300, ends at 370.
    Hand(SEAT_OWN, {3, 4, 5, 6, 7, 8});  // slots 15..20 at x 225 .. 300
    struct Case {
        int x, y, slot;
    } cases[] = {
        {226, 50, 15}, {241, 50, 16},  // overlap: the higher slot
        {300 + 70, 109, 20}, {300 + 71, 50, -1}, {224, 50, -1}, {250, 13, -1}, {250, 110, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(area.HitTestHand(c.x, c.y), c.slot) << c.x << "," << c.y;
    // A raised card leaves a 14-pixel strip below it to the card behind.
    area.SetSlotState(SEAT_OWN, 16, true);
    // Raised, slot 16 covers rows 0 to 95. Row 100 therefore falls through to slot 15, which spans
    // 225 to 295.
    EXPECT_EQ(area.HitTestHand(245, 100), 15);
    EXPECT_EQ(area.HitTestHand(245, 5), 16);

    int low = 0, high = 0;
    // Dragging from right to left still gives the lower slot first: x 287 is in slot 19 and x 242
    // in slot 16.
    EXPECT_TRUE(area.StartDrag(POINT{15 * 19 + 2, 50}, POINT{15 * 16 + 2, 50}, low, high));
    EXPECT_EQ(low, 16);
    EXPECT_EQ(high, 19);
    // The drag begins on empty space, so it is refused even though it ends on a card.
    EXPECT_FALSE(area.StartDrag(POINT{10, 50}, POINT{250, 50}, low, high));
}

TEST_F(CardAreaTest, SortOrders)
{
    // Ten cards fill slots 13 to 22. Sorting by groups puts the jokers 16 and 15 first, then
    // larger groups before smaller ones, and higher values first among equal sizes.
    Hand(SEAT_OWN, {13, 5, 12, 15, 5, 9, 5, 12, 16, 5});
    area.SortByGroups(SEAT_OWN);
    EXPECT_EQ(HandValues(SEAT_OWN), (std::vector<int>{16, 15, 5, 5, 5, 5, 12, 12, 13, 9}));
    area.SortByValue(SEAT_OWN);
    EXPECT_EQ(HandValues(SEAT_OWN), (std::vector<int>{16, 15, 13, 12, 12, 9, 5, 5, 5, 5}));
    // A raised slot stays raised with whatever card comes into it.
    area.SetSlotState(SEAT_OWN, 13, true);
    area.ToggleSortMode();
    EXPECT_EQ(area.GetSortMode(), 1);
    EXPECT_TRUE(area.IsSlotSelected(SEAT_OWN, 13));
    EXPECT_EQ(GetCardSortValue(area.GetHandSlot(SEAT_OWN, 13).Card), 16);

    // The first slot of each group carries its size and the others 0. The 4 coming before the 2
    // also shows that mode 1 is the group order.
    area.MarkGroupCounts(SEAT_OWN);
    std::vector<int> counts;
    for (int i = 13; i < 23; ++i) counts.push_back(area.GetHandSlot(SEAT_OWN, i).GroupCount);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 4, 0, 0, 0, 2, 0, 1, 1}));
}

TEST_F(CardAreaTest, PlayedCardsReadFromTheSeatsEdge)
{
    CardId list[HAND_SLOTS];
    MakeCards({3, 4, 5}, list);
    // The right seat lays cards out from its right edge: slot i is at 14 * (35 - i), so slot 0 is
    // at 490 and a higher slot lies further left.
    area.SetPlayed(SEAT_RIGHT, 3, list);
    EXPECT_EQ(area.GetPlayedSlot(SEAT_RIGHT, 0).X, 490);
    EXPECT_EQ(area.GetPlayedSlot(SEAT_RIGHT, 1).X, 476);
    EXPECT_EQ(area.GetPlayedSlot(SEAT_RIGHT, 2).Card, list[2]);  // leftmost
    area.SetPlayed(SEAT_LEFT, 1, list);
    EXPECT_EQ(area.GetPlayedSlot(SEAT_LEFT, 0).X, 0);
    // The own seat centres its throw like a hand: three cards start at slot 16.
    area.SetPlayed(SEAT_OWN, 3, list);
    EXPECT_TRUE(area.GetPlayedSlot(SEAT_OWN, 16).Used);
    EXPECT_FALSE(area.GetPlayedSlot(SEAT_OWN, 15).Used);

    // An ordered three-with-two reads in its arrangement from left to right on seat 2 as well.
    MakeCards({4, 7, 4, 7, 7}, list);
    area.SetPlayedOrdered(SEAT_RIGHT, 5, list);
    std::vector<int> shown;
    // Going from slot 4 down to 0 walks this seat's cards from left to right on the screen.
    for (int slot = 4; slot >= 0; --slot) shown.push_back(GetCardSortValue(area.GetPlayedSlot(SEAT_RIGHT, slot).Card));
    EXPECT_EQ(shown, (std::vector<int>{7, 7, 7, 4, 4}));
}

TEST(CardArea, OrderForDisplayArrangesThreeWithTwo)
{
    // One joker joins the highest pair to make three, so 9 5 15 5 9 becomes 15 9 9 5 5. With three
    // alike already there, it goes last beside the odd card, as in 5 5 5 9 16.
    struct Case {
        std::initializer_list<int> thrown;
        std::vector<int> shown;
    } cases[] = {
        {{4, 7, 4, 7, 7}, {7, 7, 7, 4, 4}},
        {{9, 5, 15, 5, 9}, {15, 9, 9, 5, 5}},
        {{5, 5, 16, 9, 5}, {5, 5, 5, 9, 16}},
        {{3, 15, 8, 8, 11}, {15, 8, 8, 3, 11}},
        {{16, 9, 15, 9, 9}, {16, 9, 15, 9, 9}},  // two jokers: as thrown
    };
    for (const Case& c : cases) {
        CardId list[HAND_SLOTS];
        MakeCards(c.thrown, list);
        CCardArea::OrderForDisplay(list, 5);
        std::vector<int> shown;
        for (int i = 0; i < 5; ++i) shown.push_back(GetCardSortValue(list[i]));
        EXPECT_EQ(shown, c.shown);
    }
}

// Play passes from left to own to right and back to left. Clearing begins at the seat after the
// first argument and stops before the second, so left to own clears nothing. A target that is
// never met ends the walk after three seats, the starting one being cleared last.
TEST_F(CardAreaTest, ClearPlayedUntilWalksOneRoundAtMost)
{
    struct Case {
        int from, to;
        std::vector<int> cleared;
    } cases[] = {
        {SEAT_LEFT, SEAT_RIGHT, {SEAT_OWN}},
        {SEAT_LEFT, SEAT_OWN, {}},
        {SEAT_OWN, SEAT_OWN, {SEAT_RIGHT, SEAT_LEFT}},
        {SEAT_LEFT, SEAT_TOP, {SEAT_OWN, SEAT_RIGHT, SEAT_LEFT}},  // never reached
        {SEAT_RIGHT, -1, {SEAT_LEFT, SEAT_OWN, SEAT_RIGHT}},
    };
    CardId list[HAND_SLOTS];
    MakeCards({6}, list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        // Each case starts with one card at every player's seat, as the case before may have
        // cleared some.
        for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) area.SetPlayed(seat, 1, list);
        area.ClearPlayedUntil(c.from, c.to);
        for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) {
            const bool cleared = std::count(c.cleared.begin(), c.cleared.end(), seat) != 0;
            EXPECT_EQ(area.CountPlayed(seat), cleared ? 0 : 1) << seat;
        }
    }
}

TEST_F(CardAreaTest, SetHandRefillsOnlyUsedSlots)
{
    CardId list[HAND_SLOTS];
    MakeCards({3, 4}, list);
    area.SetHand(SEAT_OWN, list);  // no cards: nothing
    EXPECT_EQ(area.CountHand(SEAT_OWN), 0);
    Hand(SEAT_OWN, {8, 9, 10});
    area.SetHand(SEAT_OWN, list);
    // Three slots were in use and stay in use, though the list has two cards.
    EXPECT_EQ(HandValues(SEAT_OWN), (std::vector<int>{3, 4, 0}));  // the third slot has no card left
}

TEST_F(CardAreaTest, HasOnlyJokersNeedsCards)
{
    EXPECT_FALSE(area.HasOnlyJokers(SEAT_OWN));  // an empty hand
    Hand(SEAT_OWN, {15, 16});
    EXPECT_TRUE(area.HasOnlyJokers(SEAT_OWN));
    Hand(SEAT_OWN, {15, 16, 3});
    EXPECT_FALSE(area.HasOnlyJokers(SEAT_OWN));
    // With a 3 among the jokers no timer may start, and the same must hold for the empty hand
    // below, where no card contradicts "only jokers".
    area.CheckOnlyJokers();
    EXPECT_TRUE(host.timers.empty());
    Hand(SEAT_OWN, {});
    area.CheckOnlyJokers();
    EXPECT_TRUE(host.timers.empty());
}

TEST(CardArea, LookerOnSeesOwnHandAsBacks)
{
    // The looker-on sits behind chair 1, so chair 1's 20 cards become the own hand and fill slots
    // 8 to 27 with backs.
    CTestZelkApp looker(1, 900, true);
    CTestCardHost host;
    CCardArea area(&host);
    area.ResetHandLayout();
    GameInfoRecord& record = host.state.GetRecord();
    record.HandCounts[1] = 20;
    record.HandCounts[2] = 18;
    record.HandCounts[0] = 17;
    area.LoadHands();
    EXPECT_EQ(area.CountHand(SEAT_OWN), 20);
    EXPECT_EQ(area.CountHand(SEAT_LEFT), 18);  // chair 2
    EXPECT_FALSE(area.IsHandFaceUp(SEAT_OWN));
    EXPECT_EQ(area.GetHandSlot(SEAT_OWN, 8).Card, 0);
}

TEST_F(CardAreaTest, DealFillsEveryPlayersSlotsWhateverTheDealer)
{
    GameInfoRecord& record = host.state.GetRecord();
    for (int i = 0; i < HAND_SLOTS; ++i) record.OwnHand[i] = 2 * i;
    MakeCards({15, 16, 15}, record.BottomCards);
    for (const int dealer : {0, 2, 7, -1}) {  // chairs from the server, the last two no chair
        SCOPED_TRACE(dealer);
        // The host gathers results across deals, so its counter and sounds are reset for each
        // dealer.
        host.playBegun = 0;
        host.sounds.clear();
        record.Dealer = dealer;
        area.StartDeal();
        EXPECT_EQ(area.CountHand(SEAT_LEFT), 36);
        EXPECT_EQ(area.CountHand(SEAT_RIGHT), 36);
        EXPECT_EQ(area.CountHand(SEAT_OWN), 36);
        EXPECT_EQ(area.CountHand(SEAT_TOP), 0);
        EXPECT_EQ(host.playBegun, 1);
        EXPECT_EQ(host.sounds.size(), 36u);  // a deal sound for each of my cards
        EXPECT_EQ(area.GetHandSlot(SEAT_LEFT, 5).Card, 0);
        // The deal has run to its end when StartDeal returns here: the pile is used up and the
        // bottom cards lie open.
        EXPECT_FALSE(area.GetDealSlot(0).Used);
        EXPECT_TRUE(area.GetBottomSlot(2).Used);
        EXPECT_TRUE(area.GetBottomSlot(2).FaceUp);
        EXPECT_EQ(HandValues(SEAT_OWN).front(), 13);  // sorted by value
    }
}

// My hand record may hold fewer than 36 cards: an entry that is no card deals no card, where a
// card 0 would have shown a card I do not hold.
TEST_F(CardAreaTest, DealGivesMeOnlyTheCardsOfMyRecord)
{
    GameInfoRecord& record = host.state.GetRecord();
    // Entries not set below must be cleared, because a plain 0 would count as a card.
    ClearCardList(record.OwnHand, HAND_SLOTS);
    MakeCards({9, 5, 13}, record.OwnHand);
    record.OwnHand[3] = 200;  // out of the deck
    // Entry 4 stays empty, so this card sits behind a gap and the deal must go on past it.
    // Together with the first three that makes 4 cards, the 200 being skipped.
    record.OwnHand[5] = 40;
    record.Dealer = 0;
    area.StartDeal();
    EXPECT_EQ(area.CountHand(SEAT_OWN), 4);
    CardId hand[HAND_SLOTS];
    ASSERT_EQ(area.GetHandList(SEAT_OWN, hand), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(hand[i], 0) << i;
    EXPECT_EQ(CountCardsInList(hand, HAND_SLOTS), 4);
    EXPECT_NE(std::find(hand, hand + 4, 40), hand + 4);
    EXPECT_EQ(area.CountHand(SEAT_LEFT), 36);  // the others' backs as before
    // Counted by id, so other sounds in the host's list do not matter. Each card dealt to me makes
    // one deal sound, and a skipped entry makes none.
    int deals = 0;
    for (const auto& sound : host.sounds) deals += sound.id == SND_DEAL;
    EXPECT_EQ(deals, 4);
}
