#pragma once
// The modal countdown box: DoModal returns the button that closed it (IDOK or IDCANCEL),
// pressed by the user or by the countdown; GetCountdown then gives the seconds left.
// Threads: user-interface thread; lives on the caller's stack.
#include "framework/GameBoxDlg.h"

class CGameMsgBoxDlg : public CGameBoxDlg {
public:
    explicit CGameMsgBoxDlg(CWnd* parent = nullptr) : CGameBoxDlg(parent) {}
    void SetCountdown(int seconds) { m_countdown = seconds; }

protected:
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
};
