#pragma once
// A busy indicator: six segments whose colours step from a base colour toward the background
// colour and rotate one place on every timer tick. User-interface thread only; the bar owns its
// six brushes.
#include "platform/mfc/afxwin.h"

#include <array>

class CWaitBar : public CStatic {
public:
    static constexpr int kSegments = 6;
    static constexpr UINT_PTR TIMER_WAIT_BAR = 1;

    CWaitBar();

    // Stores both colours, computes the segments and remakes the brushes.
    void SetColors(COLORREF crBase, COLORREF crBackground);
    void Start(UINT nIntervalMs) const;
    void Stop() const;
    COLORREF GetSegmentColor(int nSegment) const { return m_segments[nSegment]; }

protected:
    // Per channel (base - background) / steps, truncated toward zero.
    void ComputeSteps();
    // One step toward the background, never past it.
    COLORREF StepColor(COLORREF crColor, COLORREF crBackground) const;
    // Segment 3 is the base colour; the others step away from it on both sides.
    void ComputeColors();
    void MakeBrushes();
    void Draw(CDC* pDC);

    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::array<COLORREF, kSegments> m_segments = {};
    std::array<CBrush, kSegments> m_brushes;
    COLORREF m_crBase = RGB(0, 0, 0);
    COLORREF m_crBackground = RGB(255, 255, 255);
    int m_nSteps = 3;
    int m_steps[3] = {};  // red, green, blue
};
