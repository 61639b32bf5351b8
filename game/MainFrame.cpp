/*
 * Builds the pane layout inside the frame's window and passes framework events on to the panes.
 * Creation fills the outer splitter first, then the inner one in its right cell, and keeps a
 * pointer to each pane for later calls. Skin changes and the entry to a table are then handed
 * round through these pointers. They are null until the panes exist, and the chat pointer stays
 * null when the stand-by pane is used, so the code tests them before use.
 */
#include "game/MainFrame.h"

#include <cstring>

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "game/AdHistoryView.h"
#include "game/ChatView.h"
#include "game/ChatView2.h"
#include "game/GameAppParts.h"
#include "game/OperateView.h"
#include "game/PlayerView.h"
#include "game/TableView.h"
#include "game/UserInfoDlg.h"
#include "game/ZelkApp.h"
#include "net/PvkTextField.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CWinThread.h"
#include "res/ZelkRes.h"

namespace {

// The values are the row numbers in the inner splitter from top to bottom, and the last one is the
// row count, so a new row goes before it.
enum InnerRow { kOperateRow, kAdvertRow, kPlayerRow, kChatRow, kInnerRows };

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_SHOW_USER_INFO, OnShowUserInfo)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

CMainFrame* CMainFrame::GetCurrent()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    // The class is checked at run time first, because the static_cast itself would accept a frame
    // of another class.
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(frame) : nullptr;
}

int CMainFrame::TableViewWidth(int screenWidth)
{
    // Integer division drops the fraction. A screen 800 wide gives 622 + 55 = 677, one of 1024
    // gives 796 + 25 = 821, and one of 1280 gives 995 with nothing added.
    int width = screenWidth * 14 / 18;
    if (screenWidth < 1024) width += 55;
    else if (screenWidth == 1024) width += 25;
    return width;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    // Returning -1 from WM_CREATE makes the creation of the window fail, here and for the call
    // below, whose zeros for place and size are ignored because of its two flags.
    if (CGameFrameWnd::OnCreate(lpcs) == -1) return -1;
    // The dialog bar of the layout has no content in this game and is left out.
    if (!::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) return -1;
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    CGameApp* app = CGameApp::GetCurrent();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int playerHeight = app && app->IsSmallScreen() ? SMALL_PLAYER_PANE_HEIGHT : PLAYER_PANE_HEIGHT;
    if (!m_outer.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    if (!m_outer.CreateView(0, 0, RUNTIME_CLASS(CTableView), CSize(TableViewWidth(screenWidth), 0), pContext))
        return FALSE;
    m_tableView = static_cast<CTableView*>(m_outer.GetPane(0, 0));
    // The inner splitter is a child of the outer one and takes the window id of cell (0, 1); the
    // outer one finds its panes by these ids.
    if (!m_inner.CreateStatic(&m_outer, kInnerRows, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)))
        return FALSE;
    if (!m_inner.CreateView(kOperateRow, 0, RUNTIME_CLASS(COperateView), CSize(0, OPERATE_PANE_HEIGHT), pContext) ||
        !m_inner.CreateView(kAdvertRow, 0, RUNTIME_CLASS(CAdHistoryView), CSize(0, ADVERT_PANE_HEIGHT), pContext) ||
        !m_inner.CreateView(kPlayerRow, 0, RUNTIME_CLASS(CPlayerView), CSize(0, playerHeight), pContext))
        return FALSE;
    // Without its log control (no Rich Edit) the chat pane fails; the stand-by pane holds the cell.
    if (m_inner.CreateView(kChatRow, 0, RUNTIME_CLASS(CChatView), CSize(0, 0), pContext))
        m_chatView = static_cast<CChatView*>(m_inner.GetPane(kChatRow, 0));
    else if (!m_inner.CreateView(kChatRow, 0, RUNTIME_CLASS(CChatView2), CSize(0, 0), pContext))
        return FALSE;
    m_operateView = static_cast<COperateView*>(m_inner.GetPane(kOperateRow, 0));
    m_adHistoryView = static_cast<CAdHistoryView*>(m_inner.GetPane(kAdvertRow, 0));
    m_playerView = static_cast<CPlayerView*>(m_inner.GetPane(kPlayerRow, 0));
    // Comes after the pointers are set, since panes whose pointer is still null are skipped and
    // would start without their skin.
    OnSkinChanged();
    return TRUE;
}

