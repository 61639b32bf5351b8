// The game's notification handler: what each game notification's body does to the panes, the
// game state and the boxes, that short, hostile and out-of-range bodies change nothing, and
// that the ids it does not know reach the framework.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/GameFrameWnd.h"
#include "game/GameSounds.h"
#include "game/GameState.h"
#include "game/ZelkNotifyHandler.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/game/TestZelkApp.h"

namespace {

using Calls = std::vector<std::string>;

// Joins a call's name and its numbers into one comparable line: the first value follows a colon,
// later ones a comma, so Str("table.OnPassed", {2, 1, 1}) gives "table.OnPassed:2,1,1". Flags
// arrive as 0 or 1. An empty name gives just ":10,1,...", which the box recorder relies on.
std::string Str(const char* name, std::initializer_list<long long> values)
{
    std::string text = name;
    const char* sep = ":";
    for (const long long v : values) {
        text += sep;
        text += std::to_string(v);
        sep = ",";
    }
    return text;
}

// Chairs run 0 to 2; both -1 and 3 count as out of range.
bool BadChair(int chair)
{
    return chair < 0 || chair > 2;
}

// The count is tested before the loop, so a count of 37 is bad without any card being read. 36
// cards are allowed, and card numbers 0 to 107.
bool BadCards(uint32_t count, const int32_t* cards)
{
    if (count > 36) return true;
    for (uint32_t i = 0; i < count; ++i)
        if (cards[i] < 0 || cards[i] > 107) return true;
    return false;
}

// Every call is recorded; a chair or a card list out of range is recorded as a violation.
class RecordingTable : public CGameTableHooks, public IZelkTableEvents {
public:
    // Not owned, and null until NotifyApp's constructor sets it. All the panes get the same list,
    // so the recorded order also shows which pane was called before which.
    Calls* calls = nullptr;
    // What IsClockRunning answers; a test sets it to make the table look as if a game is under
    // way.
    bool clock = false;
    bool IsClockRunning() override { return clock; }
    void ResetTable() override { calls->push_back("table.ResetTable"); }
    void OnGameStart() override { calls->push_back("table.OnGameStart"); }
    void OnGameEnd(const GameResultRecord& r) override { calls->push_back(Str("table.OnGameEnd", {r.BaseScore})); }
    void OnCardsThrown(const ThrowNotice& n) override
    {
        Check(BadChair(n.Chair) || BadChair(n.NextChair) || BadCards(n.CardCount, n.Cards));
        // Throw(1, 2, 3) is recorded as "1,2,3,10,2": chair, next chair, card count, first card,
        // and the rewards word that Throw writes at 0x40. The first card alone stands for the list
        // here; Check has already looked at the others.
        calls->push_back(Str("table.OnCardsThrown", {n.Chair, n.NextChair, n.CardCount, n.Cards[0], n.Rewards}));
    }
    void OnPassed(const PassNotice& n) override
    {
        Check(BadChair(n.Chair) || BadChair(n.NextChair));
        calls->push_back(Str("table.OnPassed", {n.Chair, n.NextChair, n.NewRound}));
    }
    void OnGiveUpJokers(int chair, int next) override
    {
        Check(BadChair(chair) || BadChair(next));
        calls->push_back(Str("table.OnGiveUpJokers", {chair, next}));
    }
    void OnShowCards(const ThrowNotice& n) override
    {
        // The next chair is deliberately left out of the check: the case "shown cards" sends 9 as
        // the next chair and still expects the call.
        Check(BadChair(n.Chair) || BadCards(n.CardCount, n.Cards));
        calls->push_back(Str("table.OnShowCards", {n.Chair, n.CardCount}));
    }
    void OnPlayerOffline(int chair, uint32_t state) override
    {
        Check(BadChair(chair));
        calls->push_back(Str("table.OnPlayerOffline", {chair, state}));
    }
    void OnPlayerStarted(int chair) override
    {
        Check(BadChair(chair));
        calls->push_back(Str("table.OnPlayerStarted", {chair}));
    }
    void OnLookOnCards(const LookOnCardsNotice& n) override
    {
        Check(BadChair(n.Chair) || BadCards(n.CardCount, n.Cards));
        calls->push_back(Str("table.OnLookOnCards", {n.Chair, n.CardCount}));
    }
    void OnLookPermission(int looker, bool allow) override
    {
        // The looker is a user id such as 900, not a chair, so no range check applies.
        calls->push_back(Str("table.OnLookPermission", {looker, allow}));
    }
    void SetPhoneLink(const char* text, int length) override
    {
        std::string call = "table.SetPhoneLink:";
        // Copies by the given length and not up to a terminator, so a wrong length from the
        // handler shows up in the recorded text.
        call.append(text, static_cast<size_t>(length));
        calls->push_back(call);
    }
    void ShowWaitAnimation(bool on) override { calls->push_back(Str("table.ShowWaitAnimation", {on})); }
    // Seats here are not limited to 0..2: the waiting case expects marks 0, 2 and 3, so BadChair
    // must not be applied.
    void RepaintReadyMark(int seat) override { calls->push_back(Str("table.RepaintReadyMark", {seat})); }

