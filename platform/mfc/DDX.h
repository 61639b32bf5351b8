#pragma once
// Dialog data exchange: DoDataExchange binds C++ control objects to the controls of a template.
#include <windows.h>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // true: from the controls to the members
    CWnd* m_pDlgWnd;
    // The control of the dialog with the id, or null.
    HWND PrepareCtrl(int nIDC);
};

// Subclasses the dialog's control nIDC with rControl, once; a missing control leaves it unbound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
