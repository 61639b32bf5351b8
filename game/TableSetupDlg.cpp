/*
 * Tints the stake control's text, paints the dialog's background and turns the no-play button into
 * a close request for the main window. With a loaded skin the background handler draws just a
 * separator line; otherwise it fills the client area with the system's button colour.
 */
#include "game/TableSetupDlg.h"

#include "framework/GameApp.h"
#include "framework/GameDraw.h"
#include "framework/GameSkinManager.h"
#include "framework/SkinLibrary.h"
#include "platform/mfc/CWinThread.h"
#include "res/ZelkRes.h"

namespace {

// A COLORREF is 0x00bbggrr, so this is red 255, green 96, blue 0: orange.
constexpr COLORREF STAKE_COLOR = 0x0060ff;
constexpr int SEPARATOR_SKIN_COLOR = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CTableSetupDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_TABLE_SETUP_NO_PLAY, OnNoPlay)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTableSetupDlg::CTableSetupDlg(CWnd* parent) : CDialog(IDD_TABLE_SETUP, parent) {}

HBRUSH CTableSetupDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_TABLE_SETUP_STAKE) pDC->SetTextColor(STAKE_COLOR);
    return brush;
}

void CTableSetupDlg::OnNoPlay()
{
    // Posted, not sent, so this button handler returns before the main window handles the close.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

BOOL CTableSetupDlg::OnEraseBkgnd(CDC* pDC)
{
    CGameApp* app = CGameApp::GetCurrent();
    const CGameSkinManager* skin = app ? app->GetSkin() : nullptr;
    if (skin && skin->IsSkinLoaded()) {
        CWnd* separator = GetDlgItem(IDC_TABLE_SETUP_SEPARATOR);
        if (!separator) return TRUE;
        CRect line;
        separator->GetWindowRect(&line);
        ScreenToClient(&line);
        DrawHorizontalLine(*pDC, CSkinLibrary::Get().GetSkinColor(SEPARATOR_SKIN_COLOR), line.left, line.right, line.top);
    } else {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    }
    return TRUE;
}
