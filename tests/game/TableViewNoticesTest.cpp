// The table view taking the server's word: other players' throws, passes and give-ups, cards
// shown, players dropping out, and a looker-on's watched hand and look button.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/GameMessages.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/TableTimers.h"
#include "game/ZelkNotifyHandler.h"
#include "net/PvkTextField.h"
#include "rules/protocol/GameNotifications.h"
#include "tests/game/TableViewFixture.h"

using namespace table_test;

namespace {

// Me at chair 0: chair 1 sits on my left (seat 0) and plays just before me, chair 2 on my right
// (seat 2) just after me.
constexpr int kLeftChair = 1, kRightChair = 2;

// The notice's array past its count is zero, as the handler leaves a shorter body; zero is a
// card, so only the count may tell how many were thrown.
ThrowNotice Thrown(int chair, int next, std::initializer_list<int> values, uint32_t type, int left,
                   bool newRound = false, int rewards = 0)
{
    ThrowNotice notice = {};
    notice.Chair = chair;
    notice.NextChair = next;
    notice.NewRound = newRound ? 1 : 0;
    notice.CardsLeft = left;
    notice.Type = type;
    notice.Rewards = rewards;
    CardId cards[HAND_SLOTS];
    ClearCardList(cards, HAND_SLOTS);
    MakeCards(values, cards);
    for (int i = 0; i < HAND_SLOTS && cards[i] != NO_CARD; ++i) {
        // The second deck's natural cards: never the ids of my own hand.
        notice.Cards[i] = cards[i] < 104 ? (cards[i] + 52) % 104 : cards[i];
        ++notice.CardCount;
    }
    return notice;
}

class TableNoticesTest : public TableViewTest {
protected:
    // A seat holding n cards I cannot see.
    void Backs(int seat, int n)
    {
        CardId backs[HAND_SLOTS];
        ClearCardList(backs, HAND_SLOTS);
        for (int i = 0; i < n; ++i) backs[i] = 0;
        view.GetCardArea().SetHandCentered(seat, n, backs);
    }
    void PlayedBy(int seat, std::initializer_list<int> values)
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        MakeCards(values, list);
        view.GetCardArea().SetPlayed(seat, CountCardsInList(list, HAND_SLOTS), list);
    }
    bool Set(const std::string& call) const
    {
        return std::find(timers.calls.begin(), timers.calls.end(), call) != timers.calls.end();
    }
    // Watching my chair instead of playing it, my seat's hand of n cards face down.
    void Watch(int n)
    {
        app.Relaunch(true);
        view.GetCardArea().ResetHandLayout();
        Backs(SEAT_OWN, n);
    }
};

TEST_F(TableNoticesTest, ThrowOfAnUnseenHandShrinksItsBacksAndMovesTheTurn)
{
    CCardArea& cards = view.GetCardArea();
    Deal({3, 5, 8}, SEAT_RIGHT, false);
    Backs(SEAT_RIGHT, 12);
    PlayedBy(SEAT_LEFT, {4});
    PlayedBy(SEAT_OWN, {6});
    // Chair 2 answers my 6 with a pair of 9s and leaves 10 cards; chair 1 is next.
    view.OnCardsThrown(Thrown(kRightChair, kLeftChair, {9, 9}, CT_PAIR, 10));
    EXPECT_EQ(cards.CountHand(SEAT_RIGHT), 10);
    EXPECT_EQ(cards.FirstHandSlot(SEAT_RIGHT), 13);  // centred
    EXPECT_EQ(cards.CountPlayed(SEAT_RIGHT), 2);       // the count, not the notice's 36 slots
    EXPECT_EQ(cards.GetPlayedType(SEAT_RIGHT), CT_PAIR);
    EXPECT_EQ(cards.CountPlayed(SEAT_LEFT), 0);        // the next seat's old play is gone
    EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 1);         // mine stays while the round goes on
    EXPECT_EQ(cards.GetTableType(), CT_PAIR);
    EXPECT_EQ(cards.GetLastThrower(), kRightChair);
    EXPECT_EQ(CountCardsInList(cards.GetTableCards(), HAND_SLOTS), 2);
    EXPECT_EQ(view.GetTurnSeat(), SEAT_LEFT);
    EXPECT_EQ(view.GetClockSeconds(), 20);
    EXPECT_TRUE(view.holds.empty());  // nothing to raise in a hand of backs
    EXPECT_EQ(app.Played(SND_THROW), 1);
    EXPECT_FALSE(Visible(IDC_TABLE_PLAY));
}

