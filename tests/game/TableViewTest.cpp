// The table view as a real child of a main frame: its button layout, the type a throw is sent
// as, the throw and pass of my turn against a recording connection, and its timers as state
// machines whose firing the test decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "game/GameAppParts.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/TableTimers.h"
#include "game/TableView.h"
#include "game/ThrowTypes.h"
#include "rules/Cards.h"
#include "rules/PlayTypeNames.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/game/TableViewFixture.h"
#include "tests/support/Pump.h"
#include "tests/support/Surface.h"

using namespace table_test;

namespace {

void CALLBACK EndMenuLoop(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

}  // namespace

TEST(TableButtons, LayoutFollowsTheClientSizeAndTheScreen)
{
    struct Row {
        int id;
        bool small;
        RECT rect;
    };
    const Row rows[] = {
        {IDC_TABLE_START, false, {477, 554, 548, 590}},
        {IDC_TABLE_PASS, false, {396, 538, 458, 570}},
        {IDC_TABLE_PLAY, false, {487, 538, 549, 570}},
        {IDC_TABLE_HINT, false, {578, 538, 640, 570}},
        {IDC_TABLE_LOOK, true, {2, 733, 77, 765}},
        // The option buttons: a column at the right edge, or a row along the bottom.
        {IDC_TABLE_AUTO_ON, false, {927, 623, 994, 651}},
        {IDC_TABLE_AUTO_OFF, true, {819, 740, 886, 768}},
        {IDC_TABLE_SORT, false, {927, 661, 994, 689}},
        {IDC_TABLE_SORT, true, {888, 740, 955, 768}},
        {IDC_TABLE_SOUND_ON, false, {927, 699, 994, 727}},
        {IDC_TABLE_SOUND_OFF, true, {957, 740, 1024, 768}},
        {IDC_TABLE_QR_CLOSE, false, {245, 491, 264, 507}},
        {1047, false, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + (row.small ? " small" : ""));
        const RECT r = GetTableButtonRect(row.id, kWidth, kHeight, row.small);
        EXPECT_EQ(r.left, row.rect.left);
        EXPECT_EQ(r.top, row.rect.top);
        EXPECT_EQ(r.right, row.rect.right);
        EXPECT_EQ(r.bottom, row.rect.bottom);
    }
}

TEST(ThrowTypes, FollowingSendsTheTableTypeUnlessABomb)
{
    struct Row {
        uint32_t classified;
        bool newRound;
        uint32_t table;
        uint32_t sent;
    };
    const Row rows[] = {
        {CT_SINGLE, false, CT_SINGLE, CT_SINGLE},
        {CT_PAIR_RUN | CT_STRAIGHT, false, CT_STRAIGHT, CT_STRAIGHT},
        {CT_TRIPLE_WITH_PAIR, false, CT_TRIPLE, CT_TRIPLE_WITH_PAIR},
        {CT_TRIPLE_WITH_PAIR, false, CT_TRIPLE_WITH_ONE, CT_TRIPLE_WITH_PAIR},
        {CT_BOMB, false, CT_PAIR, CT_BOMB},
        {CT_JOKER_BOMB, false, CT_BOMB, CT_JOKER_BOMB},
        {CT_PAIR_RUN | CT_STRAIGHT, true, CT_SINGLE, CT_PAIR_RUN | CT_STRAIGHT},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetSentThrowType(row.classified, row.newRound, row.table), row.sent) << std::hex << row.classified;
    }
}

