#include "game/MainFrame.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "game/ChatView2.h"
#include "game/OperateView.h"
#include "game/TableView.h"
#include "game/ZelkApp.h"
#include "platform/mfc/CCreateContext.h"

namespace {

enum InnerRow { kOperateRow, kAdvertRow, kPlayerRow, kChatRow, kInnerRows };

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

CMainFrame* CMainFrame::GetCurrent()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(frame) : nullptr;
}

int CMainFrame::TableViewWidth(int screenWidth)
{
    int width = screenWidth * 14 / 18;
    if (screenWidth < 1024) width += 55;
    else if (screenWidth == 1024) width += 25;
    return width;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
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
    if (!m_inner.CreateStatic(&m_outer, kInnerRows, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)))
        return FALSE;
    if (!m_inner.CreateView(kOperateRow, 0, RUNTIME_CLASS(COperateView), CSize(0, OPERATE_PANE_HEIGHT), pContext) ||
        !m_inner.CreateView(kAdvertRow, 0, RUNTIME_CLASS(CChatView2), CSize(0, ADVERT_PANE_HEIGHT), pContext) ||
        !m_inner.CreateView(kPlayerRow, 0, RUNTIME_CLASS(CChatView2), CSize(0, playerHeight), pContext) ||
        !m_inner.CreateView(kChatRow, 0, RUNTIME_CLASS(CChatView2), CSize(0, 0), pContext))
        return FALSE;
    m_operateView = static_cast<COperateView*>(m_inner.GetPane(kOperateRow, 0));
    m_standByChat = static_cast<CChatView2*>(m_inner.GetPane(kChatRow, 0));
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
        if (splitter->m_hWnd) splitter->Invalidate();
    }
    if (m_operateView) m_operateView->LoadSkin();
    if (m_tableView) m_tableView->LoadSkin();
}

CGameTableHooks* CMainFrame::GetTableView()
{
    return m_tableView;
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
    CZelkApp* app = CZelkApp::GetCurrent();
    if (app) app->GetGameState().OnGameEntered();
    if (m_operateView) m_operateView->SendMessage(WM_GAME_ENTERED);
    if (m_tableView) m_tableView->SendMessage(WM_GAME_ENTERED);
    return 0;
}