TEST_F(TableNoticesTest, TurnThatComesToMeArmsTheWaitThatFitsMyHand)
{
    struct Row {
        const char* what;
        std::initializer_list<int> hand;
        bool newRound;
        const char* armed;  // the timer the turn arms, or none
    };
    const Row rows[] = {
        {"leading with only jokers gives up", {SMALL_JOKER_VALUE, BIG_JOKER_VALUE}, true, "set 12 3000"},
        {"leading with a card plays", {3, SMALL_JOKER_VALUE}, true, nullptr},
        {"following without an answer passes", {3, 4}, false, "set 8 3000"},
        {"following with an answer plays", {3, 13}, false, nullptr},
    };
    for (const Row& row : rows) {
        CCardArea& cards = view.GetCardArea();
        cards.KillAutoPassTimer();
        cards.KillGiveUpTimer();
        Deal(row.hand, SEAT_LEFT, false);
        PlayedBy(SEAT_RIGHT, {5});
        PlayedBy(SEAT_OWN, {6});
        timers.calls.clear();
        // Chair 1 plays a 10 just before me; a new round when the others have passed.
        view.OnCardsThrown(Thrown(kLeftChair, kOwnChair, {10}, CT_SINGLE, 7, row.newRound));
        EXPECT_EQ(view.GetTurnSeat(), SEAT_OWN) << row.what;
        EXPECT_EQ(view.IsTurnNewRound(), row.newRound) << row.what;
        EXPECT_TRUE(Visible(IDC_TABLE_PLAY)) << row.what;
        EXPECT_EQ(Set("set 12 3000"), row.armed && std::string(row.armed) == "set 12 3000") << row.what;
        EXPECT_EQ(Set("set 8 3000"), row.armed && std::string(row.armed) == "set 8 3000") << row.what;
        // A round that ends clears every other seat's cards, the thrower's too.
        EXPECT_EQ(cards.CountPlayed(SEAT_RIGHT), row.newRound ? 0 : 1) << row.what;
        EXPECT_EQ(cards.CountPlayed(SEAT_LEFT), row.newRound ? 0 : 1) << row.what;
        EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 0) << row.what;
    }
}

TEST_F(TableNoticesTest, ThrowFromAHandISeeRaisesTheCardsAndRecordsTheRewards)
{
    // The server played my turn for me: my own chair's cards, which I hold face up.
    CCardArea& cards = view.GetCardArea();
    CardId hand[HAND_SLOTS];
    ClearCardList(hand, HAND_SLOTS);
    MakeCards({3, 7, 7, 7, 7, 12}, hand);
    cards.SetHandCentered(SEAT_OWN, 6, hand);
    view.ResumeTurn(SEAT_OWN, true);
    ThrowNotice notice = Thrown(kOwnChair, kRightChair, {}, CT_BOMB, 2, false, 2);
    for (int i = 0; i < 4; ++i) notice.Cards[i] = hand[1 + i];
    notice.CardCount = 4;
    timers.calls.clear();
    view.OnCardsThrown(notice);
    EXPECT_EQ(view.holds, std::vector<DWORD>{THROW_SHOW_MS});
    EXPECT_EQ(cards.CountHand(SEAT_OWN), 2);
    CardId rest[HAND_SLOTS];
    cards.GetHandList(SEAT_OWN, rest);
    EXPECT_EQ(rest[0], hand[5]);  // sorted by value: the queen, then the 3
    EXPECT_EQ(rest[1], hand[0]);
    EXPECT_EQ(cards.CountSelected(SEAT_OWN), 0);
    EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 4);
    EXPECT_EQ(app.Played(SND_BOMB_BASE + 4), 1);
    // Two rewards: on my plate, in the record, and two beeps.
    EXPECT_EQ(view.GetSeats().GetPlate(SEAT_OWN).Rewards, 2);
    EXPECT_EQ(app.m_state.GetRecord().Chairs[kOwnChair].Rewards, 2);
    EXPECT_TRUE(Set("set 20 300"));
    EXPECT_EQ(view.GetRewardBeepsLeft(), 2);
}

