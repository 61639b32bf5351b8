/*
 * Sets up the chat log's look and turns game events into formatted lines for it. Each Show method
 * fetches the application object or its game parts, builds one line with colour tags and passes it
 * to AppendChatLine; when that object is null, the line is dropped.
 */
#include "game/ChatView.h"

#include "framework/GameApp.h"
#include "game/GameAppParts.h"
#include "game/GameState.h"
#include "res/ZelkRes.h"

IMPLEMENT_DYNCREATE(CChatView, CGameChatView)

CChatView::CChatView() : CGameChatView(IDD_CHAT_VIEW)
{
    SetLogControlId(IDC_CHAT_LOG);
}

void CChatView::OnInitialUpdate()
{
    CGameChatView::OnInitialUpdate();
    GetLog().SetBackgroundColor(FALSE, LOG_BACKGROUND);
    SetEmoticonButtonIcon(IDI_EMOTICON);
}

void CChatView::ShowRoundBanner()
{
    IGameAppParts* parts = GetGameAppParts();
    if (!parts) return;
    const CGameState& state = parts->GetGameState();
    CString line;
    line.Format("\n【第%d局】基础分<c=255>%d<>分\r\n", state.GetRound(), state.GetBaseScore());
    AppendChatLine(line);
}

void CChatView::ShowPlayerStarted(int userId)
{
    CGameApp* app = GetGameApp();
    if (!app) return;
    CString line;
    // Format takes variable arguments, so the name is passed as a plain character pointer through
    // GetString.
    line.Format("<c=%d> %s 已经开始\r\n", STARTED_COLOR, app->GetUserDisplayName(userId).GetString());
    AppendChatLine(line);
}

void CChatView::ShowLookPermission(const LookPermissionBody& body)
{
    CGameApp* app = GetGameApp();
    if (!app) return;
    CString line;
    // The argument order forms the sentence: the seat's player, allowed or forbidden, then the
    // onlooker. Colour and names must keep matching the placeholders.
    line.Format(" <c=%d>%s%s%s看牌 \r\n", NOTICE_COLOR, app->GetUserName(body.Seat.UserId).GetString(),
                body.Allow ? "允许" : "禁止", app->GetUserName(body.LookerUserId).GetString());
    AppendChatLine(line);
}
