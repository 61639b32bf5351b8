/*
 * Animates a popup with two timers. Show places an empty rectangle on the baseline, and each slide
 * tick moves only its top edge, so the window grows upwards and later shrinks back down. When the
 * rise ends, the slide timer gives way to the show timer, whose tick starts the sinking through
 * SlideOut; at height 0 the window is destroyed and the object deletes itself. Size, colours and
 * baseline have to be set before Show, which reads them for the start of the slide.
 */
#include "controls/CSlidePopupDlg.h"

int CSlidePopupDlg::s_nOpen = 0;

namespace {

// Each of these hooks runs once per program run.
bool g_riseHalfPending = true;
bool g_sinkTwoThirdsPending = true;
bool g_sinkHalfPending = true;

}  // namespace

BEGIN_MESSAGE_MAP(CSlidePopupDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSlidePopupDlg::CSlidePopupDlg()
{
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_rcWorkArea, 0);
    // With the default width of 240 this leaves 10 pixels free at the right edge; with two popups
    // open and a work area ending at 1920 the left edge is 1650.
    m_nLeft = m_rcWorkArea.right - 250 - 10 * s_nOpen;
}

void CSlidePopupDlg::BeginSlide()
{
    m_rcWindow = CRect(m_nLeft, m_rcWorkArea.bottom, m_nLeft + m_nWidth, m_rcWorkArea.bottom);
    m_bRising = true;
    m_gradient.SetDirection(CGradientPainter::TopToBottom);
    m_gradient.SetStops({m_crTop, m_crTop, m_crBottom});
}

BOOL CSlidePopupDlg::Show(UINT nIDTemplate, CWnd* pWndForeground)
{
    BeginSlide();
    if (!Create(nIDTemplate, GetDesktopWindow())) return FALSE;
    if (pWndForeground && pWndForeground->IsWindow()) pWndForeground->SetForegroundWindow();
    SetTimer(TIMER_POPUP_SLIDE, kSlideTickMs);
    ++s_nOpen;  // lowered when the window goes
    return TRUE;
}

void CSlidePopupDlg::SlideOut()
{
    KillTimer(TIMER_POPUP_SHOW);
    // Reusing the timer's number replaces a slide timer that is still running, so a rising popup
    // just turns round.
    SetTimer(TIMER_POPUP_SLIDE, kSlideTickMs);
    m_bRising = false;
}

BOOL CSlidePopupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

CSlidePopupDlg::SlideStep CSlidePopupDlg::AdvanceSlide()
{
    if (m_bRising) {
        m_rcWindow.top -= kSlideStep;
        // With a height of 120 the 24th tick answers Risen; OnTimer does not apply that step, so
        // the window stays 115 high.
        return m_rcWindow.top <= m_rcWindow.bottom - m_nHeight ? SlideStep::Risen : SlideStep::Moved;
    }
    m_rcWindow.top += kSlideStep;
    return m_rcWindow.top >= m_rcWindow.bottom ? SlideStep::Sunk : SlideStep::Moved;
}

void CSlidePopupDlg::CallPassingHooks()
{
    // Each flag is cleared before its hook runs, so a hook that leads back here does not fire
    // twice. At height 120 the sinking hooks come at 80 and then at 60 visible pixels.
    const int visible = VisibleHeight();
    if (m_bRising) {
        if (g_riseHalfPending && visible >= m_nHeight / 2) g_riseHalfPending = false, OnRisePastHalf();
        return;
    }
    if (g_sinkTwoThirdsPending && visible <= 2 * m_nHeight / 3) g_sinkTwoThirdsPending = false, OnSinkPastTwoThirds();
    if (g_sinkHalfPending && visible <= m_nHeight / 2) g_sinkHalfPending = false, OnSinkPastHalf();
}

void CSlidePopupDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_POPUP_SHOW) {
        SlideOut();
        return;
    }
    if (nIDEvent != TIMER_POPUP_SLIDE) return;
    switch (AdvanceSlide()) {
    case SlideStep::Risen:
        // The window keeps the place of the previous tick.
        KillTimer(TIMER_POPUP_SLIDE);
        SetTimer(TIMER_POPUP_SHOW, static_cast<UINT>(m_nShowMs));
        OnFullyRisen();
        return;
    case SlideStep::Sunk:
        KillTimer(TIMER_POPUP_SLIDE);
        DestroyWindow();  // deletes this
        return;
    case SlideStep::Moved:
        CallPassingHooks();
        // The gradient follows the height, so nothing of the old picture is kept.
        SetWindowPos(nullptr, m_rcWindow.left, m_rcWindow.top, m_rcWindow.Width(), VisibleHeight(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
}

void CSlidePopupDlg::PaintGradient(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    m_gradient.Draw(pDC, client);
}

void CSlidePopupDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintGradient(&dc);
}

BOOL CSlidePopupDlg::OnEraseBkgnd(CDC* pDC)
{
    PaintGradient(pDC);
    return TRUE;
}

// Statics stand transparent on the gradient, unless they colour themselves (a link does).
HBRUSH CSlidePopupDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    LRESULT result = 0;
    if (pWnd && ReflectMessage(pWnd->m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(pDC->m_hDC),
                               reinterpret_cast<LPARAM>(pWnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    pDC->SetBkMode(TRANSPARENT);
    // The null brush paints nothing, so the gradient behind the static is left standing.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CSlidePopupDlg::PostNcDestroy()
{
    --s_nOpen;
    delete this;
}
