#pragma once
// A view made from a child dialog template: its controls (any registered window class) come
// from the template, DoDataExchange binds them at the initial update, and the dialog keys work.
#include "platform/mfc/CScrollView.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)) {}
    explicit CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LPCSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext = nullptr;  // for OnCreate: a dialog cannot pass it itself

    int OnCreate(LPCREATESTRUCTA lpcs);
    DECLARE_MESSAGE_MAP()
};
