// The player list's clicks, its user menu and commands, and the look-permission popup.
#include "framework/GamePlayerView.h"

#include "framework/FrameworkRes.h"
#include "framework/GameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "framework/LookAskPopup.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/HallLink.h"

namespace {

// These two sound ids and the popup's colour and sizes are used only in this file; the sizes are
// unscaled and pass through ScaleX and ScaleY before use.
constexpr UINT SND_CALL_PLAYER = 29013;
constexpr UINT SND_LOOK_ASK = 29015;
constexpr COLORREF LOOK_ASK_COLOR = 0x808000;
constexpr int LOOK_ASK_WIDTH = 160;
constexpr int LOOK_ASK_HEIGHT = 80;
constexpr int LOOK_ASK_MARGIN = 10;

}  // namespace

// Does nothing when there is no main frame or the chat pane has no window yet.
void CGamePlayerView::SendNameToChat(const CString& name)
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    CWnd* chat = frame ? dynamic_cast<CWnd*>(frame->GetChatView()) : nullptr;
    if (!chat || !chat->m_hWnd) return;
    CString text;
    text.Format("%s,", name.GetString());
    // SendMessage returns only after the chat has handled the text, so the pointer into the local
    // string stays valid; a posted message would arrive after the string is gone.
    chat->SendMessage(WM_CHAT_SET_INPUT, reinterpret_cast<WPARAM>(text.GetString()));
}

// Posts only the user id and this program's main window handle, so nothing has to outlive the call
// and the list does not wait for the hall.
void CGamePlayerView::PostUserDetails(int userId)
{
    CGameApp* app = GetGameApp();
    CWnd* main = AfxGetMainWnd();
    if (!app || !main) return;
    ::PostMessageA(app->GetHallWnd(), WM_HALL_USER_DETAILS, reinterpret_cast<WPARAM>(main->m_hWnd), userId);
}

void CGamePlayerView::PutNameIntoChat(int row)
{
    SendNameToChat(m_list.GetItemText(row, 0));
}

void CGamePlayerView::ShowUserDetails(int row)
{
    PostUserDetails(static_cast<int>(m_list.GetItemData(row)));
}

void CGamePlayerView::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem < 0) return;
    // The notice's item only tells a hit from empty space; the row acted on is the focused one.
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0) PutNameIntoChat(focused);
}

void CGamePlayerView::OnListDblClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem < 0) return;
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused < 0) return;
    m_menuRow = focused;
    m_menuUser = static_cast<uint32_t>(m_list.GetItemData(focused));
    ShowUserDetails(focused);
}

void CGamePlayerView::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_list.m_hWnd) return;
    int row = -1;
    // Windows sends (-1, -1) when the menu is asked for by keyboard; mouse positions arrive in
    // screen coordinates.
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: the selected row, at the centre of its icon.
        row = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0) return;
        CRect icon;
        m_list.GetItemRect(row, &icon, LVIR_ICON);
        point = icon.CenterPoint();
        m_list.ClientToScreen(&point);
    } else {
        CRect window;
        m_list.GetWindowRect(&window);
        if (!window.PtInRect(point)) {
            m_list.ClearSelection();
            return;
        }
        CPoint client = point;
        m_list.ScreenToClient(&client);
        CRect headerRect;
        if (CHeaderCtrl* headerCtrl = m_list.GetHeaderCtrl()) headerCtrl->GetWindowRect(&headerRect);
        // The header covers the top of the list's client area, so a click on it must not count as
        // a hit on a row beneath.
        if (client.y < headerRect.Height()) return;
        LVHITTESTINFO hit = {};
        hit.pt = client;
        row = m_list.HitTest(&hit);
        if (row < 0) return;
    }
    m_menuRow = row;
    // The user id is kept beside the row because the menu commands arrive later, when rows may
    // have moved or gone; they look the user up by id.
    m_menuUser = static_cast<uint32_t>(m_list.GetItemData(row));
    ShowContextMenu(row, point);
}

