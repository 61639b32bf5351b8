// The chat pane's notice lines: one or two chat markup lines for each framework event.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "framework/GameApp.h"
#include "framework/GameChatView.h"
#include "framework/NoticeBody.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"

namespace {
// Colours go into the markup as decimal numbers with red in the low byte, so 255 is pure red.
constexpr int RED = 255;
constexpr int LOOK_COLOUR = 2906200;     // 0x2C5858
constexpr int CALL_COLOUR = 32768;       // 0x8000
constexpr int RELAY_COLOUR = 8421440;    // 0x808040
constexpr int AMULET_COLOUR = 15114240;  // 0xE6A000
constexpr int AMULET_ENTRIES = 8;

// Silver moved: its kinds.
constexpr int SILVER_TAKEN = 1;
constexpr int SILVER_STORED = 2;
constexpr int SILVER_SUBSIDY = 3;
constexpr int SILVER_REWARD = 4;

// The attribute has the compiler check arguments against the format. A CString must therefore be
// passed as GetString().
CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first only measures, the second writes into a buffer of exactly that
// length plus the terminator. An empty result or a formatting error gives an empty string.
CString Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up its argument list, so the writing pass needs a copy taken
    // beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(length > 0 ? length + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return text.data();
}
}  // namespace

// An onlooker in a hidden-table room gets false here and still sees the table lines.
bool CGameChatView::HidesTables()
{
    CGameApp* app = GetGameApp();
    return app->IsHiddenTableRoom() && !app->IsLookerOn();
}

CString CGameChatView::NameOrMe(int userId)
{
    return userId == GetGameApp()->GetUserId() ? CString("我") : GetGameApp()->GetUserName(userId);
}

// --- Presence ---

void CGameChatView::OnLookerEntered(UserRecord* user)
{
    // Onlookers' lines are not subject to HidesTables(), so they also appear in hidden-table
    // rooms.
    if (!user) return;
    Append(Format(" <c=%d>%s进入旁观 \r\n", LOOK_COLOUR, GetGameApp()->GetUserName(user->userId).GetString()));
}

void CGameChatView::OnLookerLeft(UserRecord* user)
{
    if (!user) return;
    Append(Format(" <c=%d>%s退出旁观 \r\n", LOOK_COLOUR, GetGameApp()->GetUserName(user->userId).GetString()));
}

void CGameChatView::OnPlayerEntered(UserRecord* user)
{
    if (!user || HidesTables()) return;
    // Table numbers count from 0 inside the program and from 1 on screen: tableNo 0 is shown as
    // 第1桌.
    Append(Format(" <c=%d>%s进入第%d桌 \r\n", RED, GetGameApp()->GetUserName(user->userId).GetString(), user->tableNo + 1));
}

void CGameChatView::OnPlayerLeft(UserRecord* user)
{
    if (!user || HidesTables()) return;
    CGameApp* app = GetGameApp();
    // My own departure addresses me as 您, where NameOrMe() would give 我.
    const CString who = user->userId == app->GetUserId() ? CString("您") : app->GetUserName(user->userId);
    Append(Format(" <c=%d>%s离开第%d桌 \r\n", RED, who.GetString(), user->tableNo + 1));
}

// The notice's body is not read. The table number comes from the application, which must already
// hold the new one when this runs.
void CGameChatView::OnRandomSeating(const uint8_t*, int)
{
    if (HidesTables()) Append(" <c=255>随机分桌成功，游戏开始\r\n");
    else Append(Format(" <c=255>您已经被随机分配到第%d桌\r\n", GetGameApp()->GetTableNo() + 1));
}

void CGameChatView::OnTableMoved(const uint8_t*, int)
{
    // This asks for the room alone, not HidesTables(), so in a hidden-table room an onlooker gets
    // no line either.
    if (GetGameApp()->IsHiddenTableRoom()) return;
    Append(Format(" <c=255>您已经被换到第%d桌\r\n", GetGameApp()->GetTableNo() + 1));
}

// Seat names write no line in the chat.
void CGameChatView::OnSeatNames(const uint8_t*, int) {}

// --- Chat ---