TEST_F(TableNoticesTest, ThrowPassAndGiveUpEachCancelThePlayForAnAbsentChair)
{
    CCardArea& cards = view.GetCardArea();
    const auto arm = [&] {
        cards.SetPlayForAbsentTimer(view.StartTimer(TIMER_PLAY_FOR_ABSENT, 5000));
        timers.calls.clear();
    };
    Deal({3, 9}, SEAT_RIGHT, false);
    Backs(SEAT_RIGHT, 8);
    arm();
    view.OnCardsThrown(Thrown(kRightChair, kLeftChair, {9}, CT_SINGLE, 7));
    EXPECT_TRUE(Set("kill 11"));
    EXPECT_EQ(cards.GetPlayForAbsentTimer(), 0u);
    arm();
    view.OnPassed(PassNotice{0, kLeftChair, kOwnChair, 0});
    EXPECT_TRUE(Set("kill 11"));
    arm();
    view.OnGiveUpJokers(kOwnChair, kRightChair);
    EXPECT_TRUE(Set("kill 11"));
    EXPECT_EQ(cards.GetPlayForAbsentTimer(), 0u);
}

TEST_F(TableNoticesTest, PassMovesTheTurnAndANewRoundClearsTheTable)
{
    CCardArea& cards = view.GetCardArea();
    Deal({3, 4}, SEAT_RIGHT, false);
    PlayedBy(SEAT_LEFT, {10});
    PlayedBy(SEAT_OWN, {6});
    // Chair 2 passes; chair 1 is next and its 10 still stands.
    view.OnPassed(PassNotice{0, kRightChair, kLeftChair, 0});
    EXPECT_EQ(app.Played(SND_PASS), 1);
    EXPECT_EQ(view.GetTurnSeat(), SEAT_LEFT);
    EXPECT_EQ(cards.CountPlayed(SEAT_LEFT), 0);
    EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 1);
    EXPECT_FALSE(Visible(IDC_TABLE_PLAY));
    // Chair 1 passes as well: my 6 won the round, I lead and the table is cleared.
    view.OnPassed(PassNotice{0, kLeftChair, kOwnChair, 1});
    EXPECT_EQ(view.GetTurnSeat(), SEAT_OWN);
    EXPECT_TRUE(view.IsTurnNewRound());
    EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 0);
    EXPECT_TRUE(Visible(IDC_TABLE_PLAY));
    EXPECT_TRUE(Visible(IDC_TABLE_PASS));
}

TEST_F(TableNoticesTest, GiveUpTellsTheChatAndTheNextChairLeads)
{
    Deal({3, 4}, SEAT_LEFT, false);
    PlayedBy(SEAT_OWN, {6});
    view.OnGiveUpJokers(kLeftChair, kOwnChair);
    ASSERT_EQ(app.lines.size(), 1u);
    EXPECT_EQ(app.lines[0], "<c=255>[系统]<c=4953725>other因只剩王牌放弃了!\r\n");
    EXPECT_EQ(app.m_state.GetRecord().CurrentChair, kOwnChair);
    EXPECT_EQ(view.GetTurnSeat(), SEAT_OWN);
    EXPECT_TRUE(view.IsTurnNewRound());
    EXPECT_EQ(view.GetCardArea().CountPlayed(SEAT_OWN), 0);
    EXPECT_TRUE(Visible(IDC_TABLE_PLAY));
}

TEST_F(TableNoticesTest, ShownCardsStandAloneOnTheTableForTwoSeconds)
{
    CCardArea& cards = view.GetCardArea();
    PlayedBy(SEAT_LEFT, {10});
    PlayedBy(SEAT_OWN, {6});
    // A three-with-two with one joker is laid out joker first, then the higher pair.
    view.OnShowCards(Thrown(kRightChair, -1, {5, 9, SMALL_JOKER_VALUE, 9, 5}, CT_TRIPLE_WITH_PAIR, 0));
    EXPECT_EQ(cards.CountPlayed(SEAT_LEFT), 0);
    EXPECT_EQ(cards.CountPlayed(SEAT_OWN), 0);
    ASSERT_EQ(cards.CountPlayed(SEAT_RIGHT), 5);
    EXPECT_EQ(GetCardSuit(cards.GetPlayedSlot(SEAT_RIGHT, 4).Card), JOKER_SUIT);  // seat 2 reads from the right
    EXPECT_EQ(app.Played(SND_SHOW_CARDS), 1);
    EXPECT_EQ(view.holds, std::vector<DWORD>{SHOWN_CARDS_MS});
}

