#pragma once
// The common base of the main frame's panes: a form view over the derived pane's dialog
// template whose border lies outside its splitter cell, that paints no background of its own,
// remembers the client size so that panes lay out only on real changes, and keeps an
// off-screen DC and bitmap for panes that paint double-buffered (the base never draws with them).
// Threads: user-interface thread only. Ownership: the DC, the bitmap and the held interface
// are the pane's and go with it.
#include "framework/InterfaceHolder.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/CGdiObject.h"

class CGameApp;

class CGameFormView : public CFormView {
    DECLARE_DYNAMIC(CGameFormView)
public:
    explicit CGameFormView(UINT templateId) : CFormView(templateId) {}

    // Shows or hides the pane; a pane about to be hidden is announced to the skin library.
    virtual void ShowPane(int show);
    // Invalidates the whole client area with erasing and repaints it at once.
    virtual void RedrawPane();
    virtual CGameApp* GetGameApp();

    // Non-zero when a non-empty size differs from the stored one, which it then replaces.
    BOOL OnSize(UINT type, int cx, int cy);
    int GetPaneWidth() const { return m_width; }
    int GetPaneHeight() const { return m_height; }

protected:
    void DoDataExchange(CDataExchange*) override {}

    void OnWindowPosChanging(WINDOWPOS* pos);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    // Destroyed in reverse order: the held interface first, then the bitmap, then the DC.
    int m_width = 0;
    int m_height = 0;
    CDC m_offscreenDC;
    CBitmap m_offscreenBitmap;
    CInterfaceHolder m_holder;
};
