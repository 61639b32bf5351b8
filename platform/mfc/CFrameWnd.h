#pragma once
// A frame window: the top-level window with the control bars and the pane (child id
// AFX_IDW_PANE_FIRST) that fills the rest. Commands go to the active view first, then to the
// frame, then to the application. A frame deletes itself after its window is destroyed; closing
// the thread's main frame ends the thread's message loop.
#include <windows.h>

#include "platform/mfc/CWnd.h"

class CDocument;
class CView;

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;  // lets the system choose

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Title (the string resource's text up to its first '\n'), menu and icon of the resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Makes the frame's client windows: the base makes the context's view, when it names one.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    // A view of the context's view class as the child nID, or null.
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Gives every view its initial update once, then shows the frame (the application's show
    // state for its main window).
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Places the visible control bars along their sides and the pane in the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override { delete this; }

protected:
    CView* m_pViewActive = nullptr;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