// The caller must have checked that the application exists. A user it no longer knows gets
// portrait -1 and no image list.
void CGamePlayerView::PrepareUserMenu(int row, COwnerDrawMenu* menu)
{
    CGameApp* app = GetGameApp();
    const int userId = static_cast<int>(m_list.GetItemData(row));
    const int portrait = app->FindUser(userId) ? app->GetPortraitIndex(app->GetUserPortraitId(userId)) : -1;
    menu->ModifyOwnerDrawItemAnsi(app->GetUserDisplayName(userId), ID_PLAYER_NAME,
                                  portrait >= 0 ? app->GetPortraitList(false) : nullptr, portrait);
    CString level, score, silver;
    level.Format("级别：%s", GetCellText(row, "级别").GetString());
    score.Format("积分：%s分", GetCellText(row, "积分").GetString());
    silver.Format("银子：%s两", GetCellText(row, "银子").GetString());
    if (app->IsSilverRoom()) {
        // In silver rooms the silver item moves to just above the level item. Removing it first
        // keeps a single item with that command, and inserting before the ModifyOwnerDrawItemAnsi
        // calls lets the one for silver find the new item.
        menu->RemoveMenu(ID_PLAYER_SILVER, MF_BYCOMMAND);
        menu->InsertMenuAnsi(ID_PLAYER_LEVEL, MF_BYCOMMAND | MF_STRING, ID_PLAYER_SILVER, silver);
    }
    menu->ModifyOwnerDrawItemAnsi(level, ID_PLAYER_LEVEL, nullptr, -1);
    menu->ModifyOwnerDrawItemAnsi(score, ID_PLAYER_SCORE, nullptr, -1);
    menu->ModifyOwnerDrawItemAnsi(silver, ID_PLAYER_SILVER, nullptr, -1);
    // No calling oneself, no calling by a looker-on and no calling of a looker-on; a greyed item
    // sends no command, so OnCallCommand is not reached from the menu then.
    if (userId == app->GetUserId() || app->IsLookerOn() || app->IsLookerUser(userId)) {
        menu->EnableMenuItem(ID_PLAYER_CALL, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    }
    menu->SetDefaultItem(ID_PLAYER_DETAILS);
}

// The returned pop-up belongs to bar, so the caller must keep bar alive while using it. The game's
// hook runs last and sees the finished items.
COwnerDrawMenu* CGamePlayerView::BuildUserMenu(int row, COwnerDrawMenu& bar)
{
    if (!bar.LoadMenu(IDR_PLAYER_MENU)) return nullptr;
    auto* menu = dynamic_cast<COwnerDrawMenu*>(bar.GetSubMenu(0));
    if (!menu) return nullptr;
    PrepareUserMenu(row, menu);
    CustomizeContextMenu(row, menu);
    return menu;
}

void CGamePlayerView::ShowContextMenu(int row, CPoint point)
{
    if (!GetGameApp()) return;
    COwnerDrawMenu bar;
    if (COwnerDrawMenu* menu = BuildUserMenu(row, bar)) {
        // Tracking runs its own message loop, so the list can change while the menu is open. The
        // chosen command is posted to this view and handled after bar is gone.
        menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    }
}

void CGamePlayerView::OnNameCommand()
{
    CGameApp* app = GetGameApp();
    // A user whose row vanished while the menu was open is skipped. The name comes from the
    // application here, whereas PutNameIntoChat takes the text of the row's first column.
    if (app && FindUserRow(static_cast<int>(m_menuUser)) >= 0) SendNameToChat(app->GetUserName(static_cast<int>(m_menuUser)));
}

void CGamePlayerView::OnDetailsCommand()
{
    if (FindUserRow(static_cast<int>(m_menuUser)) >= 0) PostUserDetails(static_cast<int>(m_menuUser));
}

void CGamePlayerView::OnCallCommand()
{
    CGameApp* app = GetGameApp();
    const int userId = static_cast<int>(m_menuUser);
    if (!app || app->IsHiddenTableRoom() || !app->FindUser(userId)) return;
    if (CGameConnection* connection = app->GetConnection()) connection->CallPlayer(userId);
    PlaySoundResource(SND_CALL_PLAYER);
    // The caller sees the call line at once, as the others see it from the server.
    CallPlayerBody call = {};
    call.seat.userId = app->GetUserId();
    call.seat.roomId = app->GetRoomId();
    call.seat.tableNo = app->GetTableNo();
    call.seat.chairNo = app->GetChairNo();
    call.targetUserId = userId;
    call.targetChair = app->GetUserChair(userId);
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    // The local record goes through the same byte-based hook as a received one, so its layout must
    // stay that of CallPlayerBody.
    if (CGameChatHooks* chat = frame ? frame->GetChatView() : nullptr) {
        chat->OnCallPlayer(reinterpret_cast<const uint8_t*>(&call), sizeof call);
    }
}

void CGamePlayerView::ShowLookAskPopup(uint32_t askerId)
{
    CWnd* main = AfxGetMainWnd();
    if (!main) return;
    PlaySoundResource(SND_LOOK_ASK);
    auto* popup = new CLookAskPopup(this);
    popup->SetAsker(askerId);
    popup->SetTopColor(LOOK_ASK_COLOR);
    popup->SetBottomColor(LOOK_ASK_COLOR);
    popup->SetSize(ScaleX(LOOK_ASK_WIDTH), ScaleY(LOOK_ASK_HEIGHT));
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    CRect workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    // Puts the popup's right edge one margin inside the main window's. Unscaled, a window ending
    // at x = 1000 gives left = 1000 - 160 - 10 = 830.
    popup->SetLeft(mainRect.right - ScaleX(LOOK_ASK_WIDTH) - ScaleX(LOOK_ASK_MARGIN));
    // The lift is the gap between the work area's bottom and a line one margin above the window's
    // bottom. Unscaled, with bottoms at 1040 and 900, it is 10 + 140 = 150.
    popup->LiftBaseline(ScaleY(LOOK_ASK_MARGIN) + (workArea.bottom - mainRect.bottom));
    popup->SetShowSeconds(LOOK_ASK_SECONDS);
    // Once shown, the popup owns itself; only when Show fails is it still ours to delete.
    if (!popup->Show(IDD_LOOK_ASK, CWnd::FromHandle(GetForegroundWindow()))) delete popup;
}
