/*
 * Fills, paints and hides the box with one user's details. SetUser keeps a copy of the record,
 * loads the portrait into the image list and writes the field texts; a later refresh request takes
 * the user id from that copy. The background handler paints white and then the portrait, so the
 * picture has no control of its own. Both ways of closing only hide the window, so the object and
 * its last record stay until the window is destroyed.
 */
#include "game/UserInfoDlg.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "game/GameSounds.h"
#include "game/UserInfoFields.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/DDX.h"
#include "res/ZelkRes.h"
#include "rules/protocol/HallLink.h"

namespace {

constexpr int kPortraitSize = 32;
constexpr int kPortraitX = 10;
constexpr int kPortraitY = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CUserInfoDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDC_USER_INFO_CLOSE, OnClose)
    ON_COMMAND(IDC_USER_INFO_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CUserInfoDlg::CUserInfoDlg(CWnd* owner) : CDialog(IDD_USER_INFO, owner) {}

void CUserInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_INFO_REFRESH, m_refresh);
    DDX_Control(pDX, IDC_USER_INFO_CLOSE, m_close);
}

BOOL CUserInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSkinLibrary::Get().SetDialogEraseBkgnd(m_hWnd, TRUE);
    m_images.Create(kPortraitSize, kPortraitSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    return TRUE;
}

void CUserInfoDlg::SetUser(const UserRecord& user)
{
    m_user = user;
    LoadAvatar(user.portraitId);
    for (const UserInfoField& field : FormatUserInfoFields(user)) SetDlgItemText(field.controlId, field.text);
    Invalidate();
}

void CUserInfoDlg::LoadAvatar(int portraitId)
{
    // Index -1 empties the list, so the new portrait becomes image 0, the one DrawAvatar paints.
    // Without an application object the list stays empty and no picture is drawn.
    m_images.Remove(-1);
    CGameApp* app = CGameApp::GetCurrent();
    m_ownPortrait = false;
    if (app) app->AddPortraitPicture(m_images, portraitId, &m_ownPortrait);
}

BOOL CUserInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    DrawAvatar(pDC);
    // TRUE reports the background as erased; the base handler is not called, as its fill would
    // cover the portrait.
    return TRUE;
}

void CUserInfoDlg::DrawAvatar(CDC* pDC)
{
    if (m_images.GetImageCount() > 0) m_images.Draw(pDC, 0, CPoint(kPortraitX, kPortraitY), ILD_NORMAL);
}

HBRUSH CUserInfoDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The links colour themselves; the other statics lie on the white background.
    const bool link = pWnd && (pWnd->m_hWnd == m_refresh.m_hWnd || pWnd->m_hWnd == m_close.m_hWnd);
    if (nCtlColor != CTLCOLOR_STATIC || link) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Transparent text and a hollow brush let the white from OnEraseBkgnd show behind the fields.
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CUserInfoDlg::OnCancel()
{
    // CDialog::OnCancel is not called, because it is meant to end a modal box and this one is
    // shown again later.
    ShowWindow(SW_HIDE);
}

void CUserInfoDlg::OnClose()
{
    ReleaseCapture();
    PlaySoundResource(SND_CLICK);
    ShowWindow(SW_HIDE);
}

void CUserInfoDlg::OnRefresh()
{
    ReleaseCapture();
    PlaySoundResource(SND_CLICK);
    CGameApp* app = CGameApp::GetCurrent();
    CWnd* main = AfxGetMainWnd();
    if (app && app->GetHallWnd())
        ::PostMessageA(app->GetHallWnd(), WM_HALL_USER_DETAILS, reinterpret_cast<WPARAM>(main ? main->m_hWnd : nullptr),
                       m_user.userId);
}

void CUserInfoDlg::PostNcDestroy()
{
    // MFC calls this last for a window, so no member may be touched after it.
    delete this;
}