TEST_F(TableViewTest, ThrowMovesTheTurnShowsTheCardsAndBeepsTheRewards)
{
    Deal({3, 5, 5, 9}, SEAT_OWN, false);
    TablePlay({4, 4}, CT_PAIR, 1);
    Select({5, 5});
    AnswerThrow(ThrowReply{2, 0, 2, {}});
    ASSERT_TRUE(view.CanPlaySelection());
    timers.calls.clear();
    view.OnPlay();

    const auto throws = Throws();
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_EQ(throws[0].Type, CT_PAIR);
    EXPECT_EQ(throws[0].CardCount, 2u);
    EXPECT_EQ(throws[0].ChosenType, 0u);
    EXPECT_EQ(view.GetCardArea().CountHand(SEAT_OWN), 2);
    EXPECT_EQ(view.GetCardArea().CountPlayed(SEAT_OWN), 2);
    EXPECT_EQ(view.GetTurnSeat(), SEAT_RIGHT);  // chair 2 sits at my right
    EXPECT_EQ(view.GetClockSeconds(), 20);
    EXPECT_EQ(view.GetCardArea().GetTableType(), CT_PAIR);
    EXPECT_EQ(view.GetCardArea().GetLastThrower(), kOwnChair);
    EXPECT_EQ(app.m_state.GetRecord().Chairs[kOwnChair].Rewards, 2);
    EXPECT_EQ(view.GetSeats().GetPlate(SEAT_OWN).Rewards, 2);
    EXPECT_FALSE(Visible(IDC_TABLE_PLAY));

    // Two beeps 300 ms apart, then the beep timer ends.
    EXPECT_EQ(timers.Sets(TIMER_REWARD_BEEP), 1);
    EXPECT_NE(std::find(timers.calls.begin(), timers.calls.end(), "set 20 300"), timers.calls.end());
    for (int i = 0; i < 3; ++i) view.OnTimer(TIMER_REWARD_BEEP);
    EXPECT_EQ(app.Played(SND_REWARD), 2);
    EXPECT_EQ(timers.calls.back(), "kill 20");
}

TEST_F(TableViewTest, MyThrowEndsTheAutomaticPassOfThatTurn)
{
    // Automatic play finds no answer to a straight that only a joker completes: it arms the pass.
    Deal({5, 6, 7, 8, BIG_JOKER_VALUE, 12}, SEAT_OWN, false);
    TablePlay({3, 4, 5, 6, 7}, CT_STRAIGHT, 1);
    view.GetCardArea().SetAutoPlay(true);
    view.GetCardArea().CheckAutoPass();
    ASSERT_NE(view.GetCardArea().GetAutoPassTimer(), 0u);
    view.GetCardArea().SetAutoPlay(false);
    Select({5, 6, 7, 8, BIG_JOKER_VALUE});
    AnswerThrow(ThrowReply{2, 0, 0, {}});
    view.OnPlay();
    ASSERT_EQ(Throws().size(), 1u);

    // The others answer within the 3 seconds and the turn is mine again, following a play I
    // can beat: the old timer must not pass it.
    TablePlay({9, 9}, CT_PAIR, 2);
    view.ResumeTurn(SEAT_OWN, false);
    view.OnTimer(TIMER_AUTO_PASS);
    EXPECT_EQ(connection.Count(REQ_PASS), 0);
    EXPECT_EQ(view.GetCardArea().GetAutoPassTimer(), 0u);
}

