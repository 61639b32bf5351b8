/*
 * Turns the application's state into request bodies, sends them, and turns reply codes into
 * results, texts or calls on the application. Bodies start zeroed and are completed by the fill
 * helpers, then go through Send when an answer matters or Post when it does not. A local Reply
 * frees its data on return, so whatever must last is copied out first. TRUE does not mean success
 * everywhere: for QueryLeave and LeaveGame it means that something stands against leaving.
 */
#include "framework/GameConnection.h"

#include "framework/GameApp.h"
#include "net/PvkTextField.h"

#include <algorithm>
#include <cstring>

// With a client at 3.5, a server at 4.0 sets requiredMajor to 4, and a server at 3.7 sets
// requiredMinor to 7. A server at 3.4 or 2.9 sets neither and only gives the "being updated" text.
// The caller presets both outputs to tell these cases apart.
BOOL CGameConnection::CheckVersion(CString& text, int& requiredMajor, int& requiredMinor)
{
    Reply reply;
    Send(text, REQ_CHECK_VERSION, nullptr, 0, true, reply);
    // An empty reply counts as a failure too. The text set here replaces any that SendRequest
    // supplied, even one from the server.
    if (!reply.ok || reply.length <= 0) {
        text = "服务器繁忙，请稍候再试。";
        return FALSE;
    }
    CGameApp* app = GetApp();
    const int major = app ? app->GetVersionMajor() : 0;
    const int minor = app ? app->GetVersionMinor() : 0;
    const int serverMajor = reply.Word(0);
    // Word gives 0 when the reply ends before the second number, so a 4-byte reply reads as minor
    // version 0.
    const int serverMinor = reply.Word(4);
    if (serverMajor == major && serverMinor == minor) return TRUE;
    if (serverMajor > major) {
        text = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
        requiredMajor = serverMajor;
    } else if (serverMajor == major && serverMinor > minor) {
        text = "您的游戏程序需要更新。";
        requiredMinor = serverMinor;
    } else {
        text = "服务正在更新中，请稍候再试。";
    }
    return FALSE;
}

BOOL CGameConnection::FillEnterPart(EnterGameRecord& record)
{
    CGameApp* app = GetApp();
    const UserRecord* own = app ? app->FindUser(app->GetUserId()) : nullptr;
    // own is null without an application as well, so this one test covers the uses of app below.
    // On FALSE the record is untouched and its userId stays 0, which EnterGame relies on.
    if (!own) return FALSE;
    record.userId = app->GetUserId();
    record.userFlags = own->userFlags;
    record.gameId = app->GetGameId();
    record.roomId = app->GetRoomId();
    record.tableNo = app->GetTableNo();
    record.chairNo = app->GetChairNo();
    CopyTextToField(record.machineId, MachineId());
    record.isLookerOn = app->IsLookerOn() ? 1 : 0;
    record.enterOption = app->GetEnterOption();
    record.roomParam = app->GetRoomParam();
    return TRUE;
}

BOOL CGameConnection::FillEnterUserRecord(EnterGameRecord& record)
{
    CGameApp* app = GetApp();
    const UserRecord* own = app ? app->FindUser(app->GetUserId()) : nullptr;
    if (!own) return FALSE;
    UserRecordToWire(record.user, *own);
    return TRUE;
}

BOOL CGameConnection::EnterGame(CString& text)
{
    EnterGameRecord record = {};
    FillEnterPart(record);
    FillEnterUserRecord(record);
    // The id is still 0 when FillEnterPart found no application or no own user, so this replaces
    // checking its result. Past this point an application exists, which is why app is used below
    // without a test.
    if (record.userId == 0) {
        text = "对象不存在。";
        return FALSE;
    }
    CGameApp* app = GetApp();
    // Rooms with this flag get the whole record; the others get only its first
    // ENTER_GAME_PART_SIZE bytes, although the user part was filled in either case.
    const bool whole = (app->GetRoomFlags() & ROOM_FLAG_MANAGED_LEAVE) != 0;
    Reply reply;
    Send(text, REQ_ENTER_GAME, &record, whole ? sizeof record : ENTER_GAME_PART_SIZE, true, reply);
    if (!reply.ok) return FALSE;
    switch (reply.code) {
    case RC_ENTERED_PLAYER:
        app->InitTableIdleTimeout();
        // Data in the reply is a table state to restore: play is enabled for a seated player, not
        // for a looker-on, and the state is stored. Without data play stays off for both.
        if (reply.length > 0) {
            app->SetPlayEnabled(!app->IsLookerOn());
            OnStoreReply(reply.data, reply.length);
        } else {
            app->SetPlayEnabled(FALSE);
        }
        return TRUE;
    case RC_ENTERED_USER_LIST:
        app->ApplyUserList(reply.data, reply.length);
        return TRUE;
    case RC_RESULT_PENDING:
        text = "进入游戏失败，请等待本局结果提交。";
        return FALSE;
    // The text is then the one SendRequest looked up for the code.
    default:
        return FALSE;
    }
}