void CGameChatView::OnChatRelay(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // The extra byte demands that at least the first byte of the text is present; the other
    // handlers whose body ends in a text check the same way. Offsets are in bytes.
    if (!body.Holds(offsetof(ChatRequestBody, text) + 1)) return;
    const CString name = GetGameApp()->GetUserName(body.Word(0));
    // A sender the application has no name for is dropped, as the line would start with an empty
    // name.
    if (name.IsEmpty()) return;
    const CString colour = Format("<c=%d>", RELAY_COLOUR);
    Append(Format(" %s说：%s%s\r\n", name.GetString(), colour.GetString(),
                  body.Text(offsetof(ChatRequestBody, text), CHAT_TEXT_FIELD).GetString()));
}

void CGameChatView::OnTableChat(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(TABLE_CHAT_TEXT_OFFSET + 1)) return;
    const int type = body.Word(TABLE_CHAT_TYPE_OFFSET);
    const CString text = body.Text(TABLE_CHAT_TEXT_OFFSET);
    // A server line is complete markup and goes to the log unchanged. It is handled before the
    // sender is looked up, because it needs no known user.
    if (type == TABLE_CHAT_SERVER_LINE) {
        Append(text);
        return;
    }
    // Types other than the server line and the user line are ignored.
    if (type != TABLE_CHAT_USER_LINE) return;
    const int userId = body.Word(0);
    if (GetGameApp()->GetUserName(userId).IsEmpty()) return;
    // Each user line ends with its own line break, so the next line starts on a line of its own.
    Append(Format(" %s说：%s\r\n", NameOrMe(userId).GetString(), text.GetString()));
}

void CGameChatView::OnCallPlayer(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // The last word read starts at 16 and takes 4 bytes, hence 20. The caller is at 0 and the
    // called player at 16.
    if (!body.Holds(20)) return;
    CGameApp* app = GetGameApp();
    Append(Format(" %s呼叫 <c=%d>%s\r\n", app->GetUserName(body.Word(0)).GetString(), CALL_COLOUR,
                  app->GetUserName(body.Word(16)).GetString()));
}

// --- Money and account ---

void CGameChatView::OnSilverMoved(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // All kinds must carry 28 bytes, though only the subsidy reads the word at 24.
    if (!body.Holds(28)) return;
    const CString name = GetGameApp()->GetUserName(body.Word(0));
    const int kind = body.Word(8);
    const int amount = body.Word(12);
    const int silver = body.Word(16);
    const int base = body.Word(20);
    switch (kind) {
    case SILVER_TAKEN:
        Append(Format("【保险箱】<c=255>%s<>从保险箱中取出<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n", name.GetString(), amount, silver));
        break;
    case SILVER_STORED:
        Append(Format("【保险箱】<c=255>%s<>存入<c=255>%d<>两银子到保险箱, 现有<c=255>%d<>两银子 \r\n", name.GetString(), amount, silver));
        break;
    case SILVER_SUBSIDY:
        // The word at 24 tells where the subsidy went: 0 is the game, anything else 后备箱. This line
        // shows the amount only, not the silver now held.
        Append(Format("<c=255>【系统】<>%s领取了低保到%s, 共<c=255>%d<>两银子 \r\n", name.GetString(),
                      body.Word(24) == 0 ? "游戏" : "后备箱", amount));
        break;
    case SILVER_REWARD:
        Append(Format(" <z=vn系统通知> <c=255>%s<>领取了<c=255>%d<>两银子奖励到游戏, 现有<c=255>%d<>两银子 \r\n", name.GetString(),
                      amount, silver));
        break;
    default:
        break;
    }
    if (base <= 0) return;
    // The base line takes the same heading as the line before it: 系统 for subsidy and reward, 保险箱
    // for the rest.
    if (kind == SILVER_SUBSIDY || kind == SILVER_REWARD) Append(Format("<c=255>【系统】<>当前基础银为<c=255>%d<>两 \r\n", base));
    else Append(Format("【保险箱】当前基础银为<c=255>%d<>两 \r\n", base));
}