TEST_F(TableViewTest, CorrectedThrowIsSentOnceThenTheTableIsFetched)
{
    struct Row {
        const char* name;
        std::initializer_list<int> correction;
        bool answerOkAfter;
        int throws;
        int refreshes;
    };
    const Row rows[] = {
        {"corrected, then accepted", {9}, true, 2, 0},
        {"corrected again", {9}, false, 2, 1},
        {"cards I do not hold", {11}, false, 1, 1},
        {"partly cards I do not hold", {9, 11}, false, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        connection.m_sent.clear();
        connection.m_answers.clear();
        connection.m_answers[REQ_GET_TABLE_STATE] = {RC_REQUEST_FAILED, {}};
        Deal({3, 5, 9}, SEAT_OWN, false);
        TablePlay({4}, CT_SINGLE, 1);
        Select({5});
        AnswerCorrection(row.correction);
        // The first answer corrects; the corrected throw is accepted, or corrected again. A
        // client that kept answering corrections is cut off after a few, to fail, not hang.
        int sentThrows = 0;
        connection.m_before = [&](uint32_t id) {
            if (id != REQ_THROW_CARDS) return;
            ++sentThrows;
            if ((sentThrows == 2 && row.answerOkAfter) || sentThrows == 4) AnswerThrow(ThrowReply{2, 0, 0, {}});
        };
        view.OnPlay();
        connection.m_before = nullptr;
        const auto throws = Throws();
        EXPECT_EQ(static_cast<int>(throws.size()), row.throws);
        EXPECT_EQ(connection.Count(REQ_GET_TABLE_STATE), row.refreshes);
        if (throws.size() == 2) {
            EXPECT_EQ(throws[1].CardCount, 1u);
            EXPECT_EQ(throws[1].Cards[0], CardOfValue(9));
            EXPECT_EQ(throws[1].Type, CT_SINGLE);
        }
        // A table that cannot be fetched makes the client start again.
        PumpPending();
        EXPECT_EQ(app.disconnects, row.refreshes);
        EXPECT_EQ(frame.closes, row.refreshes);
        app.disconnects = frame.closes = 0;
    }
}

TEST_F(TableViewTest, PassOnlyOnMyTurnWhenFollowingAndTheRefusalFetchesTheTable)
{
    connection.m_answers[REQ_GET_TABLE_STATE] = {RC_REQUEST_FAILED, {}};
    Deal({3, 5}, SEAT_OWN, true);
    view.Pass();  // a leader may not pass
    Deal({3, 5}, SEAT_LEFT, false);
    view.Pass();  // someone else's turn
    EXPECT_EQ(connection.Count(REQ_PASS), 0);

    // My pass; seat 2 is out of cards, so the turn goes to seat 0 and both lose their cards.
    Deal({3, 5}, SEAT_OWN, false);
    TablePlay({4}, CT_SINGLE, 1);
    CardId four[HAND_SLOTS];
    ClearCardList(four, HAND_SLOTS);
    four[0] = CardOfValue(4, 1);
    view.GetCardArea().SetPlayed(SEAT_LEFT, 1, four);
    view.GetCardArea().SetPlayed(SEAT_RIGHT, 1, four);
    connection.m_answers[REQ_PASS] = {RC_OK, CRecordingConnection::ToBytes(PassReply{1, 0})};
    view.Pass();
    EXPECT_EQ(connection.Count(REQ_PASS), 1);
    EXPECT_EQ(view.GetTurnSeat(), SEAT_LEFT);
    EXPECT_EQ(view.GetCardArea().CountPlayed(SEAT_LEFT), 0);
    EXPECT_EQ(view.GetCardArea().CountPlayed(SEAT_RIGHT), 0);
    EXPECT_EQ(app.Played(SND_PASS), 1);
    EXPECT_EQ(connection.Count(REQ_GET_TABLE_STATE), 0);

    Deal({3, 5}, SEAT_OWN, false);
    connection.m_answers[REQ_PASS] = {RC_OK, CRecordingConnection::ToBytes(PassReply{-1, 0})};
    view.Pass();
    EXPECT_EQ(connection.Count(REQ_GET_TABLE_STATE), 1);
}

TEST_F(TableViewTest, ChooserReadingIsSentAsChosenAndAutomaticThrowsNever)
{
    // Two 5s with the four jokers lead as a bomb or a pair run: the chooser offers both.
    Deal({5, 5, SMALL_JOKER_VALUE, SMALL_JOKER_VALUE, BIG_JOKER_VALUE, BIG_JOKER_VALUE, 9}, SEAT_OWN, true);
    Select({5, 5, SMALL_JOKER_VALUE, SMALL_JOKER_VALUE, BIG_JOKER_VALUE, BIG_JOKER_VALUE});
    ASSERT_TRUE(view.IsSelectionAmbiguous());
    // The menu's own loop ends at once; the test picks the item afterwards.
    const int differs = COwnerDrawMenu::FlatIfMenuColorDiffers, matches = COwnerDrawMenu::FlatIfMenuColorMatches;
    COwnerDrawMenu::FlatIfMenuColorDiffers = COwnerDrawMenu::FlatIfMenuColorMatches = 1;
    SetTimer(nullptr, 0, 50, EndMenuLoop);
    view.OnPlay();
    EXPECT_TRUE(Throws().empty());
    // The chooser draws its items itself, and every menu draws classic from now on.
    EXPECT_EQ(COwnerDrawMenu::FlatIfMenuColorDiffers, 0);
    EXPECT_EQ(COwnerDrawMenu::FlatIfMenuColorMatches, 0);
    COwnerDrawMenu::FlatIfMenuColorDiffers = differs;
    COwnerDrawMenu::FlatIfMenuColorMatches = matches;
    CMenu* popup = view.GetTypeMenu().GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup->m_hMenu), 2);
    EXPECT_NE(GetMenuState(popup->m_hMenu, ID_TYPE_MENU_FIRST + 1, MF_BYCOMMAND) & MF_OWNERDRAW, 0u);
    std::wstring caption;
    ASSERT_TRUE(view.GetTypeMenu().GetItemCaption(ID_TYPE_MENU_FIRST + 1, caption, MF_BYCOMMAND));
    char name[64] = {};
    WideCharToMultiByte(CP_ACP, 0, caption.c_str(), -1, name, sizeof name, nullptr, nullptr);
    EXPECT_EQ(GetPlayTypeByName(name), CT_PAIR_RUN);

    AnswerThrow(ThrowReply{2, 0, 0, {}});
    view.ThrowAsMenuItem(2);
    ASSERT_EQ(Throws().size(), 1u);
    EXPECT_EQ(Throws()[0].Type, CT_PAIR_RUN);
    EXPECT_EQ(Throws()[0].ChosenType, 1u);

    // My next lead comes from automatic play: its reading is its own.
    view.ResumeTurn(SEAT_OWN, true);
    Select({9});
    view.ThrowSelection(CT_SINGLE);
    ASSERT_EQ(Throws().size(), 2u);
    EXPECT_EQ(Throws()[1].ChosenType, 0u);
}

