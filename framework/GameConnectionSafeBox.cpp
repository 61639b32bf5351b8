// The requests that this client offers but never sends: silver reward, subsidy, safe box.
#include "framework/GameConnection.h"

#include "framework/GameApp.h"
#include "net/PvkTextField.h"

#include <cstring>

// Negative amounts are turned away before anything is sent, while zero passes. On refusal the text
// is chosen by reply code, and codes without a case here go to the account table.
BOOL CGameConnection::ClaimSilverReward(CString& text, int amount)
{
    CGameApp* app = GetApp();
    if (!app || amount < 0) return FALSE;
    SilverRewardBody body = {};
    body.userId = app->GetUserId();
    body.gameId = app->GetGameId();
    body.roomId = app->GetRoomId();
    body.tableNo = app->GetTableNo();
    body.chairNo = app->GetChairNo();
    body.amount = amount;
    CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, REQ_CLAIM_SILVER_REWARD, &body, sizeof body, true, reply);
    if (!reply.ok) return FALSE;
    switch (reply.code) {
    case RC_OK:
        return TRUE;
    case RC_REWARD_FAILED:
        text = "请求处理失败。";
        break;
    case RC_ABOVE_ROOM_MAX_SILVER:
        // The first word of the reply is the limit; it reads as 0 when the server sent no data.
        text.Format("高于房间最高银子限制【%d两】。", static_cast<int>(reply.Word(0)));
        break;
    case RC_SILVER_NOT_ALLOWED:
        text.Format("系统禁止在【%s】里存放银子。", app->GetGameTitle());
        break;
    default:
        GetAccountReplyText(text, reply.code);
        break;
    }
    return FALSE;
}

// Both subsidy claims share this body, and size selects the form as well as the number of bytes
// sent. outValue is zeroed first, so every failure path hands back 0.
BOOL CGameConnection::ClaimSubsidyOf(uint32_t requestId, int size, CString& text, int value, int flag, int& outValue)
{
    outValue = 0;
    CGameApp* app = GetApp();
    // Lookers-on cannot claim, and a flag other than 0 or 1 is refused locally without a request.
    if (!app || app->IsLookerOn() || (flag != 0 && flag != 1)) return FALSE;
    SubsidyClaimBody body = {};
    FillSeatAddress(body.seat);
    app->GetUserName(app->GetUserId()).CopyTo(body.userName);
    body.value = value;
    body.flag = flag;
    // Just the extended form carries the machine id; for the shorter one the field stays zero.
    if (size == SUBSIDY_CLAIM_EX_SIZE) CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, requestId, &body, size, true, reply);
    if (!reply.ok || reply.code != RC_OK) return FALSE;
    // Word gives 0 for a reply under four bytes, so 0 together with TRUE can also mean that no
    // value came.
    outValue = reply.Word(0);
    return TRUE;
}

BOOL CGameConnection::ClaimSubsidy(CString& text, int value, int flag, int& outValue)
{
    return ClaimSubsidyOf(REQ_CLAIM_SUBSIDY, SUBSIDY_CLAIM_SIZE, text, value, flag, outValue);
}

BOOL CGameConnection::ClaimSubsidyEx(CString& text, int value, int flag, int& outValue)
{
    return ClaimSubsidyOf(REQ_CLAIM_SUBSIDY_EX, SUBSIDY_CLAIM_EX_SIZE, text, value, flag, outValue);
}

// block124 must have room for SUBSIDY_CONFIG_REPLY_SIZE bytes. It is written only on success; a
// shorter reply fails and a longer one is cut to that size.
BOOL CGameConnection::GetSubsidyConfig(CString& text, int value, uint8_t* block124)
{
    SubsidyConfigRequest body = {};
    FillSeatAddress(body.seat);
    body.value = value;
    Reply reply;
    Send(text, REQ_GET_SUBSIDY_CONFIG, &body, sizeof body, true, reply);
    if (!reply.ok || reply.code != RC_OK || reply.length < SUBSIDY_CONFIG_REPLY_SIZE) return FALSE;
    std::memcpy(block124, reply.data, SUBSIDY_CONFIG_REPLY_SIZE);
    return TRUE;
}