    // Runs before the call itself is recorded and adds an entry of its own. A bad argument
    // therefore breaks the exact list comparisons, and the random-body test can search for the
    // word.
    void Check(bool bad)
    {
        if (bad) calls->push_back("VIOLATION");
    }
};

class RecordingChat : public CGameChatHooks, public IZelkChatEvents {
public:
    Calls* calls = nullptr;
    void ShowRoundBanner() override { calls->push_back("chat.ShowRoundBanner"); }
    void ShowPlayerStarted(int userId) override { calls->push_back(Str("chat.ShowPlayerStarted", {userId})); }
    void ShowLookPermission(const LookPermissionBody& b) override
    {
        calls->push_back(Str("chat.ShowLookPermission", {b.Seat.UserId, b.LookerUserId, b.Allow}));
    }
};

class RecordingPlayers : public CGamePlayerHooks, public IZelkPlayerEvents {
public:
    Calls* calls = nullptr;
    void UpdateSeatStats(const GameResultRecord& r) override
    {
        calls->push_back(Str("players.UpdateSeatStats", {r.BaseScore}));
    }
    void ShowLookAskPopup(int looker) override { calls->push_back(Str("players.ShowLookAskPopup", {looker})); }
    void ShowExitRequest(int requester, const char* reason) override
    {
        // The reason is read up to its terminator, so the handler has to pass a terminated string
        // even when the body's 64 reason bytes hold none.
        calls->push_back(Str("players.ShowExitRequest", {requester}) + ":" + reason);
    }
};

class RecordingAdvert : public IZelkAdvertEvents {
public:
    Calls* calls = nullptr;
    // Null until a test supplies a real window.
    HWND window = nullptr;
    void RefreshRanking() override { calls->push_back("advert.RefreshRanking"); }
    HWND GetAdvertWindow() const override { return window; }
};

// Owns the four recording panes and hands out pointers to them, so these are valid only as long as
// the frame lives. Clearing hasAdvert makes GetAdvertEvents return null, which is how a test takes
// the advert pane away.
class TestFrame : public CGameFrameWnd, public IZelkAdvertHolder {
public:
    RecordingTable table;
    RecordingChat chat;
    RecordingPlayers players;
    RecordingAdvert advert;
    bool hasAdvert = true;
    CGameTableHooks* GetTableView() override { return &table; }
    CGameChatHooks* GetChatView() override { return &chat; }
    CGamePlayerHooks* GetPlayerView() override { return &players; }
    IZelkAdvertEvents* GetAdvertEvents() override { return hasAdvert ? &advert : nullptr; }
};

// Sounds, chat lines and boxes go into the call list instead of the screen.
class NotifyApp : public CTestZelkApp {
public:
    Calls calls;
    TestFrame frame;
    // Ties every recorder to this app's list and makes the frame the main window. The handler is
    // constructed without the app or the frame, so a test must create a NotifyApp before it
    // dispatches anything.
    NotifyApp(int chair, bool lookerOn) : CTestZelkApp(chair, kUserId, lookerOn)
    {
        frame.table.calls = frame.chat.calls = frame.players.calls = frame.advert.calls = &calls;
        m_pMainWnd = &frame;
    }
    // The frame is a member and is destroyed before the base class destructor runs; clearing the
    // pointer first keeps the base from seeing a dead window.
    ~NotifyApp() override { m_pMainWnd = nullptr; }
    void PlaySound(UINT id, DWORD) override { calls.push_back(Str("sound", {id})); }
    void AddChatLine(const char* text) override { calls.push_back(std::string("line:") + text); }
    void CloseConnection() override { calls.push_back("close"); }
    void ShowModelessBox(const char* text, const char* ok, const char* cancel, int countdown, int type,
                         int extraHeight, int extraWidth, BOOL hideCancel, BOOL focusOk) override
    {
        // Written as text|ok|cancel followed by the six numbers in parameter order, for example
        // "...|确定|取消:10,1,20,-50,1,0".
        calls.push_back(std::string("box:") + text + "|" + ok + "|" + cancel +
                        Str("", {countdown, type, extraHeight, extraWidth, hideCancel, focusOk}));
    }
};

using Bytes = std::vector<uint8_t>;

// Builds a zeroed body of the given size and copies 32-bit words to byte offsets. Offsets are not
// checked: each must leave room for four bytes within size, so a case for a truncated field leaves
// that word out and keeps only the shorter size.
Bytes Body(int size, std::initializer_list<std::pair<int, int32_t>> words)
{
    Bytes body(size, 0);
    for (const auto& [offset, value] : words) std::memcpy(body.data() + offset, &value, 4);
    return body;
}

// A throw notice of n cards 10, 11, ... with exactly the bytes the cards need.
Bytes Throw(int chair, int next, uint32_t n, int extraBytes = 0, int32_t firstCard = 10)
{
    // The count stands at 0x50 and the cards start at 0x54, so three cards make 84 + 12 = 96
    // bytes. An extraBytes of -1 cuts into the last card, while 4 * 33 pads the body to the full
    // 36 card slots, 228 bytes.
    Bytes body = Body(0x54 + 4 * static_cast<int>(n) + extraBytes,
                      {{0x04, chair}, {0x08, next}, {0x14, 5}, {0x40, 2}, {0x50, static_cast<int32_t>(n)}});
    // Stops at the first card that does not fit whole. With three cards and 95 bytes, the third
    // would end at 96 and is not written.
    for (uint32_t i = 0; i < n && 0x58 + 4 * i <= body.size(); ++i) {
        // Only the first card can be given a bad value; the rest count up from 11, so a refused
        // body has exactly one card to blame.
        const int32_t card = i == 0 ? firstCard : static_cast<int32_t>(10 + i);
        std::memcpy(body.data() + 0x54 + 4 * i, &card, 4);
    }
    return body;
}

Bytes LookOn(int chair, uint32_t n, int extraBytes = 0)
{
    // A 12-byte head with the chair at 4 and the count at 8, then the cards. 36 cards take 156
    // bytes; with -4 the count still says 36 but only 35 cards are present.
    Bytes body = Body(12 + 4 * static_cast<int>(n) + extraBytes, {{4, chair}, {8, static_cast<int32_t>(n)}});
    for (uint32_t i = 0; i < n && 16 + 4 * i <= body.size(); ++i) {
        const int32_t card = static_cast<int32_t>(20 + i);
        std::memcpy(body.data() + 12 + 4 * i, &card, 4);
    }
    return body;
}

Bytes PhoneLink(int32_t declared, const std::string& text)
{
    Bytes body = Body(4, {{0, declared}});
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

Bytes ExitRequest(int32_t requester, const std::string& reason)
{
    Bytes body = Body(80, {{0, requester}, {12, 1}});
    // The reason field is 64 bytes at offset 16. A shorter reason is ended by the zeros already
    // there; one of 64 bytes fills the field with no terminator, and the expected text is then its
    // first 63 characters.
    std::memcpy(body.data() + 16, reason.data(), reason.size() < 64 ? reason.size() : 64);
    return body;
}

// The default size is the smallest the cases show as accepted: 371 bytes have no effect. The game
// number becomes the state's round and the word at 0x08 its base score.
Bytes Start(int32_t gameNumber, int32_t baseScore, int size = 372)
{
    return Body(size, {{0x00, gameNumber}, {0x08, baseScore}, {0x10, 0x100}});
}

// The score at 0x098 is the value that the table and player recorders write down, which shows that
// both panes received this record. A body of 1075 bytes is refused.
Bytes Result(int32_t baseScore, int size = 1076)
{
    return Body(size, {{0x098, baseScore}});
}

// One notification and the complete, ordered list of calls it must cause. An empty effect means
// that the body is refused or ignored without a trace, not that the result is left unchecked.
struct Case {
    const char* what;
    uint32_t id;
    Bytes body;
    Calls effect;
};

// The name the chat lines are expected to show for users 7001 and 7002 alike, so the leave answer,
// which names both, contains it twice.
const char* const kOther1 = "other";

// These cases assume a player in chair 0, with look requests accepted and seat 2's user marked
// unwelcome. Many come in pairs around a limit: a pass of 16 bytes works and one of 15 does
// nothing. When a field is added to a body, both sides of its limit need to move.
std::vector<Case> PlayerCases()
{
    const std::string exitLine = std::string("line: <c=2906200>") + kOther1 + "请求退出 \r\n";
    return {
        {"start of chair 1", REQ_START_GAME, Body(32, {{0, 7001}, {12, 1}}),
         {"chat.ShowPlayerStarted:7001", "table.OnPlayerStarted:1"}},
        {"start without its chair", REQ_START_GAME, Body(15, {{0, 7001}}), {}},
        {"start of chair 3", REQ_START_GAME, Body(32, {{0, 7001}, {12, 3}}), {}},
        {"game start", NTF_GAME_START, Start(12, 50),
         {"chat.ShowRoundBanner", "table.OnGameStart", "advert.RefreshRanking", "sound:2001"}},
        {"game start one byte short", NTF_GAME_START, Start(12, 50, 371), {}},
        {"game end", NTF_GAME_END, Result(40),
         {"players.UpdateSeatStats:40", "table.OnGameEnd:40", "advert.RefreshRanking"}},
        {"game end one byte short", NTF_GAME_END, Result(40, 1075), {}},
        {"end notice", NTF_GAME_END_NOTICE, Body(8, {{0, 1}}), {}},
        {"waiting for players", NTF_WAIT_PLAYERS, {},
         {"table.RepaintReadyMark:0", "table.RepaintReadyMark:2", "table.RepaintReadyMark:3",
          "table.ShowWaitAnimation:1"}},
        {"look request", REQ_LOOK_ASK, Body(4, {{0, 900}}), {"players.ShowLookAskPopup:900"}},
        {"look request without its asker", REQ_LOOK_ASK, Body(3, {}), {}},
        {"look request of an unwelcome looker-on", REQ_LOOK_ASK, Body(4, {{0, 7002}}), {}},
        {"look permission", NTF_LOOK_PERMISSION, Body(40, {{0, 7001}, {16, 900}, {20, 0}}),
         {"table.OnLookPermission:900,0", "chat.ShowLookPermission:7001,900,0"}},
        {"look permission up to its flag", NTF_LOOK_PERMISSION, Body(24, {{0, 7001}, {16, 900}, {20, 1}}),
         {"table.OnLookPermission:900,1", "chat.ShowLookPermission:7001,900,1"}},
        {"look permission without its flag", NTF_LOOK_PERMISSION, Body(23, {{16, 900}}), {}},
        {"throw of three", NTF_CARDS_THROWN, Throw(1, 2, 3), {"table.OnCardsThrown:1,2,3,10,2"}},
        {"throw of the whole record", NTF_CARDS_THROWN, Throw(1, 2, 3, 4 * 33), {"table.OnCardsThrown:1,2,3,10,2"}},
        {"throw of 36", NTF_CARDS_THROWN, Throw(0, 1, 36), {"table.OnCardsThrown:0,1,36,10,2"}},
        {"throw of 37", NTF_CARDS_THROWN, Throw(0, 1, 37), {}},
        {"throw of a huge count", NTF_CARDS_THROWN, Throw(0, 1, 0x80000001u, 0), {}},
        {"throw missing its last card", NTF_CARDS_THROWN, Throw(1, 2, 3, -1), {}},
        {"throw without its count", NTF_CARDS_THROWN, Body(0x53, {{4, 1}, {8, 2}}), {}},
        {"throw by chair 3", NTF_CARDS_THROWN, Throw(3, 2, 3), {}},
        {"throw passing to chair -1", NTF_CARDS_THROWN, Throw(1, -1, 3), {}},
        {"throw of card 108", NTF_CARDS_THROWN, Throw(1, 2, 3, 0, 108), {}},
        {"throw of card -1", NTF_CARDS_THROWN, Throw(1, 2, 3, 0, -1), {}},
        {"shown cards", NTF_SHOW_CARDS, Throw(2, 9, 4), {"table.OnShowCards:2,4"}},
        {"shown cards of chair 7", NTF_SHOW_CARDS, Throw(7, 0, 4), {}},
        {"shown cards of 40", NTF_SHOW_CARDS, Throw(2, 0, 40), {}},
        {"looked-on hand", NTF_LOOKON_CARDS, LookOn(1, 36), {"table.OnLookOnCards:1,36"}},
        {"looked-on hand one card short", NTF_LOOKON_CARDS, LookOn(1, 36, -4), {}},
        {"looked-on hand of 37", NTF_LOOKON_CARDS, LookOn(1, 37), {}},
        {"looked-on hand of chair -2", NTF_LOOKON_CARDS, LookOn(-2, 3), {}},
        {"pass", NTF_PASSED, Body(16, {{4, 2}, {8, 1}, {12, 1}}), {"table.OnPassed:2,1,1"}},
        {"pass without its round flag", NTF_PASSED, Body(15, {{4, 2}, {8, 1}}), {}},
        {"pass to chair 3", NTF_PASSED, Body(16, {{4, 2}, {8, 3}}), {}},
        {"dropped out", NTF_PLAYER_OFFLINE, Body(20, {{12, 2}, {16, 1}}), {"table.OnPlayerOffline:2,1"}},
        {"dropped out without its state", NTF_PLAYER_OFFLINE, Body(19, {{12, 2}}), {}},
        {"dropped out at chair 8", NTF_PLAYER_OFFLINE, Body(20, {{12, 8}, {16, 1}}), {}},
        {"leave request", REQ_EXIT_REQUEST, ExitRequest(7002, "家里有事"),
         {"players.ShowExitRequest:7002:家里有事", exitLine}},
        {"leave request with an unterminated reason", REQ_EXIT_REQUEST, ExitRequest(7002, std::string(64, 'x')),
         {"players.ShowExitRequest:7002:" + std::string(63, 'x'), exitLine}},
        {"leave request up to its reason", REQ_EXIT_REQUEST, Body(16, {{0, 7002}}),
         {"players.ShowExitRequest:7002:", exitLine}},
        {"leave request without its requester", REQ_EXIT_REQUEST, Body(3, {}), {}},
        {"my own leave request", REQ_EXIT_REQUEST, ExitRequest(CTestZelkApp::kUserId, "x"), {}},
        {"leave answer", REQ_EXIT_ANSWER, Body(40, {{0, 7002}, {16, 7001}, {20, 1}}),
         {std::string("line: <c=2906200>") + kOther1 + "答应" + kOther1 + "的退出请求 \r\n"}},
        {"leave refusal", REQ_EXIT_ANSWER, Body(24, {{0, 7002}, {16, 7001}, {20, 0}}),
         {std::string("line: <c=2906200>") + kOther1 + "拒绝" + kOther1 + "的退出请求 \r\n"}},
        {"leave answer without its flag", REQ_EXIT_ANSWER, Body(23, {{0, 7002}, {16, 7001}}), {}},
        {"phone link", NTF_PHONE_LINK, PhoneLink(19, "https://example.org"),
         {"table.SetPhoneLink:https://example.org"}},
        {"phone link shorter than its text", NTF_PHONE_LINK, PhoneLink(8, "https://example.org"),
         {"table.SetPhoneLink:https://"}},
        {"phone link longer than the body", NTF_PHONE_LINK, PhoneLink(20, "https://example.org"), {}},
        {"phone link of length 0", NTF_PHONE_LINK, PhoneLink(0, "https://example.org"), {}},
        {"phone link of length -1", NTF_PHONE_LINK, PhoneLink(-1, "https://example.org"), {}},
        {"phone link without its length", NTF_PHONE_LINK, Body(3, {}), {}},
        {"give-up", REQ_GIVE_UP_JOKERS, Body(20, {{12, 1}, {16, 0}}), {"table.OnGiveUpJokers:1,0"}},
        {"give-up without the next chair", REQ_GIVE_UP_JOKERS, Body(19, {{12, 1}}), {}},
        {"give-up passing to chair 3", REQ_GIVE_UP_JOKERS, Body(20, {{12, 1}, {16, 3}}), {}},
    };
}

TEST(ZelkNotifyHandler, EachGameNotificationHasItsEffect)
{
    for (const Case& c : PlayerCases()) {
        // A new app, state and handler for each case, so no call or game state carries over to the
        // next one.
        NotifyApp app(0, false);
        // Makes user 7002 unwelcome, so the same look request that opens a popup for user 900 is
        // dropped for 7002.
        app.GetSeatRecord(2)->isUnwelcome = 1;
        CGameState state;
        const int reject = 0;
        CZelkNotifyHandler handler(state, reject);
        // The result must be true for refused bodies too: it says that the id was recognised, not
        // that the body was accepted. An empty body goes in as a null pointer with size 0.
        EXPECT_TRUE(handler.Dispatch(c.id, c.body.empty() ? nullptr : c.body.data(), static_cast<int>(c.body.size())))
            << c.what;
        EXPECT_EQ(app.calls, c.effect) << c.what;
    }
}

TEST(ZelkNotifyHandler, GameStartAndEndMoveTheGameState)
{
    NotifyApp app(0, false);
    CGameState state;
    const int reject = 0;
    CZelkNotifyHandler handler(state, reject);
    const Bytes start = Start(12, 50);
    handler.Dispatch(NTF_GAME_START, start.data(), static_cast<int>(start.size()));
    EXPECT_TRUE(state.IsPlaying());
    EXPECT_EQ(state.GetRound(), 12);
    EXPECT_EQ(state.GetBaseScore(), 50);
    const Bytes end = Result(40);
    handler.Dispatch(NTF_GAME_END, end.data(), static_cast<int>(end.size()));
    EXPECT_FALSE(state.IsPlaying());
    // The random-seating start does what a game start does.
    app.calls.clear();
    // Uses the same body as the first start, after the end has stopped play, so IsPlaying can only
    // be true again through this call. The list was emptied first; otherwise it would still hold
    // the calls of the first start and the end.
    handler.OnRandomSeatingStart(start.data(), static_cast<int>(start.size()));
    EXPECT_TRUE(state.IsPlaying());
    EXPECT_EQ(app.calls, (Calls{"chat.ShowRoundBanner", "table.OnGameStart", "advert.RefreshRanking", "sound:2001"}));
}

// A looker-on is asked nothing about the watched cards, but is asked about a player's leave as
// every receiver is: the popup and the chat line.
TEST(ZelkNotifyHandler, WatchingIgnoresLookRequestsButNotLeaveRequests)
{
    const Bytes ask = Body(4, {{0, 900}});
    const Bytes leave = ExitRequest(7002, "x");
    {
        NotifyApp app(1, true);  // a looker-on of chair 1
        CGameState state;
        const int reject = 0;
        CZelkNotifyHandler handler(state, reject);
        // True although nothing happens: the request is consumed here even when the receiver is
        // only watching.
        EXPECT_TRUE(handler.Dispatch(REQ_LOOK_ASK, ask.data(), 4));
        EXPECT_EQ(app.calls, Calls{});
        EXPECT_TRUE(handler.Dispatch(REQ_EXIT_REQUEST, leave.data(), static_cast<int>(leave.size())));
        const std::string line = std::string("line: <c=2906200>") + app.GetUserName(7002).GetString() + "请求退出 \r\n";
        EXPECT_EQ(app.calls, (Calls{"players.ShowExitRequest:7002:x", line}));
    }
    {
        NotifyApp app(1, false);
        CGameState state;
        // Not const, unlike in the other tests, because it changes while the handler is alive. The
        // handler has to refer to this variable; a value copied at construction would keep
        // refusing.
        int reject = 1;
        CZelkNotifyHandler handler(state, reject);
        handler.Dispatch(REQ_LOOK_ASK, ask.data(), 4);
        EXPECT_EQ(app.calls, Calls{});
        reject = 0;  // the setting is read at each request
        handler.Dispatch(REQ_LOOK_ASK, ask.data(), 4);
        EXPECT_EQ(app.calls, Calls{"players.ShowLookAskPopup:900"});
    }
}

TEST(ZelkNotifyHandler, WaitingForPlayersDuringAGameDoesNothing)
{
    NotifyApp app(0, false);
    // With the clock stopped, the same notification repaints three ready marks and shows the wait
    // animation; the clock is the only difference from that case.
    app.frame.table.clock = true;
    CGameState state;
    const int reject = 0;
    CZelkNotifyHandler handler(state, reject);
    EXPECT_TRUE(handler.Dispatch(NTF_WAIT_PLAYERS, nullptr, 0));
    EXPECT_EQ(app.calls, Calls{});
}

TEST(ZelkNotifyHandler, AdvertTextIsPostedToTheAdvertPaneAsACopy)
{
    NotifyApp app(0, false);
    CGameState state;
    const int reject = 0;
    CZelkNotifyHandler handler(state, reject);
    // A message-only window: it is never displayed but has a message queue on this thread, so the
    // test can fetch what the handler posts without running a message loop.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    app.frame.advert.window = window;
    // The text runs to the end of the body without a terminator: the copy stops there.
    Bytes body(32, 0);
    const std::string address = "https://ads.example/p";
    // The address follows a 32-byte head, so the body is 32 + 21 = 53 bytes and ends on the last
    // letter.
    body.insert(body.end(), address.begin(), address.end());
    handler.Dispatch(NTF_ADVERT_TEXT, body.data(), static_cast<int>(body.size()));
    MSG msg;
    // PM_REMOVE takes the message out of the queue, so the peek at the end of the test can find
    // only something posted later.
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_ADVERT_TEXT, WM_ADVERT_TEXT, PM_REMOVE));
    char* copy = reinterpret_cast<char*>(msg.wParam);
    EXPECT_STREQ(copy, address.c_str());
    // The message carries a heap copy in wParam, because a posted message may be read after the
    // body is gone. Whoever receives it has to free it with delete[], here the test.
    delete[] copy;
    // Nothing without a text, or without the pane.
    handler.Dispatch(NTF_ADVERT_TEXT, body.data(), 32);
    app.frame.hasAdvert = false;
    handler.Dispatch(NTF_ADVERT_TEXT, body.data(), static_cast<int>(body.size()));
    // Covers both dispatches above: a 32-byte body that stops where the text would begin, and a
    // full body with no advert pane to take it.
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_ADVERT_TEXT, WM_ADVERT_TEXT, PM_REMOVE));
    DestroyWindow(window);
}

