// The table view under a user's mouse: button and move messages posted at the pixels where my
// dealt hand is drawn, and what they select, play or clear.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "tests/game/TableViewFixture.h"
#include "tests/support/Mouse.h"
#include "tests/support/Pump.h"

using namespace table_test;

namespace {

// Thirteen single values: any one card leads; they lie in slots 11 to 23.
constexpr int kFirstSlot = 11, kLastSlot = 23;
// A card shows a 15-pixel strip of its face under the next one; it is 96 high and lies 14 pixels
// lower than a raised card.
constexpr int kStep = 15, kCardH = 96, kRaise = 14;

class TableMouseTest : public TableViewTest {
protected:
    void SetUp() override
    {
        TableViewTest::SetUp();
        ParkCursorOff(view.GetSafeHwnd());
        Deal({13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, SEAT_OWN, true);
    }
    // A point relative to my hand area, in the view.
    POINT InHand(int x, int y)
    {
        const RECT hand = view.GetCardArea().GetSeatHandRect(SEAT_OWN);
        return POINT{hand.left + x, hand.top + y};
    }
    // The middle of the strip that the slot's card shows, where it lies unraised.
    POINT OnCard(int slot, int dx = kStep / 2) { return InHand(kStep * slot + dx, kRaise + kCardH / 2); }
    void Post(UINT message, POINT at)
    {
        PostMouse(view.GetSafeHwnd(), message, at);
        PumpPending();
    }
    void Click(POINT at)
    {
        PostClick(view.GetSafeHwnd(), at);
        PumpPending();
    }
    std::set<int> Selected()
    {
        std::set<int> slots;
        for (int slot = 0; slot < HAND_SLOTS; ++slot) {
            if (view.GetCardArea().IsSlotSelected(SEAT_OWN, slot)) slots.insert(slot);
        }
        return slots;
    }
    std::set<int> Marked()
    {
        std::set<int> slots;
        for (int slot = 0; slot < HAND_SLOTS; ++slot) {
            if (view.GetCardArea().GetSlotMark(SEAT_OWN, slot)) slots.insert(slot);
        }
        return slots;
    }
    bool PlayEnabled() const { return view.GetDlgItem(IDC_TABLE_PLAY)->IsWindowEnabled() != FALSE; }
};

}  // namespace

// A click toggles the card drawn on top at the point, at its raised or unraised place.
TEST_F(TableMouseTest, ClickTogglesTheCardDrawnOnTopAtThePoint)
{
    struct Row {
        const char* name;
        std::set<int> before;
        int x, y;  // relative to my hand area
        int toggled;
    };
    const int raisedLeft = kStep * 15;
    const Row rows[] = {
        {"overlap of two cards: the upper one", {}, kStep * 14 + 20, 60, 15},
        {"a card's own strip", {}, kStep * 14 + 7, 60, 14},
        {"the last card's whole face", {}, kStep * kLastSlot + 60, 60, kLastSlot},
        {"the strip freed below a raised card: the card behind", {15}, raisedLeft + 5, kCardH + 5, 14},
        {"a raised card above the others", {15}, raisedLeft + 5, 5, 15},
        {"my hand area left of the cards", {}, kStep * kFirstSlot - 5, 60, -1},
        {"my hand area above unraised cards", {}, kStep * 14 + 7, kRaise - 5, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.GetCardArea().ClearSelection(SEAT_OWN);
        for (int slot : row.before) view.GetCardArea().SetSlotState(SEAT_OWN, slot, true);
        app.sounds.clear();
        Click(InHand(row.x, row.y));
        std::set<int> expected = row.before;
        if (row.toggled >= 0 && !expected.erase(row.toggled)) expected.insert(row.toggled);
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(app.Played(SND_CLICK), row.toggled >= 0 ? 1 : 0);
    }
}

// Dragging from the fifth card to the second marks cards 2 to 5 on the way and toggles them at
// the release: a selected one among them goes down.
TEST_F(TableMouseTest, DragFromTheFifthToTheSecondCardTogglesCardsTwoToFive)
{
    const int second = kFirstSlot + 1, third = kFirstSlot + 2, fifth = kFirstSlot + 4;
    view.GetCardArea().SetSlotState(SEAT_OWN, third, true);
    Post(WM_LBUTTONDOWN, OnCard(fifth));
    Post(WM_MOUSEMOVE, OnCard(second));
    EXPECT_EQ(Marked(), (std::set<int>{second, third, third + 1, fifth})) << "the run is not marked while dragged";
    EXPECT_EQ(Selected(), std::set<int>{third}) << "nothing toggles before the release";
    Post(WM_LBUTTONUP, OnCard(second));
    EXPECT_EQ(Selected(), (std::set<int>{second, third + 1, fifth}));
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(app.Played(SND_CLICK), 1);
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse stays captured";
}

// A press and a release on one card with a small movement between is a drag of that card: it
// toggles as a click does, and the play button follows the selection.
TEST_F(TableMouseTest, PressAndReleaseOnOneCardAfterASmallMovementTogglesIt)
{
    const POINT press = OnCard(16);
    const POINT moved = {press.x + 1, press.y + 1};
    ASSERT_FALSE(PlayEnabled());
    for (bool selected : {true, false}) {
        Post(WM_LBUTTONDOWN, press);
        Post(WM_MOUSEMOVE, moved);
        Post(WM_LBUTTONUP, moved);
        EXPECT_EQ(view.GetCardArea().IsSlotSelected(SEAT_OWN, 16), selected);
        EXPECT_EQ(view.GetCardArea().CountSelected(SEAT_OWN), selected ? 1 : 0);
        EXPECT_EQ(PlayEnabled(), selected) << "one card leads";
    }
}

// A right click on a card plays the selection while the play button is on; outside my cards it
// clears the selection, with the click sound only when something was selected.
TEST_F(TableMouseTest, RightClickPlaysOnACardAndClearsElsewhere)
{
    Click(OnCard(kLastSlot, 30));
    ASSERT_TRUE(PlayEnabled());
    AnswerThrow(ThrowReply{2, 0, 0, {}});
    Post(WM_RBUTTONDOWN, OnCard(14));
    ASSERT_EQ(Throws().size(), 1u) << "the right click on a card did not play";
    EXPECT_EQ(Throws()[0].CardCount, 1u);
    EXPECT_EQ(view.GetCardArea().CountHand(SEAT_OWN), 12);

    // The turn went on: a right click on a card plays nothing now and keeps the selection.
    Click(OnCard(14));
    ASSERT_EQ(view.GetCardArea().CountSelected(SEAT_OWN), 1);
    Post(WM_RBUTTONDOWN, OnCard(14));
    EXPECT_EQ(Throws().size(), 1u);
    EXPECT_EQ(view.GetCardArea().CountSelected(SEAT_OWN), 1);

    app.sounds.clear();
    Post(WM_RBUTTONDOWN, POINT{kWidth / 2, kHeight / 3});
    EXPECT_EQ(view.GetCardArea().CountSelected(SEAT_OWN), 0);
    EXPECT_EQ(app.Played(SND_CLICK), 1);
    Post(WM_RBUTTONDOWN, InHand(5, 60));  // my hand area, but no card
    EXPECT_EQ(app.Played(SND_CLICK), 1) << "clearing nothing made a sound";
}

// A click in my hand area beside the cards leaves no press behind: moving the mouse over the
// cards afterwards, without a button, marks nothing and does not hold the mouse.
TEST_F(TableMouseTest, ClickBesideTheCardsLeavesNoDragBehind)
{
    Click(InHand(kStep * 14 + 7, kRaise - 5));
    PostMessageA(view.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(OnCard(16).x, OnCard(16).y));
    PumpPending();
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    Click(OnCard(18));
    EXPECT_EQ(Selected(), std::set<int>{18});
}

// A looker-on's clicks and drags on the watched hand select nothing.
TEST_F(TableMouseTest, LookerOnSelectsNothing)
{
    app.Relaunch(true);
    Click(OnCard(14));
    PostDrag(view.GetSafeHwnd(), OnCard(20), OnCard(15));
    PumpPending();
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(app.Played(SND_CLICK), 0);
}
