#pragma once
// The connecting dialog of the communication thread: a wait text over the skin's background
// with an animated wait bar; its window also receives the hall's sign replies.
// Threads: created, shown and destroyed on the communication thread only.
#include "controls/CWaitBar.h"
#include "framework/FrameworkRes.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"

class CGameCommDlg : public CDialog {
public:
    enum { IDD = IDD_GAME_COMM };
    static constexpr UINT_PTR TIMER_AUTO_HIDE = 100;
    static constexpr UINT WAIT_BAR_INTERVAL_MS = 200;
    static constexpr COLORREF DEFAULT_BAR_BASE = 0x1A462E;
    static constexpr COLORREF DEFAULT_BAR_BACKGROUND = 0x429473;

    explicit CGameCommDlg(CWnd* parent = nullptr);

    // Shows the text; with seconds above 0 it hides itself after that time.
    void ShowText(const char* text, int seconds);
    const CString& GetSkinIniPath() const { return m_skinIniPath; }
    bool HasBackground() const { return m_background.GetSafeHandle() != nullptr; }
    CWaitBar& GetWaitBar() { return m_waitBar; }

protected:
    BOOL OnInitDialog() override;
    // Escape and Enter must not end a dialog that only shows texts.
    void OnOK() override {}
    void OnCancel() override {}
    void LoadSkin();
    void DrawBackground(CDC* dc);

    LRESULT OnSkinChange(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_autoHideTimer = 0;
    CBitmap m_background;
    CWaitBar m_waitBar;
    CString m_skinIniPath;
};