TEST(ZelkNotifyHandler, AbortedGameShowsWhoLeftAndTheDeductions)
{
    // The word at 8 picks the text: 1 gives the forced exit with its deductions, 0 the plain
    // departure even though the amounts are present. The amounts are sent negative and shown
    // positive, so -300 at 24 and -20 at 20 read as 扣除300两,20分.
    struct AbortCase {
        Bytes body;
        std::string text;
    } cases[] = {
        {Body(28, {{4, 2}, {8, 1}, {20, -20}, {24, -300}}), "other 已经强行退出，游戏结束。(扣除300两,20分)"},
        {Body(28, {{4, 2}, {8, 0}, {20, -20}, {24, -300}}), "other 已经离开，游戏结束。"},
        // Too short for its fields, or naming no chair: only that the game ended.
        {Body(27, {{4, 2}, {8, 1}}), " 已经离开，游戏结束。"},
        {Body(28, {{4, 5}, {8, 0}}), " 已经离开，游戏结束。"},
    };
    for (const AbortCase& c : cases) {
        NotifyApp app(0, false);
        CGameState state;
        const int reject = 0;
        CZelkNotifyHandler handler(state, reject);
        EXPECT_TRUE(handler.Dispatch(NTF_GAME_ABORTED, c.body.data(), static_cast<int>(c.body.size())));
        // Must stop the test on an empty list, since front and back on an empty vector are
        // undefined.
        ASSERT_FALSE(app.calls.empty());
        // Only the first and last calls are fixed: the table is reset before the box appears.
        // Calls in between may change without breaking this test.
        EXPECT_EQ(app.calls.front(), "table.ResetTable");
        EXPECT_EQ(app.calls.back(), "box:" + c.text + "|确定|取消:10,1,20,-50,1,0");
    }
}

