#pragma once
// A view that hosts the system's WebBrowser control and hands its navigation events to virtual
// hooks. Where the control cannot be made (no HTML engine), the view still exists, paints its
// background, and each navigation still passes OnBeforeNavigate2 (which may cancel it), then
// OnNavigateComplete2 and OnDocumentComplete.
#include <windows.h>
#include <exdisp.h>
#include <ole2.h>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CView.h"

class CHtmlSite;

class CHtmlView : public CView {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView() = default;
    ~CHtmlView() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnDraw(CDC* pDC) override;

    // Navigation: flags (navNoHistory, ...), target frame, headers and post data as given.
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                   LPCSTR lpszHeaders = nullptr, const void* lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    // The browser's document, with a reference the caller releases; null without one.
    LPDISPATCH GetHtmlDocument() const;
    BOOL HasBrowser() const { return m_pBrowserApp != nullptr; }

    // Events of the browser (or of the stand-in navigation).
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                   CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCSTR strURL);
    virtual void OnDocumentComplete(LPCSTR lpszURL);
    virtual void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* Cancel);

    IWebBrowser2* m_pBrowserApp = nullptr;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    friend class CHtmlSite;
    void CreateBrowser();
    void DestroyBrowser();

    CHtmlSite* m_pSite = nullptr;
    IOleObject* m_pOleObject = nullptr;
    IConnectionPoint* m_pEvents = nullptr;
    DWORD m_dwCookie = 0;
    bool m_oleInitialized = false;
};
