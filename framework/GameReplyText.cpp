/*
 * Turns reply codes into fixed texts and request ids into time-outs. The public look-ups share one
 * linear search over constant tables and differ in which tables they read and how they treat an
 * unlisted code. Nothing here keeps state, so calls may come in any order.
 */
#include "framework/GameReplyText.h"

#include "rules/protocol/GameRequests.h"

#include <algorithm>
#include <iterator>

namespace {

struct ReplyText {
    uint32_t code;
    const char* text;
};

const ReplyText kGeneral[] = {
    {RC_NOT_FOUND, "对象不存在。"},
    {RC_ALREADY_EXISTS, "对象已存在。"},
    {RC_REQUEST_FAILED, "请求处理失败。"},
    {RC_UNSUPPORTED, "不支持的请求。"},
    {RC_AUTH_FAILED, "用户认证失败。"},
    {RC_GAME_NOT_READY, "游戏还没有准备好,请稍候再旁观。"},
    {RC_NO_LOOKER_SEAT, "没有空余的旁观位置。"},
    {RC_ENTER_FAILED, "进入游戏失败，请重新开始。"},
    {RC_ENTER_FAILED_2, "进入游戏失败，请重新开始。"},
    {RC_ENTER_FAILED_3, "进入游戏失败，请重新开始。"},
};

const ReplyText kSafeBox[] = {
    {RC_FEATURE_UNAVAILABLE, "该功能暂不支持。"},
    {RC_MAINTENANCE, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {RC_CONNECTION_LOST, "与服务器连接已经断开。"},
    {RC_RELOGIN_REQUIRED, "请求失败，请您重新登录大厅进行身份验证。"},
    {RC_BAD_PASSWORD_LENGTH, "密码位数不正确。"},
    {RC_HALL_LOGIN_REQUIRED, "请先登录游戏大厅。"},
    {RC_ROOM_CLOSED, "对不起，此房间已关闭，请到别的房间。"},
    {RC_ROOM_SUSPENDED, "该房间暂时关闭，请换一个房间。"},
    {RC_ROOM_NOT_OPEN, "房间未开放。"},
    {RC_SERVER_BUSY, "服务器繁忙！"},
    {RC_ACCOUNT_DISABLED, "帐户已被禁用，请与管理员联系。"},
};

// The account table: the first four codes of the general table, the whole safe-box table, and these.
const ReplyText kAccountOnly[] = {
    {RC_INVALID_PARAM, "无效的参数。"},
    {RC_WRONG_PASSWORD, "密码错误。"},
    {RC_PASSWORD_TOO_SIMPLE, "密码太简单，容易被盗号，请换一个密码。"},
    {RC_NO_PERMISSION, "没有许可！"},
    {RC_BAD_NAME_LENGTH, "用户名位数不正确。"},
    {RC_BAD_ID_NUMBER, "身份证号码无效，请准确输入您本人的身份证号码。"},
    {RC_BAD_REAL_NAME, "真实姓名无效，请准确输入您本人的真实姓名。"},
};
// Counts rows of kGeneral by position, up to RC_UNSUPPORTED. Inserting or reordering among those
// rows changes what the account look-up finds.
constexpr int kAccountGeneralCount = 4;

template <size_t N>
bool Lookup(const ReplyText (&table)[N], size_t count, uint32_t code, CString& text)
{
    // The search covers only the first count rows, 4 of 10 for the account's use of kGeneral; min
    // keeps a larger count from running past the table.
    const auto end = table + std::min(count, N);
    const auto found = std::find_if(table, end, [code](const ReplyText& entry) { return entry.code == code; });
    if (found == end) return false;
    text = found->text;
    return true;
}

}  // namespace

bool LookupGeneralReplyText(uint32_t code, CString& text)
{
    return Lookup(kGeneral, std::size(kGeneral), code, text);
}

void LookupSafeBoxReplyText(uint32_t code, CString& text)
{
    if (!Lookup(kSafeBox, std::size(kSafeBox), code, text)) text = "操作失败！";
}

bool LookupAccountReplyText(uint32_t code, CString& text)
{
    // The first table with a hit ends the search, so text is set at most once and an earlier table
    // wins if a code is in two.
    return Lookup(kGeneral, kAccountGeneralCount, code, text) || Lookup(kSafeBox, std::size(kSafeBox), code, text) ||
           Lookup(kAccountOnly, std::size(kAccountOnly), code, text);
}

int GetDefaultReplyTimeout(uint32_t requestId)
{
    switch (requestId) {
    case REQ_ENTER_GAME:
    case REQ_CLAIM_SUBSIDY:
    case REQ_CLAIM_SUBSIDY_EX:
    case REQ_GET_SUBSIDY_CONFIG:
        return 30;
    case REQ_CHECK_VERSION:
        return 15;
    case REQ_LEAVE_GAME:
    case REQ_QUERY_LEAVE:
        return 5;
    // A request without a case of its own waits 10 seconds, so a new slow request needs a case
    // above.
    default:
        return 10;
    }
}