TEST_F(TableViewTest, NoSecondThrowWhileOneWaitsForItsReply)
{
    // Automatic play throws; while the reply is awaited the clock ticks, or the play button is
    // pressed on the selection still shown.
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "play pressed" : "clock tick");
        connection.m_sent.clear();
        Deal({3, 9, 12}, SEAT_OWN, false);
        TablePlay({4}, CT_SINGLE, 1);
        view.GetCardArea().SetAutoPlay(true);
        view.GetSeats().SetCountdown(0);
        AnswerThrow(ThrowReply{2, 0, 0, {}});
        int waits = 0;  // a client that throws inside the wait is stopped after a few
        connection.m_before = [&](uint32_t id) {
            if (id != REQ_THROW_CARDS || ++waits > 3) return;
            if (press) view.OnPlay();
            else view.OnTimer(TIMER_TABLE_CLOCK);
        };
        view.OnTimer(TIMER_TABLE_CLOCK);
        connection.m_before = nullptr;
        EXPECT_EQ(Throws().size(), 1u);
        EXPECT_EQ(view.GetCardArea().CountHand(SEAT_OWN), 2);
    }
}

// My own throw over my partner's straight, which automatic play would pass, waits for its
// reply while the clock ticks (or my time runs out): no pass goes out meanwhile.
TEST_F(TableViewTest, NoPassWhileMyThrowWaitsForItsReply)
{
    for (const int countdown : {0, 1}) {
        SCOPED_TRACE(countdown ? "the tick that runs my time out" : "a tick after my time ran out");
        connection.m_sent.clear();
        app.m_state.GetRecord().Chairs[1].Side = 0;  // chair 1 is my partner
        Deal({5, 6, 7, 8, BIG_JOKER_VALUE, 12}, SEAT_OWN, false);
        TablePlay({3, 4, 5, 6, 7}, CT_STRAIGHT, 1);
        view.GetCardArea().SetAutoPlay(true);
        Select({5, 6, 7, 8, BIG_JOKER_VALUE});
        AnswerThrow(ThrowReply{2, 0, 0, {}});
        connection.m_answers[REQ_PASS] = {RC_OK, CRecordingConnection::ToBytes(PassReply{2, 0})};
        connection.m_before = [&](uint32_t id) {
            if (id != REQ_THROW_CARDS) return;
            view.GetSeats().SetCountdown(countdown);
            view.OnTimer(TIMER_TABLE_CLOCK);
        };
        view.OnPlay();
        connection.m_before = nullptr;
        EXPECT_EQ(Throws().size(), 1u);
        EXPECT_EQ(connection.Count(REQ_PASS), 0);
        EXPECT_EQ(view.GetCardArea().CountHand(SEAT_OWN), 1);
    }
}

