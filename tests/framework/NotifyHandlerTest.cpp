// The notification dispatcher: which handler each id reaches, that short bodies are ignored,
// and the effects of the handlers on the records, the panes and the boxes.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingFrame.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GameUtil.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRecords.h"
#include "rules/protocol/GameRequests.h"

namespace {

// Notes only the handler's name and ignores the body. Because of override, a name the base class
// does not have fails to compile.
#define RECORD_HANDLER(name) \
    void name(const uint8_t*, int) override { reached.push_back(#name); }

// Replaces the handlers but keeps the base class's Dispatch, so the routing is tested without an
// application or panes.
class RecordingHandler : public CGameNotifyHandler {
public:
    std::vector<std::string> reached;
    RECORD_HANDLER(OnUserStats) RECORD_HANDLER(OnGameAborted) RECORD_HANDLER(OnChatRelay) RECORD_HANDLER(OnTableChat)
    RECORD_HANDLER(OnCallPlayer) RECORD_HANDLER(OnRelayToHall) RECORD_HANDLER(OnLookerLeft)
    RECORD_HANDLER(OnEndSilverShort) RECORD_HANDLER(OnEndScoreShort) RECORD_HANDLER(OnEndScoreOver)
    RECORD_HANDLER(OnEndUserBouts) RECORD_HANDLER(OnEndTableBouts) RECORD_HANDLER(OnEndClosedHours)
    RECORD_HANDLER(OnEndMessage) RECORD_HANDLER(OnShowResult) RECORD_HANDLER(OnSilverMoved)
    RECORD_HANDLER(OnTableMoved) RECORD_HANDLER(OnMemberAmulet) RECORD_HANDLER(OnSeatNames) RECORD_HANDLER(OnRecharge)
    RECORD_HANDLER(OnMoneyUpdate) RECORD_HANDLER(OnGameResult) RECORD_HANDLER(OnShowQrCode)
    RECORD_HANDLER(OnClothingChanged) RECORD_HANDLER(OnMembershipChanged) RECORD_HANDLER(OnLotteryState)
    RECORD_HANDLER(OnLotteryStateEx) RECORD_HANDLER(OnLotteryDraw) RECORD_HANDLER(OnLotteryBroadcast)
    RECORD_HANDLER(OnSystemMessage) RECORD_HANDLER(OnPlayerEntered) RECORD_HANDLER(OnPlayerLeft)
    RECORD_HANDLER(OnRandomSeating)
};

TEST(NotifyHandler, EveryFrameworkIdReachesItsHandler)
{
    // Pairs each id with the text that RECORD_HANDLER makes of the handler's name, so both
    // spellings must agree.
    const std::pair<uint32_t, const char*> routes[] = {
        {NTF_SYSTEM_MESSAGE, "OnSystemMessage"},     {REQ_CALL_PLAYER, "OnCallPlayer"},
        {REQ_CHAT, "OnChatRelay"},                   {NTF_GAME_ABORTED, "OnGameAborted"},
        {NTF_PLAYER_LEFT, "OnPlayerLeft"},           {NTF_PLAYER_ENTERED, "OnPlayerEntered"},
        {NTF_LOOKER_LEFT, "OnLookerLeft"},           {NTF_RELAY_TO_HALL, "OnRelayToHall"},
        {NTF_RANDOM_SEATING, "OnRandomSeating"},     {NTF_USER_STATS, "OnUserStats"},
        {NTF_END_SILVER_SHORT, "OnEndSilverShort"},  {NTF_END_SCORE_SHORT, "OnEndScoreShort"},
        {NTF_END_SCORE_OVER, "OnEndScoreOver"},      {NTF_END_USER_BOUTS, "OnEndUserBouts"},
        {NTF_END_TABLE_BOUTS, "OnEndTableBouts"},    {NTF_END_CLOSED_HOURS, "OnEndClosedHours"},
        {NTF_END_MESSAGE, "OnEndMessage"},           {NTF_TABLE_CHAT, "OnTableChat"},
        {NTF_SHOW_RESULT, "OnShowResult"},           {NTF_SILVER_MOVED, "OnSilverMoved"},
        {NTF_CLOTHING_CHANGED, "OnClothingChanged"}, {NTF_MEMBERSHIP_CHANGED, "OnMembershipChanged"},
        {NTF_TABLE_MOVED, "OnTableMoved"},           {NTF_MEMBER_AMULET, "OnMemberAmulet"},
        {NTF_SEAT_NAMES, "OnSeatNames"},             {NTF_SHOW_QRCODE, "OnShowQrCode"},
        {NTF_LOTTERY_STATE, "OnLotteryState"},       {NTF_LOTTERY_STATE_EX, "OnLotteryStateEx"},
        {NTF_LOTTERY_DRAW, "OnLotteryDraw"},         {NTF_LOTTERY_BROADCAST, "OnLotteryBroadcast"},
        {NTF_RECHARGE, "OnRecharge"},                {NTF_MONEY_UPDATE, "OnMoneyUpdate"},
        {NTF_GAME_RESULT, "OnGameResult"},
    };
    RecordingHandler handler;
    // Four zero bytes serve for every id. Dispatch has to pass them on even where a real handler
    // needs more, so checking the length is left to the handlers.
    const uint8_t body[4] = {};
    for (const auto& [id, name] : routes) {
        handler.reached.clear();
        EXPECT_TRUE(handler.Dispatch(id, body, sizeof body)) << id;
        // Exactly one handler may run per id. The test stops here on a failure, because the next
        // line reads the first entry.
        ASSERT_EQ(handler.reached.size(), 1u) << id;
        EXPECT_EQ(handler.reached[0], name) << id;
    }
    handler.reached.clear();
    // An id without a handler makes Dispatch return false and reaches nothing, so a caller can
    // tell it from a known id.
    for (const uint32_t unknown : {211090u, 0u, 1u, 221080u}) EXPECT_FALSE(handler.Dispatch(unknown, body, sizeof body));
    EXPECT_TRUE(handler.reached.empty());
}

// Tries each id one byte below its limit and then at the limit. A limit is a fixed part plus the
// least that must follow: NTF_SHOW_RESULT has its text at offset 32, so an empty text with its
// final zero gives 33. NTF_USER_STATS has its entries from offset 20, so 20 is a list of none.
TEST(NotifyHandler, BodiesShorterThanTheirFieldsAreIgnored)
{
    // The shortest body each handler acts on when it is all zeros, and what it does then.
    const std::pair<uint32_t, int> shortest[] = {
        {NTF_SYSTEM_MESSAGE, 17}, {REQ_CHAT, 49},           {NTF_TABLE_CHAT, 37},      {NTF_SHOW_QRCODE, 33},
        {NTF_MEMBER_AMULET, 68},  {NTF_SEAT_NAMES, 416},    {NTF_LOTTERY_STATE, 41},   {NTF_LOTTERY_STATE_EX, 25},
        {NTF_LOTTERY_DRAW, 49},   {NTF_LOTTERY_BROADCAST, 53}, {NTF_RECHARGE, 116},    {NTF_MONEY_UPDATE, 156},
        {NTF_GAME_RESULT, 16},    {NTF_END_TABLE_BOUTS, 12}, {NTF_END_MESSAGE, 9},     {NTF_END_CLOSED_HOURS, 12},
        {NTF_SHOW_RESULT, 33},    {NTF_TABLE_MOVED, 20},    {NTF_RANDOM_SEATING, 64},  {REQ_CALL_PLAYER, 20},
        {NTF_USER_STATS, 20},
    };
    for (const auto& [id, length] : shortest) {
        // A new application for each id, since calls, boxes and closes add up over its life.
        CRecordingApp app;
        CGameNotifyHandler handler;
        std::vector<uint8_t> body(length);
        // The buffer has the full length and only the length passed is short, so a handler that
        // ignored it would still read inside the vector and show up by its effect.
        handler.Dispatch(id, body.data(), length - 1);
        // The streamed text is evaluated only when the check fails, and then the list has a first
        // entry.
        EXPECT_TRUE(app.frame.calls.empty()) << id << ": " << app.frame.calls.front();
        EXPECT_TRUE(app.boxes.empty()) << id;
        EXPECT_EQ(app.closes, 0) << id;
        handler.Dispatch(id, body.data(), length);
        // One effect of the three is enough, as some ids call panes while others open a box or
        // close the connection.
        EXPECT_FALSE(app.frame.calls.empty() && app.boxes.empty() && app.closes == 0) << id << " did nothing at " << length;
    }
}

// Builds a zero-filled body and writes each value as four bytes at its offset. Body(16, {{0, 600},
// {12, 50}}) fills bytes 0 to 3 and 12 to 15. Offsets are not checked: offset + 4 must not exceed
// the length.
std::vector<uint8_t> Body(int length, std::initializer_list<std::pair<int, int32_t>> words)
{
    std::vector<uint8_t> body(length);
    for (const auto& [offset, value] : words) std::memcpy(body.data() + offset, &value, sizeof value);
    return body;
}

// Uses a new handler each time, so nothing carries over between calls except through the
// application. The handler is not told which application to act on, so the caller must have a
// CRecordingApp alive.
void Dispatch(uint32_t id, const std::vector<uint8_t>& body)
{
    CGameNotifyHandler handler;
    handler.Dispatch(id, body.data(), static_cast<int>(body.size()));
}

TEST(NotifyHandler, PlayerEnteredFillsTheSeatBetweenGamesOnly)
{
    CRecordingApp app;
    WireUserRecord wire = MakeWire(900, 2, "newcomer");
    // The body is the bare user record, with nothing before or after it.
    std::vector<uint8_t> body(sizeof wire);
    std::memcpy(body.data(), &wire, sizeof wire);

    // The recording table returns this flag from IsClockRunning.
    app.frame.table.clock = true;  // a game runs
    Dispatch(NTF_PLAYER_ENTERED, body);
    EXPECT_EQ(app.GetSeatUserId(2), 0);
    EXPECT_TRUE(app.frame.calls.empty());

    app.frame.table.clock = false;
    // The same body has to be sent again: what came during the game was dropped, not kept for
    // later.
    Dispatch(NTF_PLAYER_ENTERED, body);
    EXPECT_EQ(app.GetSeatUserId(2), 900);
    // Comparing the whole list also fixes the order of the panes: chat, players, table.
    EXPECT_EQ(app.frame.calls, (CallList{"chat.OnPlayerEntered", "players.InsertUser", "table.OnPlayerEntered"}));
}

// A move to another table while a game runs is ignored; between games the own place and the
// seats become the moved table's and the panes learn of it.
TEST(NotifyHandler, TableMoveIsIgnoredDuringAGame)
{
    CRecordingApp app;
    SeatFromHall(app);
    const WireUserRecord moved = MakeWire(900, 2, "neighbour");
    std::vector<uint8_t> body = Body(TABLE_MOVE_RECORDS_OFFSET + sizeof moved,
                                     {{TABLE_MOVE_TABLE_OFFSET, 9}, {TABLE_MOVE_CHAIR_OFFSET, 0}, {TABLE_MOVE_COUNT_OFFSET, 1}});
    std::memcpy(body.data() + TABLE_MOVE_RECORDS_OFFSET, &moved, sizeof moved);
    const int table = app.GetTableNo();
    const int seated = app.GetSeatUserId(CTestGameApp::kChair);

    app.frame.table.clock = true;  // a game runs
    Dispatch(NTF_TABLE_MOVED, body);
    EXPECT_EQ(app.GetTableNo(), table);
    EXPECT_EQ(app.GetSeatUserId(CTestGameApp::kChair), seated);
    EXPECT_EQ(app.GetSeatUserId(2), 0);
    EXPECT_TRUE(app.frame.calls.empty());

    app.frame.table.clock = false;
    Dispatch(NTF_TABLE_MOVED, body);
    EXPECT_EQ(app.GetTableNo(), 9);
    EXPECT_EQ(app.GetChairNo(), 0);
    EXPECT_EQ(app.GetSeatUserId(2), 900);
    EXPECT_EQ(app.GetSeatUserId(CTestGameApp::kChair), 0);
    EXPECT_EQ(app.frame.calls, (CallList{"chat.OnTableMoved", "table.OnTableMoved", "players.ReloadSeatsAfterMove"}));
}

TEST(NotifyHandler, PlayerLeftChecksTheSeatAndEndsTheWatchOfItsChair)
{
    CRecordingApp app(2, 1);  // a looker-on watching chair 2
    SeatFromHall(app);
    *app.GetSeatRecord(2) = MakeUser(700, 2, "watched");
    *app.GetSeatRecord(1) = MakeUser(701, 1, "other");

    Dispatch(NTF_PLAYER_LEFT, Body(32, {{0, 701}, {4, 1}, {28, 9}}));  // another table
    EXPECT_TRUE(app.frame.calls.empty());
    EXPECT_EQ(app.GetSeatUserId(1), 701);

    // Offset 0 holds the user, 4 the chair and 28 the table. Only the table differs from the body
    // above, so the 9 alone made that one be ignored.
    Dispatch(NTF_PLAYER_LEFT, Body(32, {{0, 701}, {4, 1}, {28, 4}}));
    EXPECT_EQ(app.frame.calls, (CallList{"chat.OnPlayerLeft", "players.DeleteUser", "table.OnPlayerLeft"}));
    EXPECT_EQ(app.GetSeatUserId(1), 0);
    EXPECT_TRUE(app.boxes.empty());

    // Chair 2 is the one being watched, so this departure opens a box where that of chair 1 did
    // not. The body has no name in it; the one in the text comes from the seat record.
    Dispatch(NTF_PLAYER_LEFT, Body(32, {{0, 700}, {4, 2}, {28, 4}}));
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, "watched 已经离开，旁观结束。");
    EXPECT_EQ(app.boxes[0].countdown, 30);
    EXPECT_FALSE(app.boxes[0].modal);
}

TEST(NotifyHandler, TableEndNoticesShowTheirBoxes)
{
    CRecordingApp app;
    SeatFromHall(app);
    Dispatch(NTF_END_SILVER_SHORT, Body(4, {{0, 600}}));
    Dispatch(NTF_END_USER_BOUTS, Body(16, {{0, 600}, {12, 50}}));
    // Offset 8 holds the number of time windows, 28 onwards their starts and 60 onwards their
    // ends. Eight starts of four bytes reach from 28 to 60 and eight ends from 60 to 92, the
    // body's length, which is why 9 is refused below. Times are hours * 100 + minutes: 1330 is
    // shown as 13 hours 30 minutes.
    Dispatch(NTF_END_CLOSED_HOURS, Body(92, {{8, 2}, {28, 800}, {32, 1330}, {60, 1200}, {64, 2300}}));
    Dispatch(NTF_END_CLOSED_HOURS, Body(92, {{8, 9}}));  // more windows than the body holds: ignored
    // Four notices but three boxes. The test stops on another count, as the entries are read by
    // index below.
    ASSERT_EQ(app.boxes.size(), 3u);
    EXPECT_EQ(app.boxes[0].text, "left的银子不够了，这一桌游戏结束。");
    EXPECT_EQ(app.boxes[0].countdown, 30);
    EXPECT_EQ(app.boxes[0].type, 65);
    EXPECT_EQ(app.boxes[1].text, "left的总局数超出限制(50局)，这一桌游戏结束。");
    EXPECT_EQ(app.boxes[2].text, "已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n"
                                 "8点00分 ~ 12点00分\r\n13点30分 ~ 23点00分\r\n");
    EXPECT_EQ(app.boxes[2].countdown, 60);
    EXPECT_EQ(app.boxes[2].extraHeight, ScaleY(24));
}

TEST(NotifyHandler, ShowResultClosesTheConnectionAndOffersTheAddress)
{
    struct Case {
        const char* text;
        const char* message;
        const char* address;
    };
    // The bar parts the message from the address. Without a bar, a text that is itself an address
    // leaves the message empty.
    const Case cases[] = {{"成绩|http://a.example/r", "成绩", "http://a.example/r"},
                          {"http://a.example/r", "", "http://a.example/r"}};
    for (const Case& c : cases) {
        CRecordingApp app;
        // The text starts at offset 32; the extra byte stays zero and ends it.
        std::vector<uint8_t> body(32 + std::strlen(c.text) + 1);
        std::memcpy(body.data() + 32, c.text, std::strlen(c.text));
        Dispatch(NTF_SHOW_RESULT, body);
        EXPECT_EQ(app.closes, 1);
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_EQ(app.boxes[0].text, c.message);
        EXPECT_EQ(app.boxes[0].address, c.address);
        EXPECT_EQ(app.boxes[0].countdown, 60);
    }
}

TEST(NotifyHandler, CallsSilverMovesStatsAndAbortsReachTheirPanes)
{
    CRecordingApp app;
    SeatFromHall(app);
    // Offset 16 names the player being called. 42 is somebody else, so the chat hears of it but no
    // sound plays; with the own id both happen.
    Dispatch(REQ_CALL_PLAYER, Body(20, {{0, 600}, {16, 42}}));
    EXPECT_TRUE(app.sounds.empty());
    Dispatch(REQ_CALL_PLAYER, Body(20, {{0, 600}, {16, CTestGameApp::kUserId}}));
    EXPECT_EQ(app.sounds, (std::vector<UINT>{29012}));
    EXPECT_EQ(app.frame.calls, (CallList{"chat.OnCallPlayer", "chat.OnCallPlayer"}));

    app.frame.calls.clear();
    // Offset 4 is the chair and 8 the kind. Each of these three bodies fails on one condition, and
    // none may reach a pane.
    Dispatch(NTF_SILVER_MOVED, Body(28, {{4, CTestGameApp::kChair}, {8, 0}}));  // kind 0
    Dispatch(NTF_SILVER_MOVED, Body(28, {{4, 5}, {8, 1}}));                     // empty seat
    Dispatch(NTF_SILVER_MOVED, Body(28, {{4, 9}, {8, 1}}));                     // no such chair
    EXPECT_TRUE(app.frame.calls.empty());
    Dispatch(NTF_SILVER_MOVED, Body(28, {{4, CTestGameApp::kChair}, {8, 1}}));
    EXPECT_EQ(app.frame.calls, (CallList{"players.OnSilverMoved", "chat.OnSilverMoved", "table.OnSilverMoved"}));

    // Two entries announced, one and a half in the body: only the whole one is applied.
    app.frame.calls.clear();
    // Entries begin at offset 20 and take 52 bytes, with the user at +0, the score at +8 and the
    // silver at +12. The second begins at 72 and would need 124 bytes, but the body ends at 102,
    // so that user's silver must stay at 1234.
    std::vector<uint8_t> stats = Body(20 + 52 + 30, {{0, 2}, {20, 600}, {28, 77}, {32, 8800}, {72, CTestGameApp::kUserId}});
    Dispatch(NTF_USER_STATS, stats);
    EXPECT_EQ(app.FindUser(600)->score, 77);
    EXPECT_EQ(app.FindUser(600)->silver, 8800);
    EXPECT_EQ(app.FindUser(CTestGameApp::kUserId)->silver, 1234);
    // The pane is still refreshed, and only once, although the list was cut short.
    EXPECT_EQ(app.frame.calls, (CallList{"players.UpdateUserStats"}));

    app.frame.calls.clear();
    // Needs no body at all: an empty one still turns auto-close off, resets the table and closes
    // the connection.
    Dispatch(NTF_GAME_ABORTED, {});
    EXPECT_FALSE(app.frame.IsAutoClose());
    EXPECT_EQ(app.frame.calls, (CallList{"table.ResetTable"}));
    EXPECT_EQ(app.closes, 1);
}

}  // namespace
