#pragma once
// A dialog from a template. DoModal runs its own modal loop (which keeps dispatching the
// thread's own messages) until EndDialog; Create makes a modeless dialog, which ends with
// DestroyWindow, and a heap-allocated one deletes itself in its PostNcDestroy override.
#include <windows.h>

#include "platform/mfc/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void GotoDlgCtrl(CWnd* pWndCtrl) const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE); }
    void SetDefID(UINT nID) const { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

protected:
    LPCSTR m_lpszTemplateName = nullptr;  // a resource id or a name
    CWnd* m_pParentWnd = nullptr;

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
