/*
 * Shows activity by shifting a row of coloured segments sideways on a timer. SetColors derives the
 * segment colours and then the brushes; each tick rotates the colours, remakes the brushes and
 * draws at once, while OnPaint redraws the current state. The brushes must be remade after every
 * colour change, because Draw uses only them.
 */
#include "controls/CWaitBar.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWaitBar, CStatic)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CWaitBar::CWaitBar()
{
    SetColors(m_crBase, m_crBackground);
}

void CWaitBar::SetColors(COLORREF crBase, COLORREF crBackground)
{
    m_crBase = crBase;
    m_crBackground = crBackground;
    ComputeColors();
    MakeBrushes();
}

void CWaitBar::Start(UINT nIntervalMs) const
{
    KillTimer(TIMER_WAIT_BAR);
    SetTimer(TIMER_WAIT_BAR, nIntervalMs);
}

void CWaitBar::Stop() const
{
    KillTimer(TIMER_WAIT_BAR);
}

void CWaitBar::ComputeSteps()
{
    // Black on white gives (0 - 255) / 3 = -85 per channel. A difference below 3 truncates to 0,
    // and that channel then keeps the base value in all segments.
    m_steps[0] = (GetRValue(m_crBase) - GetRValue(m_crBackground)) / m_nSteps;
    m_steps[1] = (GetGValue(m_crBase) - GetGValue(m_crBackground)) / m_nSteps;
    m_steps[2] = (GetBValue(m_crBase) - GetBValue(m_crBackground)) / m_nSteps;
}

COLORREF CWaitBar::StepColor(COLORREF crColor, COLORREF crBackground) const
{
    auto step = [](int channel, int step, int background) {
        // A channel without a step stays as it is, whichever side of the background it lies.
        const int next = channel - step;
        return step > 0 ? std::max(next, background) : step < 0 ? std::min(next, background) : next;
    };
    return RGB(step(GetRValue(crColor), m_steps[0], GetRValue(crBackground)),
               step(GetGValue(crColor), m_steps[1], GetGValue(crBackground)),
               step(GetBValue(crColor), m_steps[2], GetBValue(crBackground)));
}

void CWaitBar::ComputeColors()
{
    ComputeSteps();
    m_segments[3] = m_crBase;
    // Must follow ComputeSteps and the base segment, since each colour is made from its neighbour.
    // Black on white gives 255, 170, 85, 0, 85, 170 for segments 0 to 5.
    for (int i = 2; i >= 0; --i) m_segments[i] = StepColor(m_segments[i + 1], m_crBackground);
    for (int i = 4; i < kSegments; ++i) m_segments[i] = StepColor(m_segments[i - 1], m_crBackground);
}

void CWaitBar::MakeBrushes()
{
    for (int i = 0; i < kSegments; ++i) {
        // The old brush has to go first: a CBrush that still holds a handle cannot take a new one.
        m_brushes[i].DeleteObject();
        m_brushes[i].CreateSolidBrush(m_segments[i]);
    }
}

void CWaitBar::Draw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_crBackground);
    const int width = client.right / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        CRect segment(client.left + i * width, client.top, client.left + (i + 1) * width, client.bottom);
        // The last segment takes the remainder of the division: a width of 100 gives five segments
        // of 16 and a last one of 20.
        if (i == kSegments - 1) segment.right = client.right;
        pDC->FillRect(&segment, &m_brushes[i]);
    }
}

void CWaitBar::OnTimer(UINT_PTR nIDEvent)
{
    // Through reverse iterators this moves each colour one place right and the last one to the
    // front; six ticks restore the first picture.
    std::rotate(m_segments.rbegin(), m_segments.rbegin() + 1, m_segments.rend());
    MakeBrushes();
    CClientDC dc(this);
    Draw(&dc);
    CStatic::OnTimer(nIDEvent);
}

void CWaitBar::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}
