/*
 * Lets a seated player grant or withdraw looks at the own hand, starting from the user list's
 * context menu. The menu builder decides whether the item is usable, the command handler turns the
 * current permission into its opposite and sends WM_LOOK_PERMISSION, and that message's handler
 * updates the set of allowed lookers once the request has gone out. Leave requests take a similar
 * round trip: a popup opens, and its answer comes back as WM_EXIT_ANSWER and leaves on the same
 * connection.
 */
#include "game/PlayerView.h"

#include "framework/GameApp.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "game/CardArea.h"
#include "game/ExitAnswerPopup.h"
#include "game/TableObject.h"
#include "game/TableView.h"
#include "game/ZelkConnection.h"
#include "res/ZelkRes.h"

namespace {

CZelkConnection* Connection(CGameApp* app)
{
    // Null for a missing application as well as for a connection of another type, so callers need
    // just one test.
    return app ? dynamic_cast<CZelkConnection*>(app->GetConnection()) : nullptr;
}

// Whether my hand holds cards on the main frame's table.
bool HoldsCards()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    auto* table = frame ? dynamic_cast<CTableView*>(frame->GetTableView()) : nullptr;
    // A missing frame or table pane counts as an empty hand.
    return table && table->GetCardArea().CountHand(SEAT_OWN) > 0;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPlayerView, CGamePlayerView)

BEGIN_MESSAGE_MAP(CPlayerView, CGamePlayerView)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_LOOK_PERMISSION, OnLookPermission)
    ON_MESSAGE(WM_EXIT_ANSWER, OnExitAnswer)
    ON_COMMAND(ID_PLAYER_ALLOW_LOOK, OnAllowLook)
END_MESSAGE_MAP()

CPlayerView::CPlayerView() : CGamePlayerView(IDD_PLAYER_VIEW) {}

LRESULT CPlayerView::OnGameEntered(WPARAM wParam, LPARAM lParam)
{
    CGamePlayerView::OnGameEntered(wParam, lParam);
    // COLORREF keeps red in the low byte, so 0xfffff0 is red 240, green 255, blue 255, a very pale
    // cyan. The text background is set too, or the row texts would stand on a different colour.
    m_list.SetBkColor(LIST_BACKGROUND);
    m_list.SetTextBkColor(LIST_BACKGROUND);
    return 0;
}

void CPlayerView::CustomizeContextMenu(int row, COwnerDrawMenu* menu)
{
    CGameApp* app = GetGameApp();
    const int userId = static_cast<int>(m_list.GetItemData(row));
    bool enabled = false;
    if (app && app->IsLookerUser(userId) && !app->IsLookerOn() && HoldsCards()) {
        // A looker-on at another player's chair still gets the caption with his name, but the item
        // stays greyed.
        enabled = app->GetUserChair(userId) == app->GetChairNo();
        CString caption;
        // The caption names what a click will do: forbid for a looker already allowed, allow for
        // one who is not.
        caption.Format(IsLookAllowed(static_cast<uint32_t>(userId)) ? "禁止%s看牌" : "允许%s看牌",
                       m_list.GetItemText(row, 0).GetString());
        menu->ModifyOwnerDrawItemAnsi(caption, ID_PLAYER_ALLOW_LOOK, nullptr, -1);
    }
    menu->EnableMenuItem(ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CPlayerView::OnAllowLook()
{
    const uint32_t userId = GetMenuUser();
    // The user may have left the list between the opening of the menu and the click.
    if (FindUserRow(static_cast<int>(userId)) < 0) return;
    SendMessage(WM_LOOK_PERMISSION, userId, IsLookAllowed(userId) ? 0 : 1);
}

LRESULT CPlayerView::OnLookPermission(WPARAM wParam, LPARAM lParam)
{
    CGameApp* app = GetGameApp();
    CZelkConnection* connection = Connection(app);
    const auto lookerId = static_cast<uint32_t>(wParam);
    const BOOL allow = lParam != 0;
    // A null application gives a null connection, so this test also covers the uses of app below.
    // A failed send leaves the set unchanged, and the next menu still offers the same action.
    if (!connection || !connection->SendLookPermission(static_cast<int>(lookerId), allow)) return 0;
    if (allow) m_allowedLookers.insert(lookerId);
    else m_allowedLookers.erase(lookerId);
    LookPermissionBody body = {};
    body.Seat.UserId = app->GetUserId();
    body.Seat.RoomId = app->GetRoomId();
    body.Seat.TableNumber = app->GetTableNo();
    body.Seat.Chair = app->GetChairNo();
    body.LookerUserId = static_cast<int32_t>(lookerId);
    body.Allow = allow ? 1 : 0;
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    if (auto* chat = frame ? dynamic_cast<IZelkChatEvents*>(frame->GetChatView()) : nullptr)
        chat->ShowLookPermission(body);
    return 0;
}

void CPlayerView::UpdateSeatStats(const GameResultRecord& result)
{
    CGamePlayerView::UpdateSeatStats(reinterpret_cast<const uint8_t*>(&result), static_cast<int>(sizeof result));
}

void CPlayerView::ShowLookAskPopup(int lookerUserId)
{
    CGamePlayerView::ShowLookAskPopup(static_cast<uint32_t>(lookerUserId));
}

void CPlayerView::ShowExitRequest(int requesterUserId, const char* reason)
{
    CExitAnswerPopup::Open(this, requesterUserId, reason);
}

LRESULT CPlayerView::OnExitAnswer(WPARAM wParam, LPARAM lParam)
{
    if (CZelkConnection* connection = Connection(GetGameApp()))
        CExitAnswerPopup::SendAnswer(*connection, static_cast<int>(wParam), lParam != 0);
    return 0;
}
