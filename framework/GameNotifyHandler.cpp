/*
 * Routes a framework notification by its id to one virtual handler, which checks the body, updates
 * the application's user records where needed and then tells the panes of the main frame. Bodies
 * are read by byte offset, so the length check comes before any read. Where a handler changes
 * records itself, it does so before calling the panes, because the player pane draws from the
 * records and not from the body. A record that is to be cleared is cleared last, while table-end
 * notices share one path that formats, logs and shows a timed modeless box.
 */
#include "framework/GameNotifyHandler.h"

#include <cstring>

#include "framework/GameApp.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameHallLink.h"
#include "framework/GameText.h"
#include "framework/GameUtil.h"
#include "net/PvkLog.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"

namespace {

using Handler = void (CGameNotifyHandler::*)(const uint8_t*, int);

// Pairs an id with a pointer to a virtual member. A call through such a pointer still picks the
// override of the object's class, so a derived handler needs no table of its own for these ids.
struct Route {
    uint32_t id;
    Handler handler;
};

// Dispatch scans this from the top and stops at the first match, so a second row with the same id
// would never run. A new notification needs a row here as well as a handler; without the row
// Dispatch returns false for it. Request ids can stand here too, as REQ_CALL_PLAYER and REQ_CHAT
// do.
constexpr Route kRoutes[] = {
    {NTF_SYSTEM_MESSAGE, &CGameNotifyHandler::OnSystemMessage},
    {REQ_CALL_PLAYER, &CGameNotifyHandler::OnCallPlayer},
    {REQ_CHAT, &CGameNotifyHandler::OnChatRelay},
    {NTF_GAME_ABORTED, &CGameNotifyHandler::OnGameAborted},
    {NTF_PLAYER_LEFT, &CGameNotifyHandler::OnPlayerLeft},
    {NTF_PLAYER_ENTERED, &CGameNotifyHandler::OnPlayerEntered},
    {NTF_LOOKER_LEFT, &CGameNotifyHandler::OnLookerLeft},
    {NTF_RELAY_TO_HALL, &CGameNotifyHandler::OnRelayToHall},
    {NTF_RANDOM_SEATING, &CGameNotifyHandler::OnRandomSeating},
    {NTF_USER_STATS, &CGameNotifyHandler::OnUserStats},
    {NTF_END_SILVER_SHORT, &CGameNotifyHandler::OnEndSilverShort},
    {NTF_END_SCORE_SHORT, &CGameNotifyHandler::OnEndScoreShort},
    {NTF_END_SCORE_OVER, &CGameNotifyHandler::OnEndScoreOver},
    {NTF_END_USER_BOUTS, &CGameNotifyHandler::OnEndUserBouts},
    {NTF_END_TABLE_BOUTS, &CGameNotifyHandler::OnEndTableBouts},
    {NTF_END_CLOSED_HOURS, &CGameNotifyHandler::OnEndClosedHours},
    {NTF_END_MESSAGE, &CGameNotifyHandler::OnEndMessage},
    {NTF_TABLE_CHAT, &CGameNotifyHandler::OnTableChat},
    {NTF_SHOW_RESULT, &CGameNotifyHandler::OnShowResult},
    {NTF_SILVER_MOVED, &CGameNotifyHandler::OnSilverMoved},
    {NTF_CLOTHING_CHANGED, &CGameNotifyHandler::OnClothingChanged},
    {NTF_MEMBERSHIP_CHANGED, &CGameNotifyHandler::OnMembershipChanged},
    {NTF_TABLE_MOVED, &CGameNotifyHandler::OnTableMoved},
    {NTF_MEMBER_AMULET, &CGameNotifyHandler::OnMemberAmulet},
    {NTF_SEAT_NAMES, &CGameNotifyHandler::OnSeatNames},
    {NTF_SHOW_QRCODE, &CGameNotifyHandler::OnShowQrCode},
    {NTF_LOTTERY_STATE, &CGameNotifyHandler::OnLotteryState},
    {NTF_LOTTERY_STATE_EX, &CGameNotifyHandler::OnLotteryStateEx},
    {NTF_LOTTERY_DRAW, &CGameNotifyHandler::OnLotteryDraw},
    {NTF_LOTTERY_BROADCAST, &CGameNotifyHandler::OnLotteryBroadcast},
    {NTF_RECHARGE, &CGameNotifyHandler::OnRecharge},
    {NTF_MONEY_UPDATE, &CGameNotifyHandler::OnMoneyUpdate},
    {NTF_GAME_RESULT, &CGameNotifyHandler::OnGameResult},
};

// Smallest bodies: the end of the last field a handler reads (a text field needs one byte).
constexpr int CALL_PLAYER_MIN = 20;
constexpr int CHAT_RELAY_MIN = 49;
constexpr int PLAYER_LEFT_MIN = PLAYER_LEFT_BODY_SIZE;
// The seat records start at this offset; the word at +8 says how many follow.
constexpr int RANDOM_SEATING_HEAD = 64;
constexpr int USER_STATS_HEAD = 20;
// The last field of an entry is the 32-byte level title at +20, which ends at 52.
constexpr int USER_STATS_ENTRY = 52;
constexpr int CLOSED_HOURS_MIN = 12;
// The starts lie at +28 and the ends at +60, up to eight 4-byte words each, so the last end stops
// at 60 + 8 * 4 = 92.
constexpr int CLOSED_HOURS_FULL = 92;
constexpr int MAX_OPENING_WINDOWS = 8;
constexpr int END_MESSAGE_MIN = 9;
constexpr int TABLE_CHAT_MIN = TABLE_CHAT_TEXT_OFFSET + 1;
constexpr int SHOW_RESULT_MIN = 33;
// The player pane has a smaller limit of its own for this body; for a body that comes through
// Dispatch this larger one decides.
constexpr int SILVER_MOVED_MIN = 28;
constexpr int TABLE_MOVED_MIN = 20;
constexpr int MEMBER_AMULET_MIN = 68;
constexpr int SEAT_NAMES_MIN = 8 * 52;
constexpr int QRCODE_MIN = 33;
constexpr int LOTTERY_STATE_MIN = 41;
constexpr int LOTTERY_STATE_EX_MIN = 25;
constexpr int LOTTERY_DRAW_MIN = 49;
constexpr int LOTTERY_BROADCAST_MIN = 53;
constexpr int RECHARGE_MIN = 116;
constexpr int MONEY_UPDATE_MIN = 156;
constexpr int GAME_RESULT_MIN = 16;
constexpr uint32_t SND_CALLED = 29012;
constexpr int TABLE_END_SECONDS = 30;
constexpr int LONG_END_SECONDS = 60;

// Copies the four bytes instead of casting the pointer, because a field may lie at an address that
// is not aligned for an int32_t. The bytes are taken in the machine's own order. The caller must
// have checked that offset + 4 lies within the body.
int32_t Word(const uint8_t* data, int offset)
{
    int32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// A text field from offset to the end of the body, at most size bytes, always terminated.
CString Text(const uint8_t* data, int length, int offset, int size = 0x7FFFFFFF)
{
    // The smaller of the bytes left and size bounds the copy: a 20-byte body read from offset 8
    // gives at most 12 bytes. The caller makes sure that offset is below length.
    const int available = length - offset;
    char buffer[1024];
    // The buffer also caps the text at its own size. Returning it builds a CString, so nothing
    // refers to the buffer afterwards.
    CopyTextField(buffer, sizeof buffer, reinterpret_cast<const char*>(data + offset), available < size ? available : size);
    return buffer;
}

}  // namespace

// Needs a current application, since a reference cannot express that there is none.
CGameApp& CGameNotifyHandler::App() const
{
    return *CGameApp::GetCurrent();
}

// Asks for the main frame at every call instead of keeping a pointer, so a pane that appears or
// goes away between two notifications is noticed. The result is null without a frame, and callers
// test it each time. Chat() and Players() work the same way.
CGameTableHooks* CGameNotifyHandler::Table() const
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    return frame ? frame->GetTableView() : nullptr;
}