TEST(ZelkNotifyHandler, OtherIdsReachTheFramework)
{
    NotifyApp app(0, false);
    CGameState state;
    const int reject = 0;
    CZelkNotifyHandler handler(state, reject);
    const uint8_t body[4] = {};
    // An aborted game with no body at all is still handled and still resets the table.
    EXPECT_TRUE(handler.Dispatch(NTF_GAME_ABORTED, body, 0));
    EXPECT_EQ(app.calls.front(), "table.ResetTable");
    // False marks an id that was not handled, as opposed to a refused body of a known id, which
    // returns true.
    EXPECT_FALSE(handler.Dispatch(999999, body, sizeof body));
}

TEST(ZelkNotifyHandler, HostileBodiesNeverReachThePanesOutOfRange)
{
    const uint32_t ids[] = {REQ_START_GAME,     NTF_GAME_START,  NTF_GAME_END,     NTF_ADVERT_TEXT,
                            REQ_LOOK_ASK,       NTF_LOOK_PERMISSION, NTF_CARDS_THROWN, NTF_SHOW_CARDS,
                            NTF_LOOKON_CARDS,   NTF_PASSED,      NTF_PLAYER_OFFLINE, REQ_EXIT_REQUEST,
                            REQ_EXIT_ANSWER,    NTF_PHONE_LINK,  REQ_GIVE_UP_JOKERS, NTF_WAIT_PLAYERS};
    // One app and one handler serve all the bodies, so effects of earlier notifications stay in
    // place for later ones, unlike in the case table.
    NotifyApp app(0, false);
    CGameState state;
    const int reject = 0;
    CZelkNotifyHandler handler(state, reject);
    // The fixed seed produces the same bodies on every run, so a failure can be repeated.
    std::mt19937 random(7);
    int reached = 0;
    for (int round = 0; round < 400; ++round) {
        for (const uint32_t id : ids) {
            // Small words make chairs and counts that are often in range and often just outside.
            Bytes body(random() % 260);
            // Fills whole words only; a body of 10 bytes gets two words and two zero bytes. Sizes
            // stay below 260, so here game start and game end are tried only with bodies too short
            // for them.
            for (size_t i = 0; i + 4 <= body.size(); i += 4) {
                // Gives -2 to 37, which crosses both chair limits and goes one past the 36-card
                // limit. The cast comes before the subtraction so that small values turn negative
                // instead of wrapping around as unsigned.
                const int32_t word = static_cast<int32_t>(random() % 40) - 2;
                std::memcpy(body.data() + i, &word, 4);
            }
            app.calls.clear();
            handler.Dispatch(id, body.data(), static_cast<int>(body.size()));
            for (const std::string& call : app.calls) {
                EXPECT_NE(call, "VIOLATION") << id;
                if (call.rfind("table.SetPhoneLink:", 0) == 0) {
                    // 19 is the length of the "table.SetPhoneLink:" prefix and 4 that of the
                    // length word in the body. The link passed on may be no longer than the bytes
                    // that really followed that word.
                    EXPECT_LE(call.size() - 19, body.size() - 4) << id;
                }
            }
            reached += static_cast<int>(app.calls.size());
        }
    }
    EXPECT_GT(reached, 100);  // the bodies were not all refused
}

}  // namespace
