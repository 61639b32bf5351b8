/*
 * Turns the game's notification bodies into calls on the panes and the game state. Dispatch looks
 * the id up in a route table and runs the handler, which checks the body's length, and where it
 * uses them the chairs and cards, before passing anything on. A body that fails its check is
 * dropped without a message, except that an abort notice still tells that the game ended. Panes
 * are looked up anew for each notice, so an absent one is simply skipped. The advert text alone is
 * posted to its window, as a heap copy, since the body is not kept.
 */
#include "game/ZelkNotifyHandler.h"

#include <cstring>
#include <type_traits>

#include "framework/GameApp.h"
#include "framework/GameFrameWnd.h"
#include "game/GameSounds.h"
#include "game/GameState.h"
#include "game/TableObject.h"
#include "rules/CardTypes.h"
#include "rules/protocol/GameRequests.h"

namespace {

using Handler = void (CZelkNotifyHandler::*)(const uint8_t*, int);

struct Route {
    uint32_t id;
    Handler handler;
};

// Dispatch runs the first entry whose id matches. OnGameAborted and OnRandomSeatingStart have no
// entry here; they override handlers of the base class.
constexpr Route kRoutes[] = {
    {REQ_START_GAME, &CZelkNotifyHandler::OnPlayerStarted},
    {NTF_GAME_START, &CZelkNotifyHandler::OnGameStart},
    {NTF_GAME_END, &CZelkNotifyHandler::OnGameEnd},
    {NTF_ADVERT_TEXT, &CZelkNotifyHandler::OnAdvertText},
    {REQ_LOOK_ASK, &CZelkNotifyHandler::OnLookAsk},
    {NTF_LOOK_PERMISSION, &CZelkNotifyHandler::OnLookPermission},
    {NTF_CARDS_THROWN, &CZelkNotifyHandler::OnCardsThrown},
    {NTF_SHOW_CARDS, &CZelkNotifyHandler::OnShowCards},
    {NTF_LOOKON_CARDS, &CZelkNotifyHandler::OnLookOnCards},
    {NTF_PASSED, &CZelkNotifyHandler::OnPassed},
    {NTF_PLAYER_OFFLINE, &CZelkNotifyHandler::OnPlayerOffline},
    {REQ_EXIT_REQUEST, &CZelkNotifyHandler::OnExitRequest},
    {REQ_EXIT_ANSWER, &CZelkNotifyHandler::OnExitAnswer},
    {NTF_PHONE_LINK, &CZelkNotifyHandler::OnPhoneLink},
    {REQ_GIVE_UP_JOKERS, &CZelkNotifyHandler::OnGiveUpJokers},
};

// The game's notice lines in the chat.
constexpr int NOTICE_COLOR = 0x2c5858;
constexpr int ABORT_BOX_SECONDS = 10;
// Each minimum is the end of the last field its handler needs: the chair at +12 takes four bytes,
// which gives 16.
constexpr int START_BODY_MIN = 16;      // +0 user id, +12 chair
constexpr int LOOK_ASK_MIN = 4;         // +0 the asking looker-on
constexpr int LOOK_PERMISSION_MIN = 24; // up to the allow flag
constexpr int EXIT_ANSWER_MIN = 24;     // up to the agree flag
constexpr int ADVERT_TEXT_OFFSET = 32;
constexpr int PHONE_LINK_OFFSET = 4;

bool IsChair(int chair)
{
    return chair >= 0 && chair < TABLE_CHAIRS;
}

// A notice with a card count: the count is at most 36, the body holds every counted card and
// each card is one of the 108.
bool CardsFit(uint32_t count, const int32_t* cards, size_t cardsOffset, int length)
{
    // The count is bounded first, so the size below cannot overflow (at most 4 * 36 = 144 bytes)
    // and the loop stays inside the record's card array.
    if (count > static_cast<uint32_t>(NOTICE_MAX_CARDS)) return false;
    // Five cards, for example, need 20 bytes after cardsOffset. Without this test the zeros
    // ReadRecord left in missing slots would pass as card 0.
    if (static_cast<size_t>(length) < cardsOffset + 4 * count) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (cards[i] < 0 || cards[i] >= DECK_CARDS) return false;
    return true;
}

// The record's fields the body holds; the rest stay zero. False when the body is shorter
// than the record's first `need` bytes.
template <typename Record>
bool ReadRecord(Record& record, const uint8_t* data, int length, size_t need = sizeof(Record))
{
    static_assert(std::is_trivially_copyable_v<Record>);
    record = Record{};
    // The sign is tested before the cast, which would turn a negative length into a huge size.
    if (length < 0 || static_cast<size_t>(length) < need) return false;
    // A longer body is cut to the record's size, so extra bytes at its end are ignored.
    std::memcpy(&record, data, static_cast<size_t>(length) < sizeof record ? static_cast<size_t>(length) : sizeof record);
    return true;
}

int32_t Word(const uint8_t* data, int offset)
{
    // Copied rather than read through a cast pointer, as the offset need not be aligned. The
    // caller must have checked that offset + 4 lies within the body.
    int32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

}  // namespace

// The setting is held by reference, so a change to it applies from the next request without
// telling the handler.
CZelkNotifyHandler::CZelkNotifyHandler(CGameState& state, const int& rejectLookAsks)
    : m_state(state), m_rejectLookAsks(rejectLookAsks)
{
}

CZelkNotifyHandler::~CZelkNotifyHandler() = default;

bool CZelkNotifyHandler::Dispatch(uint32_t id, const uint8_t* data, int length)
{
    // Reported as handled without any action, so the framework's dispatcher does not see it.
    if (id == NTF_GAME_END_NOTICE) return true;
    if (id == NTF_WAIT_PLAYERS) {
        OnWaitPlayers();
        return true;
    }
    // A null body becomes an empty one with a valid pointer, so the handlers need only their
    // length checks, which all turn away length 0.
    static const uint8_t kEmpty[1] = {};
    if (!data) length = 0;
    for (const Route& route : kRoutes) {
        if (route.id == id) {
            (this->*route.handler)(data ? data : kEmpty, length);
            // Handled even when the handler dropped the body; a malformed game notice does not go
            // on to the framework.
            return true;
        }
    }
    return CGameNotifyHandler::Dispatch(id, data, length);
}

IZelkTableEvents* CZelkNotifyHandler::GameTable() const
{
    // The cast yields null both for an absent pane and for one that does not implement the game's
    // interface, so callers test once for either case.
    return dynamic_cast<IZelkTableEvents*>(Table());
}

IZelkChatEvents* CZelkNotifyHandler::GameChat() const
{
    return dynamic_cast<IZelkChatEvents*>(Chat());
}

IZelkPlayerEvents* CZelkNotifyHandler::GamePlayers() const
{
    return dynamic_cast<IZelkPlayerEvents*>(Players());
}

IZelkAdvertEvents* CZelkNotifyHandler::GameAdvert() const
{
    IZelkAdvertHolder* holder = dynamic_cast<IZelkAdvertHolder*>(CGameFrameWnd::GetMainFrame());
    return holder ? holder->GetAdvertEvents() : nullptr;
}

void CZelkNotifyHandler::RefreshRanking() const
{
    if (IZelkAdvertEvents* advert = GameAdvert()) advert->RefreshRanking();
}

void CZelkNotifyHandler::OnPlayerStarted(const uint8_t* data, int length)
{
    if (length < START_BODY_MIN) return;
    const int chair = Word(data, 12);
    if (!IsChair(chair)) return;
    if (IZelkChatEvents* chat = GameChat()) chat->ShowPlayerStarted(Word(data, 0));
    if (IZelkTableEvents* table = GameTable()) table->OnPlayerStarted(chair);
}

void CZelkNotifyHandler::OnGameStart(const uint8_t* data, int length)
{
    GameStartRecord start;
    if (!ReadRecord(start, data, length)) return;
    // The state is loaded before the panes are told, so a pane that reads it during its call finds
    // the new game.
    m_state.LoadStart(start);
    if (IZelkChatEvents* chat = GameChat()) chat->ShowRoundBanner();
    if (IZelkTableEvents* table = GameTable()) table->OnGameStart();
    RefreshRanking();
    App().PlaySound(SND_GAME_START, 1);
}

void CZelkNotifyHandler::OnRandomSeatingStart(const uint8_t* data, int length)
{
    OnGameStart(data, length);
}

void CZelkNotifyHandler::OnGameEnd(const uint8_t* data, int length)
{
    GameResultRecord result;
    if (!ReadRecord(result, data, length)) return;
    if (IZelkPlayerEvents* players = GamePlayers()) players->UpdateSeatStats(result);
    if (IZelkTableEvents* table = GameTable()) table->OnGameEnd(result);
    // The reverse of the start: the panes get the result first, while the state still stands as it
    // was in play.
    m_state.OnGameEnd();
    RefreshRanking();
}

void CZelkNotifyHandler::OnWaitPlayers()
{
    // A waiting notice that arrives during a game must not start the animation over the table.
    if (App().IsGamePlaying()) return;
    IZelkTableEvents* table = GameTable();
    if (!table) return;
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) table->RepaintReadyMark(seat);
    table->ShowWaitAnimation(true);
}