TEST_F(TableNoticesTest, DroppingOutAndComingBackMarkTheChairAndTellTheChat)
{
    GameInfoChair& left = app.m_state.GetRecord().Chairs[kLeftChair];
    view.OnPlayerOffline(kLeftChair, 1);
    EXPECT_NE(left.Flags, 0);
    view.OnPlayerOffline(kLeftChair, 3);  // not a state: nothing
    EXPECT_NE(left.Flags, 0);
    view.OnPlayerOffline(kLeftChair, 2);
    EXPECT_EQ(left.Flags, 0);
    EXPECT_EQ(app.lines, (std::vector<std::string>{"<c=255>[系统]<c=4953725>other断线了!\r\n",
                                                   "<c=255>[系统]<c=4953725>other重新回到了游戏!\r\n"}));
    // Back online, the play for that chair waits as for anyone whose turn has not run out.
    view.ResumeTurn(SEAT_LEFT, false);
    timers.calls.clear();
    view.ArmPlayForAbsent(false);
    EXPECT_EQ(timers.Sets(TIMER_PLAY_FOR_ABSENT), 0);
}

TEST_F(TableNoticesTest, WatchedHandTurnsOverOnlyForMyChairAndMyPermission)
{
    Watch(3);
    CCardArea& cards = view.GetCardArea();
    LookOnCardsNotice notice = {};
    notice.Chair = kOwnChair;
    notice.CardCount = 3;
    CardId hand[HAND_SLOTS];
    ClearCardList(hand, HAND_SLOTS);
    MakeCards({4, 11, 8}, hand);
    for (int i = 0; i < 3; ++i) notice.Cards[i] = hand[i];

    LookOnCardsNotice other = notice;
    other.Chair = kLeftChair;
    view.OnLookOnCards(other);
    LookOnCardsNotice longer = notice;
    longer.CardCount = 4;
    view.OnLookOnCards(longer);
    EXPECT_FALSE(cards.IsHandFaceUp(SEAT_OWN));
    EXPECT_EQ(app.Played(SND_REVEAL), 0);

    view.OnLookOnCards(notice);
    ASSERT_TRUE(cards.IsHandFaceUp(SEAT_OWN));
    CardId shown[HAND_SLOTS];
    cards.GetHandList(SEAT_OWN, shown);
    EXPECT_EQ(shown[0], hand[1]);  // by value: J, 8, 4
    EXPECT_EQ(shown[2], hand[0]);
    EXPECT_EQ(app.Played(SND_REVEAL), 1);

    // Another looker-on's permission, or one that allows, leaves the hand shown.
    view.OnLookPermission(CTestZelkApp::kUserId + 1, false);
    view.OnLookPermission(CTestZelkApp::kUserId, true);
    EXPECT_TRUE(cards.IsHandFaceUp(SEAT_OWN));
    view.OnLookPermission(CTestZelkApp::kUserId, false);
    EXPECT_FALSE(cards.IsHandFaceUp(SEAT_OWN));
    EXPECT_EQ(cards.CountHand(SEAT_OWN), 3);
    EXPECT_EQ(app.Played(SND_REVEAL), 2);
}

TEST_F(TableNoticesTest, PlayerIgnoresTheWatchedHandNotices)
{
    CCardArea& cards = view.GetCardArea();
    LookOnCardsNotice notice = {};
    notice.Chair = kOwnChair;
    notice.CardCount = 2;
    Deal({3, 4}, SEAT_LEFT, false);
    view.OnLookOnCards(notice);  // cards 0 and 0 would replace mine
    CardId hand[HAND_SLOTS];
    cards.GetHandList(SEAT_OWN, hand);
    EXPECT_NE(hand[0], 0);
    view.OnLookPermission(CTestZelkApp::kUserId, false);
    EXPECT_TRUE(cards.IsHandFaceUp(SEAT_OWN));
    EXPECT_EQ(app.Played(SND_REVEAL), 0);
}