// The length is capped at the record's size so that a long reply cannot run past the buffer. A
// shorter one replaces only the leading bytes and leaves the rest as it was.
void CGameConnection::CopyToTableState(const uint8_t* data, int length)
{
    CGameApp* app = GetApp();
    void* state = app ? app->GetGameInfoRecord() : nullptr;
    if (!state || !data || length <= 0) return;
    std::memcpy(state, data, static_cast<size_t>(std::min(length, GAME_INFO_RECORD_SIZE)));
}

// The overridable step for the state that arrives on entering. GetTableState copies directly and
// does not pass through here.
void CGameConnection::OnStoreReply(const uint8_t* data, int length)
{
    CopyToTableState(data, length);
}

// Non-zero means only that the request went out; nothing is known of how the server handled it.
BOOL CGameConnection::Post(uint32_t requestId, const void* body, int length)
{
    CString text;
    Reply reply;
    Send(text, requestId, body, length, false, reply);
    return reply.ok;
}

BOOL CGameConnection::SendSeatOnly(uint32_t requestId, bool expectReply, CString& text, Reply& reply)
{
    SeatAddressBody body = {};
    FillSeatAddress(body.seat);
    Send(text, requestId, &body, sizeof body, expectReply, reply);
    return reply.ok;
}

// TRUE means a game is in progress and the user has to be asked. A failed request gives FALSE, so
// a lost server does not hold the client back.
BOOL CGameConnection::QueryLeave()
{
    CString text;
    Reply reply;
    SendSeatOnly(REQ_QUERY_LEAVE, true, text, reply);
    // Send sets the length to 0 on failure, so no separate test of ok is needed. The options are
    // taken over whatever the reply code is.
    if (reply.length >= 4) {
        if (CGameApp* app = GetApp()) app->SetRoomOptions(static_cast<uint32_t>(reply.Word(0)));
    }
    return reply.ok && reply.code == RC_GAME_IN_PROGRESS;
}

BOOL CGameConnection::GetTableState()
{
    CString text;
    Reply reply;
    if (!SendSeatOnly(REQ_GET_TABLE_STATE, true, text, reply) || reply.code != RC_OK || reply.length <= 0) return FALSE;
    CopyToTableState(reply.data, reply.length);
    return TRUE;
}

// Only sends and never learns the server's verdict; StartGameChecked is the variant that waits for
// it.
BOOL CGameConnection::StartGame(CString& text)
{
    Reply reply;
    return SendSeatOnly(REQ_START_GAME, false, text, reply);
}

