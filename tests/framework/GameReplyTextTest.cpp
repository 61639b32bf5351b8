/*
 * Runs reply codes through the general, safe-box and account text lookups and request codes
 * through the timeout lookup, comparing each result with a table. The general and account lookups
 * report whether they know a code and leave the text alone if not; the safe-box one falls back to
 * a common failure text.
 */
#include "framework/GameReplyText.h"

#include "rules/protocol/GameRequests.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    uint32_t code;
    const char* text;  // nullptr: the text stays
};

// Tables that set the text only for their own codes.
template <size_t N>
void ExpectOptionalTexts(bool (*lookup)(uint32_t, CString&), const Case (&cases)[N])
{
    for (const Case& c : cases) {
        // Filled beforehand, so a lookup that returns false but still touches the text is caught.
        CString text = "before";
        EXPECT_EQ(lookup(c.code, text), c.text != nullptr) << c.code;
        EXPECT_STREQ(text, c.text ? c.text : "before") << c.code;
    }
}

}  // namespace

TEST(ReplyText, GeneralTableSetsOnlyItsCodes)
{
    const Case cases[] = {
        {RC_NOT_FOUND, "对象不存在。"},
        {RC_UNSUPPORTED, "不支持的请求。"},
        {RC_GAME_NOT_READY, "游戏还没有准备好,请稍候再旁观。"},
        {RC_ENTER_FAILED_3, "进入游戏失败，请重新开始。"},
        {RC_OK, nullptr},
        {RC_SERVER_BUSY, nullptr},  // a safe-box code
        {123456, nullptr},
    };
    ExpectOptionalTexts(LookupGeneralReplyText, cases);
}

TEST(ReplyText, SafeBoxTableAlwaysGivesAText)
{
    const Case cases[] = {
        {RC_MAINTENANCE, "非常抱歉，系统正在维护中，请稍候再操作。"},
        {RC_ACCOUNT_DISABLED, "帐户已被禁用，请与管理员联系。"},
        {60018, "操作失败！"},  // inside the range, not listed
        {5, "操作失败！"},
        {RC_NOT_FOUND, "操作失败！"},
    };
    for (const Case& c : cases) {
        CString text = "before";
        // There is no result to check here: 5 and RC_NOT_FOUND are no safe-box codes, yet they get
        // the common failure text.
        LookupSafeBoxReplyText(c.code, text);
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

TEST(ReplyText, AccountTableCombinesTheOthers)
{
    // 60018 has only the fallback text in the safe-box table, so here it must count as unknown.
    const Case cases[] = {
        {RC_NOT_FOUND, "对象不存在。"},
        {RC_UNSUPPORTED, "不支持的请求。"},
        {RC_ROOM_CLOSED, "对不起，此房间已关闭，请到别的房间。"},
        {RC_INVALID_PARAM, "无效的参数。"},
        {RC_BAD_REAL_NAME, "真实姓名无效，请准确输入您本人的真实姓名。"},
        {RC_AUTH_FAILED, nullptr},  // general, but not among the account codes
        {60018, nullptr},
    };
    ExpectOptionalTexts(LookupAccountReplyText, cases);
}

TEST(ReplyText, TimeoutsByRequest)
{
    struct Timeout {
        uint32_t request;
        int seconds;
    };
    // Requests without a time of their own get 10 seconds, as 999999 shows.
    const Timeout cases[] = {
        {REQ_LEAVE_GAME, 5}, {REQ_QUERY_LEAVE, 5}, {REQ_CHECK_VERSION, 15}, {REQ_ENTER_GAME, 30},
        {REQ_CLAIM_SUBSIDY, 30}, {REQ_CLAIM_SUBSIDY_EX, 30}, {REQ_GET_SUBSIDY_CONFIG, 30}, {REQ_CHAT, 10},
        {REQ_SAFEBOX_OPEN, 10}, {999999, 10},
    };
    for (const Timeout& c : cases) EXPECT_EQ(GetDefaultReplyTimeout(c.request), c.seconds) << c.request;
}