BOOL CGameConnection::OpenSafeBox(CString& text, uint8_t* block32)
{
    CGameApp* app = GetApp();
    if (!app || app->IsLookerOn()) return FALSE;
    // Set before the outcome is known, so callers should read text only when the result is FALSE.
    text = "保险箱打开失败。";
    SafeBoxAccessBody body = {};
    body.userId = app->GetUserId();
    body.gameId = app->GetGameId();
    CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, REQ_SAFEBOX_OPEN, &body, sizeof body, true, reply);
    if (!reply.ok) return FALSE;
    // RC_OK with too little data is a failure too, which keeps the copy from reading past the end
    // of the reply. block32 is untouched in that case.
    if (reply.code == RC_OK && reply.length >= SAFEBOX_OPEN_REPLY_SIZE) {
        std::memcpy(block32, reply.data, SAFEBOX_OPEN_REPLY_SIZE);
        return TRUE;
    }
    GetSafeBoxReplyText(text, reply.code);
    return FALSE;
}

// Unlike OpenSafeBox this does not turn lookers-on away. code is written once the request has been
// tried, even if it failed, but not when there is no application.
BOOL CGameConnection::QuerySafeBox(CString& text, uint8_t* block24, uint32_t& code)
{
    CGameApp* app = GetApp();
    if (!app) return FALSE;
    SafeBoxAccessBody body = {};
    body.userId = app->GetUserId();
    body.gameId = app->GetGameId();
    CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, REQ_SAFEBOX_QUERY, &body, sizeof body, true, reply);
    code = reply.code;
    if (!reply.ok) return FALSE;
    if (reply.code == RC_OK && reply.length >= SAFEBOX_QUERY_REPLY_SIZE) {
        std::memcpy(block24, reply.data, SAFEBOX_QUERY_REPLY_SIZE);
        return TRUE;
    }
    GetSafeBoxReplyText(text, reply.code);
    return FALSE;
}

namespace {

// Fills what both transfer directions share. The callers add the machine id, and the withdrawal
// also its protection answer.
void FillTransfer(CGameApp& app, SafeBoxTransferBody& body, int amount, int direction)
{
    body.userId = app.GetUserId();
    body.gameId = app.GetGameId();
    body.roomId = app.GetRoomId();
    body.tableNo = app.GetTableNo();
    body.chairNo = app.GetChairNo();
    body.amount = amount;
    // The silver comes from the record of the own seat and goes out as 0 when that seat has none.
    const UserRecord* seat = app.GetSeatRecord(app.GetChairNo());
    body.seatSilver = seat ? seat->silver : 0;
    body.direction = direction;
}

}  // namespace

// Called before each transfer's own switch; true means that text is final. It uses GetApp without
// a test because both callers have already checked the application.
bool CGameConnection::SafeBoxTransferText(CString& text, const Reply& reply)
{
    switch (reply.code) {
    case RC_SILVER_NOT_ALLOWED:
        text.Format("系统禁止在【%s】里存放银子。", GetApp()->GetGameTitle());
        return true;
    case RC_TRANSFER_WHILE_PLAYING:
        text = "正在玩的游戏不能划帐。";
        return true;
    case RC_TRANSFER_WHILE_READY:
        text = "已经准备的游戏不能划帐。";
        return true;
    default:
        return false;
    }
}

// amount goes in as the wish and is changed only by the RC_GIFT_KEEP_MINIMUM reply, to the sum the
// server would still allow. The result is FALSE even then, so a caller has to send again with the
// new amount.
BOOL CGameConnection::SafeBoxDeposit(CString& text, int& amount, uint32_t& code)
{
    CGameApp* app = GetApp();
    if (!app || !app->IsSafeBoxEnabled()) return FALSE;
    SafeBoxTransferBody body = {};
    FillTransfer(*app, body, amount, SAFEBOX_DEPOSIT);
    CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, REQ_SAFEBOX_DEPOSIT, &body, sizeof body, true, reply);
    code = reply.code;
    if (!reply.ok) return FALSE;
    if (reply.code == RC_OK) return TRUE;
    if (SafeBoxTransferText(text, reply)) return FALSE;
    switch (reply.code) {
    case RC_NOT_ENOUGH_SILVER:
        text = "您的划帐数额超过现在拥有的金额。";
        break;
    case RC_BELOW_ROOM_MIN_SILVER:
        text.Format("低于房间最低银子限制【%d两】。", static_cast<int>(reply.Word(0)));
        break;
    case RC_GIFT_MIN_BOUTS:
        text.Format("很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d 局才能转出。", static_cast<int>(reply.Word(0)));
        break;
    case RC_GIFT_MIN_MINUTES:
        text.Format("很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d 分钟才能转出。",
                    static_cast<int>(reply.Word(0)));
        break;
    case RC_GIFT_KEEP_MINIMUM: {
        // With words 5000 and 2000 the text offers 3000 and says that 2000 must stay, and amount
        // becomes 3000.
        const int a = reply.Word(0);
        const int b = reply.Word(4);
        text.Format("很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出%d两。(至少保留%d两)", a - b, b);
        amount = a - b;
        break;
    }
    default:
        GetSafeBoxReplyText(text, reply.code);
        break;
    }
    return FALSE;
}