BOOL CGameConnection::SendTableStart(uint32_t requestId, CString& text)
{
    // Without the application there is no seat to send and no pane to tell.
    CGameApp* app = GetApp();
    if (!app) return FALSE;
    Reply reply;
    if (!SendSeatOnly(requestId, true, text, reply)) return FALSE;
    switch (reply.code) {
    case RC_OK:
        app->StopTableIdleTimer();
        return TRUE;
    case RC_SILVER_TOO_LOW:
        // The data is freed when this function returns, so the prompt may use the pointer only
        // during the call.
        app->PromptSilverTooLow(reply.data, reply.length);
        return FALSE;
    case RC_SILVER_TOO_HIGH:
        app->PromptSilverTooHigh(reply.data, reply.length);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CGameConnection::StartGameChecked(CString& text)
{
    return SendTableStart(REQ_START_GAME_CHECKED, text);
}

BOOL CGameConnection::RandomTable(CString& text)
{
    CGameApp* app = GetApp();
    const uint32_t needed = ROOM_FLAG_RANDOM_SEATING | ROOM_FLAG_TABLE_CHANGE;
    // Both flags must be set, hence the comparison with needed: a test for non-zero would also
    // admit a room with just one of them. A refusal here sends nothing and leaves text unchanged.
    if (!app || app->IsLookerOn() || (app->GetRoomFlags() & needed) != needed) return FALSE;
    return SendTableStart(REQ_RANDOM_TABLE, text);
}

BOOL CGameConnection::ChangeTable(CString& text)
{
    CGameApp* app = GetApp();
    if (!app || app->IsLookerOn()) return FALSE;
    Reply reply;
    if (!SendSeatOnly(REQ_CHANGE_TABLE, true, text, reply)) return FALSE;
    if (reply.code == RC_OK) return TRUE;
    if (reply.code == RC_CHANGE_TABLE_TOO_OFTEN) {
        // The same text goes to the chat pane and back to the caller.
        text = " <z=vn系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n";
        app->AddChatLine(text);
    }
    return FALSE;
}

// If user 7 reports that user 9 has left, the target is 9, the own id is 7 and onBehalf is 1. For
// the user's own leave both ids match and onBehalf is 0. The table is the own one in both cases.
void CGameConnection::FillLeaveBody(LeaveRequestBody& body, int userId, int chair)
{
    body.targetUserId = userId;
    body.targetChair = chair;
    if (CGameApp* app = GetApp()) {
        body.roomId = app->GetRoomId();
        body.tableNo = app->GetTableNo();
        body.onBehalf = userId != app->GetUserId() ? 1 : 0;
        body.ownTableNo = app->GetTableNo();
        body.ownChair = app->GetChairNo();
        body.ownUserId = app->GetUserId();
    }
    CopyTextToField(body.machineId, MachineId());
}

BOOL CGameConnection::LeaveTable(int userId, int chair)
{
    LeaveRequestBody body = {};
    FillLeaveBody(body, userId, chair);
    return Post(REQ_LEAVE_TABLE, &body, sizeof body);
}

BOOL CGameConnection::LeaveGame(CString& text, int userId, int chair)
{
    LeaveRequestBody body = {};
    FillLeaveBody(body, userId, chair);
    Reply reply;
    Send(text, REQ_LEAVE_GAME, &body, sizeof body, true, reply);
    // A failed or timed-out request lets the client go.
    if (!reply.ok) return FALSE;
    switch (reply.code) {
    case RC_LEAVE_REFUSED:
        text = "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
        return TRUE;
    case RC_LEAVE_WAIT_SECONDS:
        // A reply shorter than 4 bytes shows 0 seconds, since Word then gives 0.
        text.Format("系统已经为您分配了随机桌位，\r\n\r\n必须再等 %d 秒钟才能离开。", static_cast<int>(reply.Word(0)));
        return TRUE;
    case RC_RESULT_PENDING:
        text = "离开游戏失败，请等待本局结果提交。";
        return TRUE;
    // Accepted leaves and codes not listed above both end here and let the client go.
    default:
        return FALSE;
    }
}

BOOL CGameConnection::SendChatOf(uint32_t requestId, const char* chat)
{
    ChatRequestBody body = {};
    FillSeatAddress(body.seat);
    CopyTextToField(body.machineId, MachineId());
    CopyTextToField(body.text, chat);
    return Post(requestId, &body, sizeof body);
}

BOOL CGameConnection::SendChat(const char* chat)
{
    return SendChatOf(REQ_CHAT, chat);
}

BOOL CGameConnection::SendTableChat(const char* chat)
{
    return SendChatOf(REQ_TABLE_CHAT, chat);
}

BOOL CGameConnection::CallPlayer(int targetUserId)
{
    CallPlayerBody body = {};
    FillSeatAddress(body.seat);
    body.targetUserId = targetUserId;
    CGameApp* app = GetApp();
    // A chair of -1 is sent when there is no application to look it up.
    body.targetChair = app ? app->GetUserChair(targetUserId) : -1;
    return Post(REQ_CALL_PLAYER, &body, sizeof body);
}

BOOL CGameConnection::SetTableOption(int value)
{
    TableOptionBody body = {};
    FillSeatAddress(body.seat);
    body.value = value;
    return Post(REQ_SET_TABLE_OPTION, &body, sizeof body);
}

// Samples of 40, 50 and 120 ms total 210 and are reported as average 70 and longest 120. With no
// samples the average is 0, which avoids a division by zero.
BOOL CGameConnection::ReportLatency()
{
    LatencyReport report = {};
    CGameApp* app = GetApp();
    report.userId = app ? app->GetUserId() : 0;
    const uint32_t average = m_latencyCount ? m_latencyTotalMs / m_latencyCount : 0;
    // Capped while still unsigned, before the conversion to a signed field.
    report.averageMs = static_cast<int32_t>(std::min<uint32_t>(average, LATENCY_REPORT_MAX_MS));
    report.longestMs = static_cast<int32_t>(std::min<uint32_t>(m_latencyLongestMs, LATENCY_REPORT_MAX_MS));
    // Cleared before sending, so a report that fails to go out loses its period's figures. The
    // report adds no sample of its own because it awaits no reply.
    m_latencyTotalMs = 0;
    m_latencyCount = 0;
    m_latencyLongestMs = 0;
    return Post(REQ_REPORT_LATENCY, &report, sizeof report);
}

// The result is TRUE whether or not the request went out.
BOOL CGameConnection::SendLottery(uint32_t requestId)
{
    LotteryRequestBody body = {};
    FillSeatAddress(body.seat);
    if (CGameApp* app = GetApp()) app->GetUserName(app->GetUserId()).CopyTo(body.userName);
    CopyTextToField(body.machineId, MachineId());
    Post(requestId, &body, sizeof body);
    return TRUE;
}

BOOL CGameConnection::DrawLottery()
{
    return SendLottery(REQ_LOTTERY_DRAW);
}

BOOL CGameConnection::ReportLottery()
{
    return SendLottery(REQ_LOTTERY_REPORT);
}