TEST_F(TableViewTest, PlayForAbsentWaitsByTheChairsBetweenAndAsksUntilAnswered)
{
    // Me at chair 0: play runs 0 -> 2 -> 1, so chair 1 is at my left and plays before me.
    struct Row {
        const char* name;
        int turnSeat;
        bool expired;
        bool turnOffline;
        bool chair1Offline;
        int delayMs;  // 0: not armed
    };
    const Row rows[] = {
        {"chair 1 ran out", SEAT_LEFT, true, false, false, 5000},
        {"chair 2 ran out, chair 1 online", SEAT_RIGHT, true, false, false, 8000},
        {"chair 2 offline, chair 1 online", SEAT_RIGHT, false, true, false, 6000},
        {"chair 2 and chair 1 offline", SEAT_RIGHT, false, true, true, 3000},
        {"chair 2 online and still in time", SEAT_RIGHT, false, false, false, 0},
        {"my own turn", SEAT_OWN, true, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.GetCardArea().KillPlayForAbsentTimer();
        GameInfoRecord& record = app.m_state.GetRecord();
        record.Chairs[1].Flags = row.chair1Offline || (row.turnOffline && row.turnSeat == SEAT_LEFT) ? 1 : 0;
        record.Chairs[2].Flags = row.turnOffline && row.turnSeat == SEAT_RIGHT ? 1 : 0;
        view.ResumeTurn(row.turnSeat, false);
        timers.calls.clear();
        view.ArmPlayForAbsent(row.expired);
        if (row.delayMs) view.ArmPlayForAbsent(true);  // a running timer keeps its delay
        const std::vector<std::string> armed = {"set 11 " + std::to_string(row.delayMs)};
        EXPECT_EQ(timers.calls, row.delayMs ? armed : std::vector<std::string>{});
    }

    // Armed for chair 2: each period asks again, a pass when following, a throw when leading.
    view.GetCardArea().KillPlayForAbsentTimer();
    view.ResumeTurn(SEAT_RIGHT, false);
    view.ArmPlayForAbsent(true);
    view.OnTimer(TIMER_PLAY_FOR_ABSENT);
    view.OnTimer(TIMER_PLAY_FOR_ABSENT);
    view.GetSeats().SetNewRound(true);
    view.OnTimer(TIMER_PLAY_FOR_ABSENT);
    EXPECT_EQ(connection.Count(REQ_PASS), 2);
    EXPECT_EQ(connection.Count(REQ_THROW_CARDS), 1);
    EXPECT_EQ(CRecordingConnection::BodyOf<ThrowRequest>(connection.m_sent.back().body).Head.Chair, 2);

    // The turn came to me before the timer ran out: it asks nothing for me and ends.
    view.ResumeTurn(SEAT_OWN, false);
    view.OnTimer(TIMER_PLAY_FOR_ABSENT);
    EXPECT_EQ(connection.m_sent.size(), 3u);
    EXPECT_EQ(view.GetCardArea().GetPlayForAbsentTimer(), 0u);
}

TEST_F(TableViewTest, ClockBeepsMyLastSecondsAndTheThirdExpiryTurnsOnAutomaticPlay)
{
    Deal({3, 5, 9}, SEAT_OWN, false);
    TablePlay({12, 12}, CT_PAIR, 1);
    view.GetSeats().SetCountdown(7);
    for (int i = 0; i < 7; ++i) view.OnTimer(TIMER_TABLE_CLOCK);
    for (UINT id = SND_COUNTDOWN_BASE; id <= SND_COUNTDOWN_BASE + 6; ++id) EXPECT_EQ(app.Played(id), 1) << id;
    EXPECT_EQ(view.GetExpiredTurns(), 1);
    EXPECT_FALSE(view.GetCardArea().IsAutoPlay());

    // Another player's last seconds are silent.
    app.sounds.clear();
    view.ResumeTurn(SEAT_LEFT, false);
    view.GetSeats().SetCountdown(3);
    for (int i = 0; i < 3; ++i) view.OnTimer(TIMER_TABLE_CLOCK);
    EXPECT_TRUE(app.sounds.empty());

    for (int turn = 2; turn <= 3; ++turn) {
        view.ResumeTurn(SEAT_OWN, false);
        view.GetSeats().SetCountdown(1);
        view.OnTimer(TIMER_TABLE_CLOCK);
        EXPECT_EQ(view.GetExpiredTurns(), turn);
        EXPECT_EQ(view.GetCardArea().IsAutoPlay(), turn == 3);
    }
    EXPECT_TRUE(Visible(IDC_TABLE_AUTO_OFF));
    EXPECT_FALSE(Visible(IDC_TABLE_AUTO_ON));
    // A press of the mouse on the table takes the play back.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(view.GetCardArea().IsAutoPlay());
}

TEST_F(TableViewTest, GiveUpIsArmedOnceAndOnlyGivesUpMyOwnTurn)
{
    Deal({SMALL_JOKER_VALUE, BIG_JOKER_VALUE}, SEAT_OWN, true);
    view.GetCardArea().SetAutoPlay(true);
    // Automatic play looks for a lead every second; the give-up waits its 3 seconds once.
    view.GetSeats().SetCountdown(0);
    view.OnTimer(TIMER_TABLE_CLOCK);
    view.OnTimer(TIMER_TABLE_CLOCK);
    EXPECT_EQ(timers.Sets(TIMER_GIVE_UP_JOKERS), 1);

    view.ResumeTurn(SEAT_LEFT, false);  // the turn moved on meanwhile
    view.OnTimer(TIMER_GIVE_UP_JOKERS);
    EXPECT_EQ(connection.Count(REQ_GIVE_UP_JOKERS), 0);

    view.ResumeTurn(SEAT_OWN, true);
    view.GetSeats().SetCountdown(0);
    view.OnTimer(TIMER_TABLE_CLOCK);
    view.OnTimer(TIMER_GIVE_UP_JOKERS);
    view.OnTimer(TIMER_GIVE_UP_JOKERS);  // forgotten once fired
    EXPECT_EQ(connection.Count(REQ_GIVE_UP_JOKERS), 1);
}

TEST_F(TableViewTest, StartLimitEndsWithAStartOrAGameAndClosesOnlyTheMainWindow)
{
    app.m_state.GetRecord().Status = 0;
    view.SendMessage(WM_GAME_ENTERED);
    EXPECT_TRUE(Visible(IDC_TABLE_START));
    EXPECT_EQ(timers.Sets(TIMER_START_WAIT), 1);
    EXPECT_NE(std::find(timers.calls.begin(), timers.calls.end(), "set 14 30000"), timers.calls.end());

    // Start pressed within the limit: the client stays, even when the timer's message was on
    // its way already.
    view.OnStart();
    EXPECT_EQ(connection.Count(REQ_START_GAME), 1);
    EXPECT_EQ(view.GetStartWaitTimer(), 0u);
    view.OnTimer(TIMER_START_WAIT);
    PumpPending();
    EXPECT_EQ(frame.closes, 0);

    // Nobody pressed start: the main window closes, the view is left to it.
    view.SendMessage(WM_GAME_ENTERED);
    view.OnTimer(TIMER_START_WAIT);
    PumpPending();
    EXPECT_EQ(frame.closes, 1);
    EXPECT_EQ(view.closes, 0);

    // Start pressed while the last result shows: the result closes, the table is prepared and
    // no new limit runs.
    GameResultRecord result = {};
    view.OnGameEnd(result);
    ASSERT_TRUE(view.GetResultDialog().IsShown());
    timers.calls.clear();
    view.OnStart();
    EXPECT_FALSE(view.GetResultDialog().IsShown());
    EXPECT_EQ(connection.Count(REQ_START_GAME), 2);
    EXPECT_FALSE(Visible(IDC_TABLE_START));
    EXPECT_EQ(timers.Sets(TIMER_START_WAIT), 0);
    EXPECT_EQ(view.GetStartWaitTimer(), 0u);

    // The result closed by its button arms the limit; a game that starts ends it.
    view.SendMessage(WM_RESULT_CLOSED);
    EXPECT_NE(view.GetStartWaitTimer(), 0u);
    view.OnGameStart();
    EXPECT_EQ(view.GetStartWaitTimer(), 0u);
    EXPECT_NE(std::find(timers.calls.begin(), timers.calls.end(), "kill 14"), timers.calls.end());
    view.OnTimer(TIMER_START_WAIT);
    PumpPending();
    EXPECT_EQ(frame.closes, 1);

    // A limit armed while the game runs does not end it.
    view.SendMessage(WM_RESULT_CLOSED);
    ASSERT_NE(view.GetStartWaitTimer(), 0u);
    view.OnTimer(TIMER_START_WAIT);
    PumpPending();
    EXPECT_EQ(frame.closes, 1);
}

TEST_F(TableViewTest, EnteringARunningGameRestoresTheTableAndMyTurn)
{
    GameInfoRecord& record = app.m_state.GetRecord();
    record.Status = TS_PLAYING | TS_THROWING | TS_MUST_BEAT;
    record.CurrentChair = kOwnChair;
    record.ThrowsSinceClear = 1;
    record.TableChair = 1;
    record.TableType = CT_PAIR;
    ClearCardList(record.TableCards, HAND_SLOTS);
    record.TableCards[0] = CardOfValue(4, 2);
    record.TableCards[1] = CardOfValue(4, 3);
    record.HandCounts[0] = 3;
    record.HandCounts[1] = 5;
    record.HandCounts[2] = 6;
    ClearCardList(record.OwnHand, HAND_SLOTS);
    MakeCards({3, 9, 9}, record.OwnHand);
    record.Chairs[kOwnChair].Flags = 1;  // marked offline while I was away
    app.SetPlayEnabled(TRUE);
    view.SendMessage(WM_GAME_ENTERED);

    CCardArea& cards = view.GetCardArea();
    EXPECT_EQ(cards.CountHand(SEAT_OWN), 3);
    EXPECT_EQ(cards.CountHand(SEAT_LEFT), 5);  // chair 1
    EXPECT_EQ(cards.CountHand(SEAT_RIGHT), 6);
    EXPECT_EQ(cards.CountPlayed(SEAT_LEFT), 2);
    EXPECT_EQ(cards.GetTableType(), CT_PAIR);
    EXPECT_EQ(record.Chairs[kOwnChair].Flags, 0);
    // My turn, following, with a full countdown and my buttons; no start button or limit.
    EXPECT_EQ(view.GetTurnSeat(), SEAT_OWN);
    EXPECT_FALSE(view.IsTurnNewRound());
    EXPECT_EQ(view.GetClockSeconds(), 20);
    EXPECT_TRUE(view.IsClockRunning());
    EXPECT_TRUE(Visible(IDC_TABLE_PLAY));
    EXPECT_TRUE(Visible(IDC_TABLE_PASS));
    EXPECT_TRUE(Visible(IDC_TABLE_AUTO_ON));
    EXPECT_FALSE(Visible(IDC_TABLE_START));
    EXPECT_EQ(view.GetStartWaitTimer(), 0u);
    // The pair of nines answers the table's pair of fours.
    Select({9, 9});
    EXPECT_TRUE(view.CanPlaySelection());
}

namespace {

// Pixels of a colour that the window shows in the rectangle, read back from its screen.
int CountShownPixels(HWND window, const RECT& rect, COLORREF color)
{
    CSurface shown(rect.right - rect.left, rect.bottom - rect.top);
    HDC windowDc = GetDC(window);
    BitBlt(shown.Dc(), 0, 0, rect.right - rect.left, rect.bottom - rect.top, windowDc, rect.left, rect.top, SRCCOPY);
    ReleaseDC(window, windowDc);
    return shown.Count(color);
}

}  // namespace

// The banner names the banker and the base score while the game runs; its end takes it off the
// table at once, and the repaint leaves nothing for the window to paint again.
TEST_F(TableViewTest, GameEndTakesTheBannerOffTheTable)
{
    const COLORREF yellow = RGB(255, 255, 0);
    app.m_state.GetRecord().BaseScore = 30;
    app.m_state.SetPlaying(true);
    view.Invalidate();
    view.UpdateWindow();
    const RECT banner = CGameState::GetBannerRect();
    ASSERT_GT(CountShownPixels(view.GetSafeHwnd(), banner, yellow), 0) << "the running game shows no banner";
    app.m_state.OnGameEnd();
    EXPECT_EQ(CountShownPixels(view.GetSafeHwnd(), banner, yellow), 0) << "the banner outlived the game";
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(view.GetSafeHwnd(), &pending, FALSE));
}