// Builds the wording in two steps: the word at 8 picks the currency, then the destination picks
// the sentence around it. An unlisted value of either writes nothing.
void CGameChatView::OnRecharge(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(44)) return;
    CGameApp* app = GetGameApp();
    const int userId = body.Word(0);
    const int destination = body.Word(4);
    const int total = body.Word(24);
    const int amount = body.Word(32);
    const int flags = body.Word(40);
    // Bit 0 wins over bit 1, so flags 3 reads 充值成功. With neither bit set the prefix is empty.
    const char* prefix = (flags & 1) ? "充值成功 " : (flags & 2) ? "充值活动奖励成功 " : "";
    // The brief names only the amount, for sums still to be collected. The detail also holds the
    // prefix and the new total, for sums already credited. With flags 1, currency 0, amount 100
    // and total 600, the detail says 充值成功, 100 received and 600 now held.
    CString brief;
    CString detail;
    switch (body.Word(8)) {
    case 0:
        brief = Format("银子<c=255>%d<>两", amount);
        detail = Format("%s得到了<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n", prefix, amount, total);
        break;
    case 1:
        brief = Format("积分<c=255>%d<>", amount);
        detail = Format("%s得到了<c=255>%d<>积分, 现有<c=255>%d<>积分 \r\n", prefix, amount, total);
        break;
    case 2:
        brief = Format("晶贝<c=255>%d<>", amount);
        detail = Format("%s得到了<c=255>%d<>晶贝, 现有<c=255>%d<>晶贝 \r\n", prefix, amount, total);
        break;
    default:
        return;
    }
    switch (destination) {
    case 2:
        // The game is compared first: a credit in another game is worded for 您 without looking at
        // the user id.
        if (body.Word(12) != app->GetGameId()) Append(Format(" <z=vn系统通知> 您在其他游戏%s", detail.GetString()));
        else if (userId == app->GetUserId()) Append(Format(" <z=vn系统通知> 您%s", detail.GetString()));
        else Append(Format(" <z=vn系统通知> 玩家[%s]%s", app->GetUserName(userId).GetString(), detail.GetString()));
        break;
    case 0:
        // The brief lacks the prefix, so it is added here; the detail above already contains it.
        Append(Format(" <z=vn系统通知> 您%s得到了%s, 请到保险箱领取 \r\n", prefix, brief.GetString()));
        break;
    case 1:
        Append(Format(" <z=vn系统通知> 您%s得到了%s, 请到后备箱领取 \r\n", prefix, brief.GetString()));
        break;
    default:
        break;
    }
}

void CGameChatView::OnGameResult(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // The words at 4, 8 and 12 are used. Unlike the table lines above, no 1 is added to the table
    // number.
    if (!body.Holds(16)) return;
    // Table and chair as the server sent them.
    Append(Format("<c=255>【系统】<>您刚刚进行的[%s]游戏桌号[%d]，椅子号[%d],结果为：积分<c=255>%d<>。 \r\n",
                  GetGameApp()->GetGameTitle(), body.Word(4), body.Word(8), body.Word(12)));
}

void CGameChatView::OnMemberAmulet(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // The body is a flag word, eight user ids and eight point values: 4 + 8 * 8 = 68 bytes.
    // Nothing is written unless bit 0 of the flag word is set.
    if (!body.Holds(4 + AMULET_ENTRIES * 8) || !(body.Word(0) & 1)) return;
    CGameApp* app = GetGameApp();
    for (int i = 0; i < AMULET_ENTRIES; ++i) {
        // Ids and points are parallel arrays starting at 4 and 36. Entry 2 has its id at 12 and
        // its points at 44.
        const int userId = body.Word(4 + 4 * i);
        const int points = body.Word(36 + 4 * i);
        // One entry that is no member or has no points is skipped without ending the loop, since
        // later entries may still count.
        if (!app->IsMember(userId) || points <= 0) continue;
        Append(Format(" <c=%d>%s<>发动<c=%d>会员积分护身符<>技能，补回<c=%d>%d<>分\r\n", AMULET_COLOUR,
                      app->GetUserName(userId).GetString(), AMULET_COLOUR, RED, points));
    }
}

void CGameChatView::OnClothingChanged(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(4)) return;
    const int userId = body.Word(0);
    CGameApp* app = GetGameApp();
    if ((app->IsLookerUser(userId) && userId != app->GetUserId()) || app->GetUserName(userId).IsEmpty()) return;
    Append(Format(" <c=255>%s穿上了一件新服装! \r\n", NameOrMe(userId).GetString()));
}

