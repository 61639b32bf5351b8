/*
 * Lays out the pane's buttons, paints its background and carries out their clicks. ButtonPositions
 * works out the columns from the pane's width and the button's width, and LayoutButtons applies
 * them whenever the size or the skin changes. The settings click edits a copy of the game's
 * settings in a modal box, while leaving goes through the main window's close message.
 */
#include "game/OperateView.h"

#include "controls/TileBitmap.h"
#include "framework/GameApp.h"
#include "framework/GameSkinManager.h"
#include "framework/SkinLibrary.h"
#include "game/GameAppParts.h"
#include "game/GameSetDlg.h"
#include "game/MainFrame.h"
#include "game/TableView.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/DDX.h"
#include "res/ZelkRes.h"

namespace {

// The order fixes the index of a button in m_buttons, in kShown and in the result of
// ButtonPositions, so the three must change together.
constexpr int kButtonIds[COperateView::BUTTON_COUNT] = {IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS,
                                                         IDC_OPERATE_SPARE, IDC_OPERATE_LEAVE};
// Which buttons show (indexes into kButtonIds), left to right, by how many fit.
constexpr int kShown[COperateView::BUTTON_COUNT][COperateView::BUTTON_COUNT] = {
    {3}, {1, 3}, {0, 1, 3}, {0, 1, 2, 3}};
constexpr int kOutsideOffset = 10;

CTableView* Table()
{
    CMainFrame* frame = CMainFrame::GetCurrent();
    return frame ? frame->GetTable() : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(COperateView, CGameFormView)

BEGIN_MESSAGE_MAP(COperateView, CGameFormView)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_OPERATE_RULES, OnRules)
    ON_BN_CLICKED(IDC_OPERATE_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_OPERATE_LEAVE, OnLeave)
END_MESSAGE_MAP()

COperateView::COperateView() : CGameFormView(IDD_OPERATE_VIEW) {}

// Buttons start outside the pane, and those that fit are then moved in. For cx 200 and w 55, three
// fit and the gap is (200 - 165) / 4 = 8: rules go to 8, settings to 71, leave to 134, and the
// spare one stays at 210.
std::array<int, COperateView::BUTTON_COUNT> COperateView::ButtonPositions(int cx, int w)
{
    std::array<int, BUTTON_COUNT> x;
    x.fill(cx + kOutsideOffset);
    // Guards the division below against a zero width. In a pane narrower than one button, leave
    // still shows from the left edge, cut off on the right.
    if (w <= 0 || cx < w) {
        x[3] = 0;
        return x;
    }
    // The cap keeps fit - 1 within the rows of kShown in a wide pane.
    const int fit = cx / w < BUTTON_COUNT ? cx / w : BUTTON_COUNT;
    const int gap = (cx - fit * w) / (fit + 1);
    for (int k = 0; k < fit; ++k) x[kShown[fit - 1][k]] = gap + k * (w + gap);
    return x;
}

void COperateView::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < BUTTON_COUNT; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
}

void COperateView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // The empty scroll area keeps scroll bars away when the pane is small; buttons without room
    // are placed outside instead.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void COperateView::LoadSkin()
{
    m_background = CSkinLibrary::Get().GetBitmapRes("OperateBK");
    CGameApp* app = CGameApp::GetCurrent();
    CGameSkinManager* skin = app ? app->GetSkin() : nullptr;
    // A skin without the keys reads 0, which would shrink the buttons away: they keep their size.
    if (skin && skin->IsSkinLoaded() && skin->GetButtonWidth() > 0 && skin->GetButtonHeight() > 0) {
        m_buttonWidth = skin->GetButtonWidth();
        m_buttonHeight = skin->GetButtonHeight();
    }
    // LoadSkin may run before the window exists; the size is kept, and a later OnSize lays the
    // buttons out.
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        LayoutButtons(client.Width(), client.Height());
        Invalidate();
    }
}

void COperateView::LayoutButtons(int cx, int cy)
{
    const std::array<int, BUTTON_COUNT> x = ButtonPositions(cx, m_buttonWidth);
    const int y = (cy - m_buttonHeight) / 2;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (m_buttons[i].m_hWnd) m_buttons[i].MoveWindow(x[i], y, m_buttonWidth, m_buttonHeight);
    }
}

BOOL COperateView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const CTableView* table = Table();
    TileBitmap(pDC->m_hDC, client, m_background, table ? table->GetTableColor() : ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells Windows that the background is done, so it does not erase again.
    return TRUE;
}

void COperateView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    Invalidate();
    // Size messages can arrive before DoDataExchange has attached the buttons, hence the handle
    // check.
    if (cx > 0 && m_buttons[0].m_hWnd) LayoutButtons(cx, cy);
}

void COperateView::OnRules()
{
    CWaitCursor wait;
    CGameApp* app = CGameApp::GetCurrent();
    app->OpenUrl(app->GetRulesUrl(), FALSE);
}

void COperateView::OnSettings()
{
    IGameAppParts* parts = GetGameAppParts();
    if (!parts) return;
    CTableView* table = Table();
    CGameSetDlg dlg(AfxGetMainWnd());
    dlg.Values() = parts->GetSettings();
    // The sound switch acts while the box is closing with OK, before the settings are copied back
    // below.
    if (table) dlg.SetSilenceSwitch([table](int silence) { table->SetSilence(silence != 0); });
    if (dlg.DoModal() != IDOK) return;
    // Replaces the whole settings object, and is reached only after OK, so Cancel drops a newly
    // chosen colour too.
    parts->GetSettings() = dlg.Values();
    // A new banker colour shows on the plates at once.
    if (table) table->Invalidate();
}

void COperateView::OnLeave()
{
    CWnd* main = AfxGetMainWnd();
    // Uses the same message as the window's own close button, so both ways out meet the same
    // questions.
    if (main) main->SendMessage(WM_CLOSE);
}
