#pragma once
// The table-setup box: the stake, the time limits and whether moves may be taken back, with a
// button that leaves the table. Nothing in the client opens it.
// Threads: user-interface thread only.
#include "platform/mfc/afxwin.h"

class CTableSetupDlg : public CDialog {
public:
    explicit CTableSetupDlg(CWnd* parent = nullptr);

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // 不玩: the client closes.
    void OnNoPlay();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
