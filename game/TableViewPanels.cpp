// Table view: the waiting animation of a random-seating room, the phone panel with the server's
// QR code, and the phone link its button opens.
#include "game/TableView.h"

#include <cstring>

#include "framework/GameApp.h"
#include "framework/SkinLibrary.h"
#include "game/TableButtons.h"
#include "platform/mfc/CWaitCursor.h"

namespace {

constexpr int QR_COUNT_OFFSET = 0;
constexpr int QR_TEXT_OFFSET = 32;

}  // namespace

RECT CTableView::GetWaitAnimationRect() const
{
    return CWaitAnimation::GetRect(GetViewWidth(), GetViewHeight());
}

void CTableView::ShowWaitAnimation(bool on)
{
    // The old timer goes first in both cases, so switching on twice leaves one timer and switching
    // off leaves none.
    KillStoredTimer(m_waitTimer);
    m_waitAnimation.SetOn(on);
    if (on) m_waitTimer = StartTimer(TIMER_WAIT_ANIMATION, WAIT_ANIMATION_MS);
    // Without a window the state is still kept, but there is nothing to repaint.
    if (!m_hWnd) return;
    const RECT rect = GetWaitAnimationRect();
    InvalidateRect(&rect, FALSE);
}

void CTableView::OnWaitAnimationStep()
{
    // A timer message already queued can arrive after its timer was killed; without a stored timer
    // it is ignored.
    if (!m_waitTimer) return;
    m_waitAnimation.Step();
    const RECT rect = GetWaitAnimationRect();
    InvalidateRect(&rect, FALSE);
}

void CTableView::DrawWaitAnimation(CDC& dc) const
{
    m_waitAnimation.Draw(dc, GetViewWidth(), GetViewHeight());
}

void CTableView::OnShowQrCode(const uint8_t* data, int length)
{
    // A count, then the text from byte 32 on; the text must end within the body.
    if (!data || length <= QR_TEXT_OFFSET) return;
    int32_t count = 0;
    // Copied bytewise because the body need not be aligned for an int32_t.
    std::memcpy(&count, data + QR_COUNT_OFFSET, sizeof count);
    if (count <= 0) return;
    const char* text = reinterpret_cast<const char*>(data + QR_TEXT_OFFSET);
    // The search for the end stops with the body: one of 40 bytes gives at most 8 characters, with
    // or without a terminator.
    const size_t size = strnlen(text, static_cast<size_t>(length - QR_TEXT_OFFSET));
    RenderQrCode(CString(text, static_cast<int>(size)));
}

void CTableView::RenderQrCode(const char* text)
{
    // A client DC needs a window, so the code is not rendered before there is one.
    if (!m_hWnd) return;
    CClientDC dc(this);
    m_qrPanel.Render(dc, text);
}

void CTableView::DrawQrPanel(CDC& dc) const
{
    m_qrPanel.Draw(dc, GetViewHeight());
}

void CTableView::OnQrToggle()
{
    // The new state is worked out once and given to the panel and both its buttons, which keeps
    // the three in step.
    const bool shown = !m_qrPanel.IsShown();
    m_qrPanel.SetShown(shown);
    ShowButton(IDC_TABLE_PHONE, shown);
    ShowButton(IDC_TABLE_QR_CLOSE, shown);
    Invalidate();
}

// Sets everything to hidden instead of toggling, so closing a closed panel cannot open it.
void CTableView::OnQrClose()
{
    m_qrPanel.SetShown(false);
    ShowButton(IDC_TABLE_PHONE, false);
    ShowButton(IDC_TABLE_QR_CLOSE, false);
    Invalidate();
}

void CTableView::OnOpenPhoneLink()
{
    // The wait cursor lasts until this method returns, so it covers the opening of the link.
    CWaitCursor wait;
    if (CGameApp* app = App()) app->OpenUrl(m_qrPanel.GetLink().Get(), FALSE);
}

void CTableView::SetPhoneLink(const char* text, int length)
{
    // Writes to the same link object that OnOpenPhoneLink reads, so a later text replaces the one
    // the button opens.
    m_qrPanel.GetLink().Set(text, length);
}
