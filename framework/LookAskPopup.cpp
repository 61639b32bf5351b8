#include "framework/LookAskPopup.h"

#include <algorithm>
#include <vector>

#include "framework/FrameworkRes.h"
#include "framework/GameApp.h"
#include "framework/GamePlayerView.h"
#include "framework/GameUtil.h"
#include "platform/mfc/DDX.h"

namespace {

constexpr UINT SND_ANSWERED = 29010;
constexpr COLORREF LINK_COLOR = 0;
constexpr COLORREF HOVER_COLOR = 0xFFFFFF;

// Every popup that exists, for its owner to close.
std::vector<CLookAskPopup*>& Popups()
{
    static std::vector<CLookAskPopup*> popups;
    return popups;
}

}  // namespace

// These entries use the fixed ids, not m_ids: a derived box whose template has other ids must map
// its own links to OnAgree and OnRefuse.
BEGIN_MESSAGE_MAP(CLookAskPopup, CSlidePopupDlg)
    ON_COMMAND(IDC_LOOK_ASK_AGREE, OnAgree)
    ON_COMMAND(IDC_LOOK_ASK_REFUSE, OnRefuse)
END_MESSAGE_MAP()

CLookAskPopup::CLookAskPopup(CWnd* owner)
    : CLookAskPopup(owner, {IDC_LOOK_ASK_NAME, IDC_LOOK_ASK_PORTRAIT, IDC_LOOK_ASK_AGREE, IDC_LOOK_ASK_REFUSE,
                            WM_LOOK_PERMISSION})
{
}

CLookAskPopup::CLookAskPopup(CWnd* owner, const AnswerPopupIds& ids) : m_owner(owner), m_ids(ids)
{
    m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
    Popups().push_back(this);
}

CLookAskPopup::~CLookAskPopup()
{
    std::vector<CLookAskPopup*>& popups = Popups();
    popups.erase(std::remove(popups.begin(), popups.end(), this), popups.end());
}

void CLookAskPopup::CloseFor(const CWnd* owner)
{
    // Each one leaves the list as its window goes.
    const std::vector<CLookAskPopup*> open = Popups();
    for (CLookAskPopup* popup : open) {
        if (popup->m_owner != owner) continue;
        popup->m_owner = nullptr;
        if (popup->m_hWnd) popup->DestroyWindow();
    }
}

int CLookAskPopup::CountFor(const CWnd* owner)
{
    const std::vector<CLookAskPopup*>& popups = Popups();
    return static_cast<int>(std::count_if(popups.begin(), popups.end(),
                                          [owner](const CLookAskPopup* popup) { return popup->m_owner == owner; }));
}

void CLookAskPopup::DoDataExchange(CDataExchange* pDX)
{
    CSlidePopupDlg::DoDataExchange(pDX);
    DDX_Control(pDX, m_ids.name, m_name);
    DDX_Control(pDX, m_ids.refuse, m_refuse);
    DDX_Control(pDX, m_ids.agree, m_agree);
}

BOOL CLookAskPopup::OnInitDialog()
{
    CSlidePopupDlg::OnInitDialog();
    LoadAskerPortrait();
    m_agree.SetColors(LINK_COLOR, LINK_COLOR, HOVER_COLOR);
    m_refuse.SetColors(LINK_COLOR, LINK_COLOR, HOVER_COLOR);
    // The name is a link control too; one colour throughout and no hover cursor keep it looking
    // like plain text.
    m_name.SetColors(HOVER_COLOR, HOVER_COLOR, HOVER_COLOR);
    m_name.SetHoverCursor(nullptr);
    if (CGameApp* app = CGameApp::GetCurrent()) m_name.SetWindowText(app->GetUserName(static_cast<int>(m_asker)));
    return TRUE;
}

void CLookAskPopup::LoadAskerPortrait()
{
    CGameApp* app = CGameApp::GetCurrent();
    if (app) {
        const CString path = app->GetPortraitFile(app->GetUserPortraitId(static_cast<int>(m_asker)));
        m_askerPortrait.Attach(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    // A file that cannot be loaded leaves m_askerPortrait empty, so the default is shown. Both
    // bitmaps are members because they must outlive their display in the static control.
    HBITMAP shown = m_askerPortrait.m_hObject ? static_cast<HBITMAP>(m_askerPortrait.m_hObject)
                                              : static_cast<HBITMAP>(m_defaultPortrait.m_hObject);
    SendDlgItemMessageA(m_hWnd, m_ids.portrait, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
}

void CLookAskPopup::Answer(int agree)
{
    // A second click while the box slides away would answer again.
    if (m_answered) return;
    m_answered = true;
    ReleaseCapture();
    PlaySoundResource(SND_ANSWERED);
    SlideOut();
    // Posted, so the owner handles it after this click; an owner whose window is gone gets
    // nothing.
    if (m_owner && m_owner->m_hWnd) m_owner->PostMessage(m_ids.answerMessage, m_asker, agree);
}

void CLookAskPopup::OnAgree()
{
    Answer(1);
}

void CLookAskPopup::OnRefuse()
{
    Answer(0);
}