void CZelkNotifyHandler::OnAdvertText(const uint8_t* data, int length)
{
    // At least one byte of text must follow the 32-byte head, so 33 is the shortest body accepted.
    if (length <= ADVERT_TEXT_OFFSET) return;
    IZelkAdvertEvents* advert = GameAdvert();
    const HWND window = advert ? advert->GetAdvertWindow() : nullptr;
    if (!window) return;
    const char* text = reinterpret_cast<const char*>(data + ADVERT_TEXT_OFFSET);
    // The text may lack a terminator, so the search stops at the end of the body and the copy gets
    // its own.
    const size_t size = strnlen(text, static_cast<size_t>(length - ADVERT_TEXT_OFFSET));
    char* copy = new char[size + 1];
    std::memcpy(copy, text, size);
    copy[size] = '\0';
    // A successful post hands the copy to the receiving window, which then has to free it; after a
    // failed post nobody else holds it.
    if (!::PostMessageA(window, WM_ADVERT_TEXT, reinterpret_cast<WPARAM>(copy), 0)) delete[] copy;
}

void CZelkNotifyHandler::OnLookAsk(const uint8_t* data, int length)
{
    // Only a player is asked; a looker-on has no hand to show.
    if (length < LOOK_ASK_MIN || App().IsLookerOn() || m_rejectLookAsks) return;
    const int looker = Word(data, 0);
    if (App().IsUnwelcome(looker)) return;
    if (IZelkPlayerEvents* players = GamePlayers()) players->ShowLookAskPopup(looker);
}

