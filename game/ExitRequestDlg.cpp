/*
 * Runs the dialog in which a player asks the others for consent to leave. The request count lives
 * in the game record passed by reference, so it outlasts the dialog and limits later ones.
 * OnInitDialog turns it into the caption and the button state, OnRequestExit sends the reason and
 * raises it. Table and connection must outlive the dialog.
 */
#include "game/ExitRequestDlg.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "game/ExitChoice.h"
#include "game/ZelkConnection.h"
#include "res/ZelkRes.h"

namespace {

constexpr int kNoticeColor = 0x2c5858;
constexpr int kButtonY = 100;
constexpr int kButtonHeight = 25;

void PlaceButton(HWND dialog, int id, int x, int width)
{
    MoveWindowScaled(::GetDlgItem(dialog, id), x, kButtonY, width, kButtonHeight, TRUE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CExitRequestDlg, CDialog)
    ON_BN_CLICKED(IDC_EXIT_REQUEST_ASK, OnRequestExit)
END_MESSAGE_MAP()

CExitRequestDlg::CExitRequestDlg(CWnd* parent, GameInfoRecord& table, CZelkConnection& connection)
    : CDialog(IDD_EXIT_REQUEST, parent), m_table(table), m_connection(connection)
{
}

// Returns -1 without an application, which the request counters accept: reading gives 0 and
// counting does nothing.
int CExitRequestDlg::MyChair() const
{
    CGameApp* app = CGameApp::GetCurrent();
    return app ? app->GetChairNo() : -1;
}

BOOL CExitRequestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int made = LeaveRequestsOf(m_table, MyChair());
    const bool spent = made >= MAX_LEAVE_REQUESTS;
    CString caption;
    // Shows the requests left: after one of two it reads 1, and the check for spent keeps it from
    // going below 0.
    caption.Format("请求退出(%d)", spent ? 0 : MAX_LEAVE_REQUESTS - made);
    SetDlgItemText(IDC_EXIT_REQUEST_ASK, caption);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXIT_REQUEST_ASK), !spent);
    // With the flag set the OK button is hidden and the other two are spread over the row;
    // otherwise all three share it.
    if (m_table.AnyChairFlag4000 != 0) {
        PlaceButton(m_hWnd, IDC_EXIT_REQUEST_ASK, 62, 82);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_HIDE);
        PlaceButton(m_hWnd, IDCANCEL, 197, 80);
    } else {
        PlaceButton(m_hWnd, IDC_EXIT_REQUEST_ASK, 32, 82);
        PlaceButton(m_hWnd, IDOK, 137, 80);
        PlaceButton(m_hWnd, IDCANCEL, 237, 80);
    }
    // Matches the buffer in OnRequestExit, which has one byte more for the terminator.
    SendDlgItemMessageA(m_hWnd, IDC_EXIT_REQUEST_REASON, EM_LIMITTEXT, REASON_LIMIT, 0);
    return TRUE;
}

BOOL CExitRequestDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter is a new line in the reason, never the default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        // TRUE marks the message as handled, so the dialog's own key handling does not see it
        // again.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CExitRequestDlg::OnRequestExit()
{
    char reason[REASON_LIMIT + 1] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_EXIT_REQUEST_REASON, reason, sizeof reason);
    m_connection.SendExitRequest(reason);
    CountLeaveRequest(m_table, MyChair());
    if (CGameApp* app = CGameApp::GetCurrent()) {
        CString line;
        line.Format(" <c=%d>%s请求退出 \r\n", kNoticeColor, app->GetUserName(app->GetUserId()).GetString());
        app->AddChatLine(line);
    }
    // Asking is not leaving: closing with IDCANCEL keeps this apart from the IDOK of OnOK.
    EndDialog(IDCANCEL);
}

void CExitRequestDlg::OnOK()
{
    // The flag is tested again because hiding the button does not stop an IDOK command from
    // arriving another way.
    if (m_table.AnyChairFlag4000 == 0) EndDialog(IDOK);
}