CGameChatHooks* CGameNotifyHandler::Chat() const
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    return frame ? frame->GetChatView() : nullptr;
}

CGamePlayerHooks* CGameNotifyHandler::Players() const
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    return frame ? frame->GetPlayerView() : nullptr;
}

bool CGameNotifyHandler::Dispatch(uint32_t id, const uint8_t* data, int length)
{
    // A null body becomes an empty one: the length is forced to 0 and the handler gets a pointer
    // to one zero byte, so no handler has to test for null. The length checks then drop it, except
    // in a handler that needs no body.
    if (!data) length = 0;
    static const uint8_t kEmpty[1] = {};
    for (const Route& route : kRoutes) {
        if (route.id == id) {
            (this->*route.handler)(data ? data : kEmpty, length);
            return true;
        }
    }
    return false;
}

// The first 16 bytes alone are not enough: a body of exactly 16 is dropped, one of 17 is passed
// on.
void CGameNotifyHandler::OnSystemMessage(const uint8_t* data, int length)
{
    if (length <= 16) return;
    if (CGameTableHooks* table = Table()) table->OnSystemMessage(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnSystemMessage(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnSystemMessage(data, length);
}

void CGameNotifyHandler::OnCallPlayer(const uint8_t* data, int length)
{
    if (length < CALL_PLAYER_MIN) return;
    if (CGameChatHooks* chat = Chat()) chat->OnCallPlayer(data, length);
    // The chat pane is told of every call, but the sound plays only when the user called, the word
    // at +16, is the user of this client.
    if (Word(data, 16) == App().GetUserId()) App().PlaySound(SND_CALLED, 1);
}

void CGameNotifyHandler::OnChatRelay(const uint8_t* data, int length)
{
    if (length < CHAT_RELAY_MIN) return;
    if (CGameChatHooks* chat = Chat()) chat->OnChatRelay(data, length);
}

// Reads nothing from the body, so it also runs for an empty one. Auto-close is switched off first
// and the connection is closed last, when the table has already been reset.
void CGameNotifyHandler::OnGameAborted(const uint8_t*, int)
{
    if (CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame()) frame->SetAutoClose(FALSE);
    if (CGameTableHooks* table = Table()) table->ResetTable();
    App().ShowWaitText(nullptr, FALSE);
    App().CloseConnection();
}

void CGameNotifyHandler::OnPlayerLeft(const uint8_t* data, int length)
{
    if (length < PLAYER_LEFT_MIN) return;
    CGameApp& app = App();
    // While a game is being played the departure is ignored and the seat record stays as it is.
    if (app.IsGamePlaying()) return;
    UserRecord* user = app.FindUser(Word(data, 0));
    const int chair = Word(data, 4);
    // The user must still sit at the table and chair the notice names. Without this a late notice,
    // arriving after the user changed seats, would clear the record at the new place.
    if (!user || user->tableNo != Word(data, PLAYER_LEFT_TABLE_OFFSET) || user->chairNo != chair) return;
    if (CGameChatHooks* chat = Chat()) chat->OnPlayerLeft(user);
    if (CGamePlayerHooks* players = Players()) players->DeleteUser(user);
    if (CGameTableHooks* table = Table()) table->OnPlayerLeft(user);
    // A looker-on who watched this very chair has nothing left to watch, so the table end is
    // announced. The seat's name is fetched while the record is still filled.
    if (app.IsLookerOn() && app.GetChairNo() == chair) {
        CString text;
        text.Format("%s 已经离开，旁观结束。", app.GetSeatDisplayName(chair).GetString());
        ShowEndBox(text, TABLE_END_SECONDS);
    }
    // Comes last because the three hooks and the name lookup above still use the record. The
    // player pane's DeleteUser takes out the row only and leaves this step to the caller.
    std::memset(user, 0, sizeof *user);
}

void CGameNotifyHandler::OnPlayerEntered(const uint8_t* data, int length)
{
    if (length < static_cast<int>(sizeof(WireUserRecord))) return;
    CGameApp& app = App();
    if (app.IsGamePlaying()) return;
    WireUserRecord wire;
    // Copied into a local record because the body need not be aligned for the struct.
    std::memcpy(&wire, data, sizeof wire);
    UserRecord* seat = app.GetSeatRecord(wire.chairNo);
    if (!seat) return;
    // The seat is cleared first, so nothing of an earlier occupant remains in fields that the
    // conversion may not set.
    std::memset(seat, 0, sizeof *seat);
    app.WireToUserRecord(*seat, wire);
    // Must come before InsertUser, which asks for the index of this portrait when it builds the
    // row.
    app.LoadPortrait(seat->portraitId);
    if (CGameChatHooks* chat = Chat()) chat->OnPlayerEntered(seat);
    if (CGamePlayerHooks* players = Players()) players->InsertUser(seat);
    if (CGameTableHooks* table = Table()) table->OnPlayerEntered(seat);
}

void CGameNotifyHandler::OnLookerLeft(const uint8_t* data, int length)
{
    if (length < 4) return;
    UserRecord* user = App().FindUser(Word(data, 0));
    if (!user) return;
    // The chat pane has to be told first: the player pane's RemoveUser clears the record that user
    // points to.
    if (CGameChatHooks* chat = Chat()) chat->OnLookerLeft(user);
    if (CGamePlayerHooks* players = Players()) players->RemoveUser(user);
}

void CGameNotifyHandler::OnRelayToHall(const uint8_t* data, int length)
{
    if (length < 4) return;
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    const HWND hall = App().GetHallWnd();
    // The message is posted, so the hall handles it later, when the body may be gone. Only the
    // value of the first word and the frame's handle travel with it, no pointer into the body.
    if (frame && IsWindow(hall)) {
        PostMessageA(hall, WM_HALL_RELAY, reinterpret_cast<WPARAM>(frame->m_hWnd), static_cast<LPARAM>(Word(data, 0)));
    }
}

void CGameNotifyHandler::OnRandomSeating(const uint8_t* data, int length)
{
    if (length < RANDOM_SEATING_HEAD) return;
    const int count = Word(data, 8);
    // Worked out in 64 bits because the count has not been checked yet; a huge count would
    // overflow an int and could then pass the comparison with length.
    const int64_t startOffset = RANDOM_SEATING_HEAD + int64_t{count} * int64_t{sizeof(WireUserRecord)};
    if (count < 0 || count > MAX_SEATS || startOffset > length) return;
    CGameApp& app = App();
    // The new seating goes into the records first, then the portraits are loaded, and only then do
    // the panes run, since ReloadSeats builds its rows from both.
    app.ApplyRandomSeating(data, length);
    app.LoadSeatPortraits();
    if (CGameChatHooks* chat = Chat()) chat->OnRandomSeating(data, length);
    if (CGamePlayerHooks* players = Players()) players->ReloadSeats();
    if (CGameTableHooks* table = Table()) table->OnRandomSeating(data, length);
    // Hands over what follows the last seat record. The rest may be empty, with length 0, so an
    // override has to check the length before it reads.
    OnRandomSeatingStart(data + startOffset, length - static_cast<int>(startOffset));
}

void CGameNotifyHandler::OnRandomSeatingStart(const uint8_t*, int) {}

void CGameNotifyHandler::OnUserStats(const uint8_t* data, int length)
{
    if (length < USER_STATS_HEAD) return;
    const int count = Word(data, 0);
    if (count < 0) return;
    // Only entries that arrived whole are counted. A body of 134 bytes holds (134 - 20) / 52 = 2
    // of them, so a declared count of 5 still updates two users and the 10 bytes left over are
    // ignored.
    const int whole = (length - USER_STATS_HEAD) / USER_STATS_ENTRY;
    CGameApp& app = App();
    for (int i = 0; i < count && i < whole; ++i) {
        const uint8_t* entry = data + USER_STATS_HEAD + i * USER_STATS_ENTRY;
        UserRecord* user = app.FindUser(Word(entry, 0));
        // An entry for an unknown user is passed over; the ones after it still count.
        if (!user) continue;
        user->score = Word(entry, 8);
        user->silver = Word(entry, 12);
        user->levelId = Word(entry, 16);
        CopyTextField(user->levelTitle, sizeof user->levelTitle, reinterpret_cast<const char*>(entry + 20), 32);
    }
    // Called after the loop because the player pane takes only the user ids from the body and
    // shows the numbers stored in the records above.
    if (CGamePlayerHooks* players = Players()) players->UpdateUserStats(data, length);
}

// The line is logged even when there is no main window to show the box. The text is passed as an
// argument, not as the format, so a percent sign in a server's message does no harm in the log.
void CGameNotifyHandler::ShowEndBox(const char* text, int seconds, int extraHeight)
{
    PvkLogPrintf("table end: %s", text);
    if (AfxGetMainWnd()) App().ShowModelessBox(text, "确定", "取消", seconds, 65, extraHeight, 0, FALSE, FALSE);
}

// The format must hold exactly one %s and no other conversion, as only the user's name is
// supplied.
void CGameNotifyHandler::ShowUserEndBox(const char* format, const uint8_t* data, int length)
{
    if (length < 4) return;
    CString text;
    text.Format(format, App().GetUserName(Word(data, 0)).GetString());
    ShowEndBox(text, TABLE_END_SECONDS);
}

void CGameNotifyHandler::OnEndSilverShort(const uint8_t* data, int length)
{
    ShowUserEndBox("%s的银子不够了，这一桌游戏结束。", data, length);
}

void CGameNotifyHandler::OnEndScoreShort(const uint8_t* data, int length)
{
    ShowUserEndBox("%s的积分不够了，这一桌游戏结束。", data, length);
}

void CGameNotifyHandler::OnEndScoreOver(const uint8_t* data, int length)
{
    ShowUserEndBox("%s的积分超出限制，这一桌游戏结束。", data, length);
}

// Formats its own text because it needs a second value, the limit at +12, which ShowUserEndBox
// cannot supply.
void CGameNotifyHandler::OnEndUserBouts(const uint8_t* data, int length)
{
    if (length < 16) return;
    CString text;
    text.Format("%s的总局数超出限制(%d局)，这一桌游戏结束。", App().GetUserName(Word(data, 0)).GetString(), Word(data, 12));
    ShowEndBox(text, TABLE_END_SECONDS);
}

void CGameNotifyHandler::OnEndTableBouts(const uint8_t* data, int length)
{
    if (length < 12) return;
    CString text;
    text.Format("这一桌的局数超出限制(%d局)，游戏结束。", Word(data, 8));
    ShowEndBox(text, TABLE_END_SECONDS);
}

void CGameNotifyHandler::OnEndClosedHours(const uint8_t* data, int length)
{
    if (length < CLOSED_HOURS_MIN) return;
    const int count = Word(data, 8);
    // With a count of 0 the short body of 12 bytes will do. Any opening window requires the full
    // 92 bytes, even if only the first of the eight slots is used.
    if (count < 0 || count > MAX_OPENING_WINDOWS || (count > 0 && length < CLOSED_HOURS_FULL)) return;
    CString text = "已超出限定时间，不能继续游戏。";
    if (count > 0) text += "下列时间段开放：\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        const int start = Word(data, 28 + 4 * i);
        const int end = Word(data, 60 + 4 * i);
        CString line;
        // A time is one number, hours times 100 plus minutes: 930 gives 930 / 100 = 9 and 930 %
        // 100 = 30, and 1405 prints its minutes as 05.
        line.Format("%d点%02d分 ~ %d点%02d分\r\n", start / 100, start % 100, end / 100, end % 100);
        text += line;
    }
    // The box grows by 12 units per listed window before scaling, so three windows ask for
    // ScaleY(36) and none for ScaleY(0).
    ShowEndBox(text, LONG_END_SECONDS, ScaleY(count * 12));
}

void CGameNotifyHandler::OnEndMessage(const uint8_t* data, int length)
{
    if (length < END_MESSAGE_MIN) return;
    ShowEndBox(Text(data, length, 8), LONG_END_SECONDS);
}

void CGameNotifyHandler::OnTableChat(const uint8_t* data, int length)
{
    if (length < TABLE_CHAT_MIN) return;
    if (CGameChatHooks* chat = Chat()) chat->OnTableChat(data, length);
}

void CGameNotifyHandler::OnShowResult(const uint8_t* data, int length)
{
    if (length < SHOW_RESULT_MIN) return;
    CGameApp& app = App();
    // The connection is closed before the text is looked at, so this happens even when no box can
    // be shown.
    app.CloseConnection();
    const CString text = Text(data, length, 32);
    // The first bar splits the text into message and address: in "abc|def" it is found at 3,
    // giving "abc" and "def". Without a bar the whole text is the address and the message stays
    // empty. Further bars remain part of the address.
    const int bar = text.Find('|');
    const CString message = bar < 0 ? CString() : text.Left(bar);
    const CString address = bar < 0 ? text : text.Mid(bar + 1);
    PvkLogPrintf("result: %s", message.GetString());
    if (AfxGetMainWnd()) app.ShowModelessUrlBox(message, "查看成绩", "退出", address, 1, LONG_END_SECONDS, 65, 0, 0, FALSE, FALSE);
}

void CGameNotifyHandler::OnSilverMoved(const uint8_t* data, int length)
{
    // A zero at +8 means there is nothing to report, and an empty seat has no one to report it
    // for.
    if (length < SILVER_MOVED_MIN || Word(data, 8) == 0) return;
    const UserRecord* seat = App().GetSeatRecord(Word(data, 4));
    if (!seat || seat->userId == 0) return;
    // The player pane goes first because its hook writes the new silver into the seat record; the
    // chat and table hooks then run after that change.
    if (CGamePlayerHooks* players = Players()) players->OnSilverMoved(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnSilverMoved(data, length);
    if (CGameTableHooks* table = Table()) table->OnSilverMoved(data, length);
}

void CGameNotifyHandler::OnClothingChanged(const uint8_t* data, int length)
{
    // No length is checked here: the body goes to the application with its length, and the panes
    // hear of the change only if it was accepted. OnMembershipChanged follows the same pattern.
    if (!App().ApplyClothingChange(data, length)) return;
    if (CGameTableHooks* table = Table()) table->OnClothingChanged(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnClothingChanged(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnClothingChanged(data, length);
}

void CGameNotifyHandler::OnMembershipChanged(const uint8_t* data, int length)
{
    if (!App().ApplyMembershipChange(data, length)) return;
    if (CGameTableHooks* table = Table()) table->OnMembershipChanged(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnMembershipChanged(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnMembershipChanged(data, length);
}

void CGameNotifyHandler::OnTableMoved(const uint8_t* data, int length)
{
    CGameApp& app = App();
    if (length < TABLE_MOVED_MIN || app.IsGamePlaying()) return;
    // As with random seating, records and portraits are renewed before the panes are told; the
    // player list rebuilds itself from them and takes no body.
    app.ApplyTableChange(data, length);
    app.LoadSeatPortraits();
    if (CGameChatHooks* chat = Chat()) chat->OnTableMoved(data, length);
    if (CGameTableHooks* table = Table()) table->OnTableMoved(data, length);
    if (CGamePlayerHooks* players = Players()) players->ReloadSeatsAfterMove();
}

void CGameNotifyHandler::OnMemberAmulet(const uint8_t* data, int length)
{
    if (length < MEMBER_AMULET_MIN) return;
    if (CGameChatHooks* chat = Chat()) chat->OnMemberAmulet(data, length);
    if (CGameTableHooks* table = Table()) table->OnMemberAmulet(data, length);
}

void CGameNotifyHandler::OnSeatNames(const uint8_t* data, int length)
{
    if (length < SEAT_NAMES_MIN) return;
    // The names go into the application first, so a pane that asks it for a name during its hook
    // gets the new one.
    App().ApplySeatNames(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnSeatNames(data, length);
    if (CGameTableHooks* table = Table()) table->OnSeatNames(data, length);
}

void CGameNotifyHandler::OnShowQrCode(const uint8_t* data, int length)
{
    if (length < QRCODE_MIN) return;
    if (CGameTableHooks* table = Table()) table->OnShowQrCode(data, length);
}

namespace {
// The lottery notices go to all three panes alike.
template <typename Hook>
void ToAllPanes(CGameTableHooks* table, CGamePlayerHooks* players, CGameChatHooks* chat, Hook hook, const uint8_t* data,
                int length)
{
    // The hook is a pointer to a virtual member of the common base class, so each pane runs its
    // own override, or the empty base version if it has none. An absent pane does not keep the
    // others from being called.
    if (table) (table->*hook)(data, length);
    if (players) (players->*hook)(data, length);
    if (chat) (chat->*hook)(data, length);
}
}  // namespace

void CGameNotifyHandler::OnLotteryState(const uint8_t* data, int length)
{
    if (length >= LOTTERY_STATE_MIN) ToAllPanes(Table(), Players(), Chat(), &CGamePaneHooks::OnLotteryState, data, length);
}

void CGameNotifyHandler::OnLotteryStateEx(const uint8_t* data, int length)
{
    if (length >= LOTTERY_STATE_EX_MIN) ToAllPanes(Table(), Players(), Chat(), &CGamePaneHooks::OnLotteryStateEx, data, length);
}

void CGameNotifyHandler::OnLotteryDraw(const uint8_t* data, int length)
{
    if (length >= LOTTERY_DRAW_MIN) ToAllPanes(Table(), Players(), Chat(), &CGamePaneHooks::OnLotteryDraw, data, length);
}

void CGameNotifyHandler::OnLotteryBroadcast(const uint8_t* data, int length)
{
    if (length >= LOTTERY_BROADCAST_MIN) {
        ToAllPanes(Table(), Players(), Chat(), &CGamePaneHooks::OnLotteryBroadcast, data, length);
    }
}

void CGameNotifyHandler::OnRecharge(const uint8_t* data, int length)
{
    if (length < RECHARGE_MIN) return;
    // Has to precede the player pane's hook, which prints the score or silver found in the seat
    // record.
    App().ApplyRecharge(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnRecharge(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnRecharge(data, length);
}

void CGameNotifyHandler::OnMoneyUpdate(const uint8_t* data, int length)
{
    if (length < MONEY_UPDATE_MIN) return;
    App().ApplyMoneyUpdate(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnMoneyUpdate(data, length);
    // Runs after the records and the player list have the new amounts, and also when there is no
    // player pane.
    App().OnUserMoneyChanged();
}

void CGameNotifyHandler::OnGameResult(const uint8_t* data, int length)
{
    if (length < GAME_RESULT_MIN) return;
    // Adds the result to the seat's score before the player pane shows that score; the other order
    // would leave the old number in the list.
    App().AddSeatScore(data, length);
    if (CGamePlayerHooks* players = Players()) players->OnGameResult(data, length);
    if (CGameChatHooks* chat = Chat()) chat->OnGameResult(data, length);
}
