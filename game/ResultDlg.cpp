/*
 * Runs one result box through repeated cycles of creation and destruction. Show creates the
 * window, and OnInitDialog then fills the list from m_result and starts the closing timer, so the
 * record must be complete before Show. OK, Close and the time-out all end in Destroy, which clears
 * m_shown so that the next Show works.
 */
#include "game/ResultDlg.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "game/GameSounds.h"
#include "game/ResultRows.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/DDX.h"
#include "res/ZelkRes.h"

BEGIN_MESSAGE_MAP(CResultDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CResultDlg::CResultDlg() : CDialog(IDD_RESULT) {}

void CResultDlg::Show(int, int, CWnd* owner)
{
    if (m_shown) return;
    // Both members are set before Create, because OnInitDialog runs inside it and PlaceOverOwner
    // reads m_owner there. A failed Create takes the flag back, or no later result could be shown.
    m_shown = TRUE;
    m_owner = owner;
    if (!Create(IDD_RESULT, AfxGetMainWnd())) {
        m_shown = FALSE;
        return;
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    Invalidate();
}

BOOL CResultDlg::Close()
{
    // Read first, since Destroy clears the flag.
    const BOOL shown = m_shown;
    Destroy();
    return shown;
}

void CResultDlg::Destroy()
{
    if (m_shown) {
        // The timer is stopped while its window still exists. The zeroed id also makes OnTimer
        // ignore a tick that was already on its way.
        if (m_timer) {
            KillTimer(m_timer);
            m_timer = 0;
        }
        if (m_hWnd) DestroyWindow();
    }
    m_shown = FALSE;
}

void CResultDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULT_LIST, m_list);
}

BOOL CResultDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_list to its control; the list calls below
    // depend on that.
    CDialog::OnInitDialog();
    CGameApp* app = CGameApp::GetCurrent();
    if (app) SetWindowText(app->GetGameTitle());
    PlaceOverOwner();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (app) m_list.SetImageList(app->GetPortraitList(false), LVSIL_SMALL);
    InitColumns();
    FillRows();
    m_timer = SetTimer(TIMER_RESULT_CLOSE, RESULT_CLOSE_MS, nullptr);
    return TRUE;
}

void CResultDlg::PlaceOverOwner()
{
    if (!m_owner || !m_owner->m_hWnd) return;
    CRect client;
    m_owner->GetClientRect(&client);
    m_owner->ClientToScreen(&client);
    CRect box;
    GetWindowRect(&box);
    const int x = client.left + (client.Width() - box.Width()) / 2;
    // Centred, then raised by 50 pixels: a 400 x 300 box over an 800 x 600 client area at (100,
    // 50) lands at (300, 150).
    const int y = client.top + (client.Height() - box.Height()) / 2 - 50;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CResultDlg::InitColumns()
{
    m_list.DeleteAllColumns();
    CString widths[3];
    widths[0].Format("%d", ScaleX(170));
    widths[1].Format("%d", ScaleX(100));
    widths[2].Format("%d", ScaleX(70));
    const ListColumnDef columns[] = {{"用户名", widths[0]}, {"讨赏", widths[1]}, {"总积分", widths[2]}};
    m_list.InsertColumns(3, columns);
}

void CResultDlg::FillRows()
{
    SetDlgItemText(IDC_RESULT_BASE, FormatBaseScoreLine(m_result));
    CGameApp* app = CGameApp::GetCurrent();
    m_list.DeleteAllItems();
    for (int chair = 0; chair < RECORD_CHAIRS; ++chair) {
        const UserRecord* seat = app ? app->GetSeatRecord(chair) : nullptr;
        const int image = seat ? app->GetPortraitIndex(seat->portraitId) : -1;
        // Only the reward and score are taken from this row, so the name is left empty; GetRowName
        // formats the name column with the seat's name.
        const ResultRowTexts row = FormatResultRow(m_result, chair, "");
        m_list.InsertItem(chair, GetRowName(chair), image);
        m_list.SetItemText(chair, 1, row.reward);
        m_list.SetItemText(chair, 2, row.score);
    }
}

CString CResultDlg::GetRowName(int chair) const
{
    CGameApp* app = CGameApp::GetCurrent();
    return FormatResultRow(m_result, chair, app ? app->GetSeatName(chair).GetString() : "").name;
}

void CResultDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_RESULT_CLOSE || !m_timer) return;
    // The box goes before the client is asked to close: a close that is refused leaves the
    // table running, and the next game's result must be able to show again.
    Destroy();
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE);
}

void CResultDlg::OnOK()
{
    if (!m_shown) return;
    if (CGameApp* app = CGameApp::GetCurrent()) app->PlaySound(SND_CLICK, 0);
    ShowWindow(SW_HIDE);
    // The owner's handler finishes before Destroy runs, with the box hidden but m_shown still set.
    // A Show from inside that handler would return at once, while a Close there is harmless
    // because Destroy can run twice.
    if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_RESULT_CLOSED);
    Destroy();
}
