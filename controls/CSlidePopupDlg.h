#pragma once
// The base of the small notification popups that rise out of the bottom of the screen's work
// area, stay for a while, sink back and delete themselves. Several open popups stand side by
// side, each new one 10 pixels further left. Create them with new: the popup deletes itself
// when its window goes. User-interface thread only; the open-popup count and the one-shot hook
// flags are plain process-wide values.
#include "platform/mfc/afxwin.h"

#include "controls/CGradientPainter.h"

class CSlidePopupDlg : public CDialog {
public:
    static constexpr UINT_PTR TIMER_POPUP_SLIDE = 10;
    static constexpr UINT_PTR TIMER_POPUP_SHOW = 100;
    static constexpr int kSlideStep = 5;     // pixels per tick
    static constexpr UINT kSlideTickMs = 20;

    CSlidePopupDlg();

    void SetTopColor(COLORREF crTop) { m_crTop = crTop; }
    void SetBottomColor(COLORREF crBottom) { m_crBottom = crBottom; }
    COLORREF GetTopColor() const { return m_crTop; }
    void SetSize(int nWidth, int nHeight) { m_nWidth = nWidth, m_nHeight = nHeight; }
    void SetLeft(int x) { m_nLeft = x; }
    int GetLeft() const { return m_nLeft; }
    void SetShowSeconds(int nSeconds) { m_nShowMs = nSeconds * 1000; }
    // Moves the baseline the popup rises from up by that many pixels.
    void LiftBaseline(int nPixels) { m_rcWorkArea.bottom -= nPixels; }

    // Creates the popup from its template with the desktop as parent and starts the rise;
    // brings pWndForeground to the foreground when it exists.
    BOOL Show(UINT nIDTemplate, CWnd* pWndForeground);
    // Sinks at once, from where the popup stands.
    void SlideOut();
    BOOL OnInitDialog() override;

    static int GetOpenCount() { return s_nOpen; }

protected:
    // What one slide tick did.
    enum class SlideStep { Moved, Risen, Sunk };

    // The window's place at the start of the rise (height 0 on the baseline) and its gradient.
    void BeginSlide();
    // Moves the top edge one step; the window itself is left alone.
    SlideStep AdvanceSlide();
    int VisibleHeight() const { return m_rcWindow.bottom - m_rcWindow.top; }
    const CRect& GetWindowPlace() const { return m_rcWindow; }
    bool m_bRising = true;  // else sinking

    void PostNcDestroy() override;
    // Hooks at points of the slide; the three "past" ones run once per program, for whichever
    // popup first gets there. They do nothing here.
    virtual void OnSinkPastTwoThirds() {}
    virtual void OnRisePastHalf() {}
    virtual void OnFullyRisen() {}
    virtual void OnSinkPastHalf() {}

    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CallPassingHooks();
    void PaintGradient(CDC* pDC);

    COLORREF m_crBottom = RGB(255, 255, 255);
    COLORREF m_crTop = RGB(255, 255, 255);  // white until the creator sets it
    CRect m_rcWindow;
    CRect m_rcWorkArea;
    int m_nLeft = 0;
    int m_nWidth = 240;
    int m_nHeight = 120;
    int m_nShowMs = 3000;
    CGradientPainter m_gradient;

    static int s_nOpen;
};
