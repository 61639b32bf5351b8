#pragma once
// The modeless countdown box: a notice that ends the client. OK opens its web address (when it
// has one), and however the box goes away it posts WM_CLOSE to the main window.
// Threads: user-interface thread. Allocated by the caller with new; from Create on it owns
// itself and is deleted when its window is gone.
#include "framework/GameBoxDlg.h"

class CGameModelessMsgBoxDlg : public CGameBoxDlg {
public:
    explicit CGameModelessMsgBoxDlg(CWnd* parent = nullptr) : CGameBoxDlg(parent) {}
    // Only a positive value replaces the default of 10 seconds.
    void SetCountdown(int seconds)
    {
        if (seconds > 0) m_countdown = seconds;
    }
    void SetUrl(const char* address, BOOL sign)
    {
        m_url = address ? address : "";
        m_sign = sign;
    }
    const CString& GetUrl() const { return m_url; }
    // While set, *deleted becomes true when the box deletes itself (a creation that fails after
    // the window was made ends that way).
    void WatchDeletion(bool* deleted) { m_deleted = deleted; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    CString m_url;
    BOOL m_sign = FALSE;
    bool* m_deleted = nullptr;
};