void CZelkNotifyHandler::OnLookPermission(const uint8_t* data, int length)
{
    LookPermissionBody body;
    if (!ReadRecord(body, data, length, LOOK_PERMISSION_MIN)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnLookPermission(body.LookerUserId, body.Allow != 0);
    if (IZelkChatEvents* chat = GameChat()) chat->ShowLookPermission(body);
}

void CZelkNotifyHandler::OnCardsThrown(const uint8_t* data, int length)
{
    ThrowNotice notice;
    // Only the head is required here, because a notice may stop after its last counted card.
    // CardsFit then checks that the counted cards are present; slots past CardCount hold no
    // meaning.
    if (!ReadRecord(notice, data, length, offsetof(ThrowNotice, Cards))) return;
    if (!IsChair(notice.Chair) || !IsChair(notice.NextChair)) return;
    // The number of cards left obeys the same limit of 36 as a notice's card count.
    if (notice.CardsLeft < 0 || notice.CardsLeft > NOTICE_MAX_CARDS) return;
    if (!CardsFit(notice.CardCount, notice.Cards, offsetof(ThrowNotice, Cards), length)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnCardsThrown(notice);
}

void CZelkNotifyHandler::OnShowCards(const uint8_t* data, int length)
{
    ThrowNotice notice;
    if (!ReadRecord(notice, data, length, offsetof(ThrowNotice, Cards))) return;
    if (!IsChair(notice.Chair)) return;
    if (!CardsFit(notice.CardCount, notice.Cards, offsetof(ThrowNotice, Cards), length)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnShowCards(notice);
}

void CZelkNotifyHandler::OnLookOnCards(const uint8_t* data, int length)
{
    LookOnCardsNotice notice;
    if (!ReadRecord(notice, data, length, offsetof(LookOnCardsNotice, Cards))) return;
    if (!IsChair(notice.Chair)) return;
    if (!CardsFit(notice.CardCount, notice.Cards, offsetof(LookOnCardsNotice, Cards), length)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnLookOnCards(notice);
}

void CZelkNotifyHandler::OnPassed(const uint8_t* data, int length)
{
    PassNotice notice;
    // This record has no part of varying length, so the whole of it must be present.
    if (!ReadRecord(notice, data, length)) return;
    if (!IsChair(notice.Chair) || !IsChair(notice.NextChair)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnPassed(notice);
}

void CZelkNotifyHandler::OnPlayerOffline(const uint8_t* data, int length)
{
    PlayerOfflineNotice notice;
    if (!ReadRecord(notice, data, length)) return;
    if (!IsChair(notice.Seat.Chair)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnPlayerOffline(notice.Seat.Chair, notice.State);
}

void CZelkNotifyHandler::OnExitRequest(const uint8_t* data, int length)
{
    ExitRequestBody body;
    // The reason may be cut short or missing; ReadRecord leaves zeros there, which read as an end
    // of text.
    if (!ReadRecord(body, data, length, offsetof(ExitRequestBody, Reason))) return;
    CGameApp& app = App();
    // Everyone at the table is asked, looker-ons too; a request of my own is not put to me.
    const int requester = body.Seat.UserId;
    if (requester == app.GetUserId()) return;
    // A body that fills the whole field may carry no terminator, so the last byte is forced to
    // zero before the reason is used as a string.
    body.Reason[EXIT_REASON_FIELD - 1] = '\0';
    if (IZelkPlayerEvents* players = GamePlayers()) players->ShowExitRequest(requester, body.Reason);
    CString line;
    // The colour is written into the tag in decimal, 0x2c5858 as 2906200. The temporary name
    // string lives until the end of this statement, so its pointer stays valid for Format.
    line.Format(" <c=%d>%s请求退出 \r\n", NOTICE_COLOR, app.GetUserName(requester).GetString());
    app.AddChatLine(line);
}

void CZelkNotifyHandler::OnExitAnswer(const uint8_t* data, int length)
{
    ExitAnswerBody body;
    if (!ReadRecord(body, data, length, EXIT_ANSWER_MIN)) return;
    CGameApp& app = App();
    CString line;
    line.Format(" <c=%d>%s%s%s的退出请求 \r\n", NOTICE_COLOR, app.GetUserName(body.Seat.UserId).GetString(),
                body.Agree ? "答应" : "拒绝", app.GetUserName(body.RequesterUserId).GetString());
    app.AddChatLine(line);
}

void CZelkNotifyHandler::OnPhoneLink(const uint8_t* data, int length)
{
    if (length < PHONE_LINK_OFFSET) return;
    const int32_t size = Word(data, 0);
    // The text must lie within the body.
    if (size <= 0 || size > length - PHONE_LINK_OFFSET) return;
    if (IZelkTableEvents* table = GameTable())
        table->SetPhoneLink(reinterpret_cast<const char*>(data + PHONE_LINK_OFFSET), size);
}

void CZelkNotifyHandler::OnGiveUpJokers(const uint8_t* data, int length)
{
    GiveUpJokersBody body;
    if (!ReadRecord(body, data, length)) return;
    if (!IsChair(body.Seat.Chair) || !IsChair(body.NextChair)) return;
    if (IZelkTableEvents* table = GameTable()) table->OnGiveUpJokers(body.Seat.Chair, body.NextChair);
}

void CZelkNotifyHandler::OnGameAborted(const uint8_t* data, int length)
{
    CGameNotifyHandler::OnGameAborted(data, length);
    CWnd* main = AfxGetMainWnd();
    if (!main) return;
    ::SetForegroundWindow(main->GetSafeHwnd());
    // A body too short for its fields tells only that the game ended.
    GameAbortedNotice notice;
    // The flag must be kept, as a short body leaves the record all zero and 0 is itself a valid
    // chair: the message would otherwise name the player there.
    const bool complete = ReadRecord(notice, data, length);
    CGameApp& app = App();
    const CString name = app.GetSeatDisplayName(complete && IsChair(notice.Chair) ? notice.Chair : -1);
    CString text;
    // The changes are negated because the text speaks of a deduction: a SilverChange of -50 is
    // shown as 50.
    if (complete && notice.Forced)
        text.Format("%s 已经强行退出，游戏结束。(扣除%d两,%d分)", name.GetString(), -notice.SilverChange,
                    -notice.ScoreChange);
    else
        text.Format("%s 已经离开，游戏结束。", name.GetString());
    app.ShowModelessBox(text, "确定", "取消", ABORT_BOX_SECONDS, 1, 20, -50, TRUE, FALSE);
}