// Differs from the deposit in sending the protection answer, writing its own success text and not
// handing the reply code back.
BOOL CGameConnection::SafeBoxWithdraw(CString& text, int amount, int protectionAnswer)
{
    CGameApp* app = GetApp();
    if (!app || !app->IsSafeBoxEnabled()) return FALSE;
    SafeBoxTransferBody body = {};
    FillTransfer(*app, body, amount, SAFEBOX_WITHDRAW);
    body.protectionAnswer = protectionAnswer;
    CopyTextToField(body.machineId, MachineId());
    Reply reply;
    Send(text, REQ_SAFEBOX_WITHDRAW, &body, sizeof body, true, reply);
    if (!reply.ok) return FALSE;
    if (reply.code == RC_OK) {
        text = "银子已经成功划入您指定的游戏。";
        return TRUE;
    }
    if (SafeBoxTransferText(text, reply)) return FALSE;
    switch (reply.code) {
    // The same code has another meaning by direction: here the safe box is short of silver, in the
    // deposit it is the player's silver in the game.
    case RC_NOT_ENOUGH_SILVER:
        text = "您的保险箱里的银子不够。";
        break;
    // For a withdrawal this general code is shown as a wrong protection answer.
    case RC_INVALID_PARAM:
        text = "保护密码计算结果错误。";
        break;
    case RC_ABOVE_ROOM_MAX_SILVER:
        text.Format("高于房间最高银子限制【%d两】。", static_cast<int>(reply.Word(0)));
        break;
    case RC_PROTECT_LOCKED:
        text = "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。";
        break;
    case RC_DAILY_LIMIT: {
        const int used = reply.Word(0);
        const int limit = reply.Word(4);
        // With 3000 used of 10000 the text offers the remaining 7000. At 10000 or more used
        // nothing is left, and the second text sends the player to the next day.
        if (limit - used > 0) {
            text.Format("系统限定每日划入【%s】不能超过%d两，\r\n今天您最多还可以划入%d两。", app->GetGameTitle(), limit,
                        limit - used);
        } else {
            text.Format("系统限定每日划入【%s】不能超过%d两，\r\n今天您已经超限，到明天才能划银。", app->GetGameTitle(), limit);
        }
        break;
    }
    case RC_MONTHLY_LIMIT: {
        // Joins two words into a 64-bit value, low half first: 705032704 followed by 1 gives
        // 5000000000. The casts to uint32_t come before widening because a low half with its top
        // bit set would otherwise be sign-extended and overwrite the high half.
        const auto word64 = [&reply](int offset) {
            return static_cast<long long>(static_cast<uint32_t>(reply.Word(offset))) |
                   static_cast<long long>(static_cast<uint32_t>(reply.Word(offset + 4))) << 32;
        };
        // The monthly reply holds two 64-bit values, used at 0 and limit at 8, where the daily one
        // holds two 32-bit words.
        const long long used = word64(0);
        const long long limit = word64(8);
        if (limit - used > 0) {
            text.Format("系统限定每月划入游戏总额不能超过%lld两，\r\n本月您最多还可以划入%lld两。", limit, limit - used);
        } else {
            text.Format("系统限定每月划入游戏不能超过%lld两，\r\n本月您已经超限，到下个月才能划银。", limit);
        }
        break;
    }
    default:
        GetSafeBoxReplyText(text, reply.code);
        break;
    }
    return FALSE;
}