void CMainFrame::OnSkinChanged()
{
    CSkinLibrary& skin = CSkinLibrary::Get();
    HBITMAP vertical = skin.GetBitmapRes("SplitterVerBK");
    HBITMAP horizontal = skin.GetBitmapRes("SplitterHorBK");
    for (CStyledSplitterWnd* splitter : {&m_outer, &m_inner}) {
        splitter->SetBarStyle(2);
        splitter->SetBarBitmaps(vertical, horizontal);
        // The splitter may not have its window yet; the style and bitmaps are kept for when it is
        // made.
        if (splitter->m_hWnd) splitter->Invalidate();
    }
    if (m_operateView) m_operateView->LoadSkin();
    if (m_tableView) m_tableView->LoadSkin();
    if (m_adHistoryView) m_adHistoryView->LoadSkin();
}

CGameTableHooks* CMainFrame::GetTableView()
{
    return m_tableView;
}

CGameChatHooks* CMainFrame::GetChatView()
{
    return m_chatView;
}

CGamePlayerHooks* CMainFrame::GetPlayerView()
{
    return m_playerView;
}

IZelkAdvertEvents* CMainFrame::GetAdvertEvents()
{
    return m_adHistoryView;
}

CZelkConnection* CMainFrame::GetConnectionObject()
{
    CZelkApp* app = CZelkApp::GetCurrent();
    return app ? &app->GetZelkConnection() : nullptr;
}

CSoundPlayer* CMainFrame::GetSoundPlayer()
{
    return m_tableView ? &m_tableView->GetSoundPlayer() : nullptr;
}

LRESULT CMainFrame::OnGameEntered(WPARAM, LPARAM)
{
    // The state comes before the panes, so that a pane asking in its handler whether a game runs
    // gets the new answer.
    if (IGameAppParts* parts = GetGameAppParts()) parts->GetGameState().OnGameEntered();
    // Sent, not posted: each pane has finished with the message before the next one gets it, in
    // this order.
    CWnd* const panes[] = {m_chatView, m_operateView, m_playerView, m_tableView};
    for (CWnd* pane : panes)
        if (pane) pane->SendMessage(WM_GAME_ENTERED);
    CGameApp* app = CGameApp::GetCurrent();
    if (m_adHistoryView && app) {
        // The pane frees the block.
        const CString url = app->GetAdvertUrl();
        // The message is posted and handled after this method has returned, so the address travels
        // in a heap block of its own, with one more byte for the closing zero. When the post fails
        // no pane will receive the block, and it is deleted here.
        char* block = new char[url.GetLength() + 1];
        std::memcpy(block, url.GetString(), url.GetLength() + 1);
        if (!m_adHistoryView->PostMessage(WM_GAME_ENTERED, reinterpret_cast<WPARAM>(block))) delete[] block;
    }
    return 0;
}

LRESULT CMainFrame::OnShowUserInfo(WPARAM wParam, LPARAM)
{
    // The record belongs to the sender. ShowUserInfo takes it by value, so filling in the watched
    // name below does not touch the sender's copy.
    if (const auto* user = reinterpret_cast<const UserRecord*>(wParam)) ShowUserInfo(*user);
    return 0;
}

void CMainFrame::ShowUserInfo(UserRecord user)
{
    CGameApp* app = CGameApp::GetCurrent();
    if (user.isLookerOn && app) CopyTextToField(user.watchedName, app->GetSeatName(user.chairNo));
    if (!m_userInfo) {
        auto* box = new CUserInfoDlg(this);
        if (!box->Create(IDD_USER_INFO, this)) {
            delete box;
            return;
        }
        // Kept only once the window exists, so after a failed creation the next call tries again.
        // Later calls reuse the box with a new user.
        m_userInfo = box;
    }
    if (m_playerView && m_tableView) {
        CRect box, players, table;
        m_userInfo->GetWindowRect(&box);
        m_playerView->GetWindowRect(&players);
        m_tableView->GetWindowRect(&table);
        // The right edge of the box ends 5 pixels before the player list: with the list at 900 and
        // a box 300 wide, the left edge is 900 - 5 - 300 = 595. The size stays the same.
        m_userInfo->MoveWindow(players.left - USER_INFO_GAP - box.Width(), table.top, box.Width(), box.Height());
    }
    m_userInfo->SetUser(user);
    m_userInfo->Invalidate();
    m_userInfo->ShowWindow(SW_SHOW);
}

void CMainFrame::OnDestroy()
{
    // The details box goes with the frame's window.
    m_userInfo = nullptr;
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) CGameFrameWnd::OnDestroy();
}