TEST_F(TableNoticesTest, LookButtonAsksOncePerFifteenSeconds)
{
    Watch(0);
    view.SendMessage(WM_GAME_ENTERED);
    ASSERT_TRUE(Visible(IDC_TABLE_LOOK));
    Backs(SEAT_OWN, 5);
    CopyTextToField(app.GetSeatRecord(kOwnChair)->name, "watched");
    timers.calls.clear();
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TABLE_LOOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(view.GetDlgItem(IDC_TABLE_LOOK)->m_hWnd));
    view.OnAskLook();
    EXPECT_EQ(connection.Count(REQ_LOOK_ASK), 1);
    EXPECT_EQ(timers.Sets(TIMER_LOOK_BUTTON), 1);
    EXPECT_TRUE(Set("set 7 15000"));
    EXPECT_FALSE(view.GetDlgItem(IDC_TABLE_LOOK)->IsWindowEnabled());
    ASSERT_FALSE(app.lines.empty());
    EXPECT_EQ(app.lines.back(), " <c=2906200>请求watched给我看牌\r\n");
    view.OnTimer(TIMER_LOOK_BUTTON);
    EXPECT_TRUE(view.GetDlgItem(IDC_TABLE_LOOK)->IsWindowEnabled());
    view.OnAskLook();
    EXPECT_EQ(connection.Count(REQ_LOOK_ASK), 2);
    // Nothing to ask for while the hand shows or is empty.
    view.OnTimer(TIMER_LOOK_BUTTON);
    view.GetCardArea().SetHandHidden(SEAT_OWN, false);
    view.OnAskLook();
    Backs(SEAT_OWN, 0);
    view.OnAskLook();
    EXPECT_EQ(connection.Count(REQ_LOOK_ASK), 2);
}

TEST_F(TableNoticesTest, MyStartIsToldAsTheServerTellsAnotherPlayersStart)
{
    app.m_state.GetRecord().Status = 0;
    view.SendMessage(WM_GAME_ENTERED);
    view.OnStart();
    ASSERT_EQ(connection.Count(REQ_START_GAME), 1);
    EXPECT_EQ(frame.chat.started, std::vector<int>{CTestZelkApp::kUserId});
    EXPECT_TRUE(view.GetSeats().GetPlate(SEAT_OWN).Ready);
    SeatAddressBody other = {};
    other.seat.userId = CTestZelkApp::kOtherUserBase + kLeftChair;
    other.seat.chairNo = kLeftChair;
    app.notifications.Dispatch(REQ_START_GAME, reinterpret_cast<const uint8_t*>(&other), sizeof other);
    EXPECT_EQ(frame.chat.started, (std::vector<int>{CTestZelkApp::kUserId, other.seat.userId}));
    EXPECT_TRUE(view.GetSeats().GetPlate(SEAT_LEFT).Ready);
}

TEST_F(TableNoticesTest, GameNotificationsReachTheTableViewOfTheMainFrame)
{
    const int reject = 0;
    CZelkNotifyHandler handler(app.m_state, reject);
    Deal({3, 4}, SEAT_RIGHT, false);
    const PassNotice pass{0, kRightChair, kLeftChair, 0};
    ASSERT_TRUE(handler.Dispatch(NTF_PASSED, reinterpret_cast<const uint8_t*>(&pass), sizeof pass));
    EXPECT_EQ(view.GetTurnSeat(), SEAT_LEFT);
    // The framework's QR notice and the game's phone link.
    std::vector<uint8_t> qr(32 + 6, 0);
    qr[0] = 1;
    std::memcpy(qr.data() + 32, "HELLO", 5);
    handler.Dispatch(NTF_SHOW_QRCODE, qr.data(), static_cast<int>(qr.size()));
    EXPECT_TRUE(view.GetQrPanel().GetCode().IsValid());
    const std::string link = "https://m.example.org/app";
    std::vector<uint8_t> phone(4 + link.size());
    const int32_t length = static_cast<int32_t>(link.size());
    std::memcpy(phone.data(), &length, 4);
    std::memcpy(phone.data() + 4, link.data(), link.size());
    handler.Dispatch(NTF_PHONE_LINK, phone.data(), static_cast<int>(phone.size()));
    view.OnOpenPhoneLink();
    EXPECT_EQ(app.opened, std::vector<std::string>{link});
}

}  // namespace