void CGameChatView::OnMembershipChanged(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(12)) return;
    const int userId = body.Word(0);
    CGameApp* app = GetGameApp();
    if ((app->IsLookerUser(userId) && userId != app->GetUserId()) || app->GetUserName(userId).IsEmpty()) return;
    // A non-zero word at 8 means membership began, zero that it ran out. Both formats must keep
    // exactly one %s for the name.
    const char* format = body.Word(8) ? " <c=255>%s成为了会员 \r\n" : " <c=255>%s的会员身份到期 \r\n";
    Append(Format(format, NameOrMe(userId).GetString()));
}

// --- Lottery and system texts: through the application's chat line ---

namespace {
// Argument order for both callers: my id, notice id, remaining, played, games per draw, maximum,
// used. All are integers, so the compiler cannot notice two that are swapped.
constexpr char LOTTERY_COUNTERS[] = "myID=%d, ntfID=%d, \r\n剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n";
}  // namespace

void CGameChatView::OnLotteryState(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(41)) return;
    CGameApp* app = GetGameApp();
    const CString text = body.Text(40);
    // A text from the server replaces the counters; they are shown only when it is empty.
    if (!text.IsEmpty()) {
        app->AddChatLine(text);
        return;
    }
    app->AddChatLine(Format(LOTTERY_COUNTERS, app->GetUserId(), body.Word(0), body.Word(4), body.Word(8), body.Word(12),
                            body.Word(16), body.Word(20)));
}

void CGameChatView::OnLotteryStateEx(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(25)) return;
    CGameApp* app = GetGameApp();
    const CString text = body.Text(24);
    if (!text.IsEmpty()) {
        app->AddChatLine(text);
        return;
    }
    // The same counters lie at other offsets than in OnLotteryState(): remaining is at 12, played
    // at 16, games per draw at 8 and maximum at 4. Only the notice id and the used count keep
    // their places.
    app->AddChatLine(Format(LOTTERY_COUNTERS, app->GetUserId(), body.Word(0), body.Word(12), body.Word(16), body.Word(8),
                            body.Word(4), body.Word(20)));
}

void CGameChatView::OnLotteryDraw(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    if (!body.Holds(49)) return;
    CGameApp* app = GetGameApp();
    const int result = body.Word(4);
    const int amount = body.Word(8);
    // The prize field takes the 16 bytes from 32 to 47; the code follows at 48.
    const CString prize = body.Text(32, 16);
    // Here nothing was won and the prize field carries a message instead. A result of 0 with a
    // non-zero amount still counts as a win.
    if (result < 0 || (result == 0 && amount == 0)) {
        app->AddChatLine(Format("<c=255>【系统】<>%s\r\n", prize.GetString()));
        return;
    }
    const int remaining = body.Word(12), used = body.Word(16), played = body.Word(20), perDraw = body.Word(24),
              maximum = body.Word(28);
    const CString code = body.Text(48);
    // A prize with a code is shown with that code and without the amount; otherwise the amount
    // follows the prize's name directly.
    if (!code.IsEmpty()) {
        app->AddChatLine(Format("抽中%s, 代号%s\r\n剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n", prize.GetString(),
                                code.GetString(), remaining, played, perDraw, maximum, used));
    } else {
        app->AddChatLine(Format("抽中%s%d\r\n剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n", prize.GetString(), amount,
                                remaining, played, perDraw, maximum, used));
    }
}

void CGameChatView::OnLotteryBroadcast(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // Only broadcasts whose word at 16 is 1 are shown. The sender's name fills the 32 bytes from
    // 20, so the text starts at 52.
    if (!body.Holds(53) || body.Word(16) != 1) return;
    GetGameApp()->AddChatLine(Format("<c=255>【系统】<>收到广播[抽奖]\r\n来自:%s, 信息:%s\r\n", body.Text(20, 32).GetString(),
                                     body.Text(52).GetString()));
}

void CGameChatView::OnSystemMessage(const uint8_t* data, int length)
{
    const CNoticeBody body(data, length);
    // The text starts after 16 bytes that are not used here.
    if (!body.Holds(17)) return;
    GetGameApp()->AddChatLine(Format("<c=255>【系统】<>%s\r\n", body.Text(16).GetString()));
}
