#pragma once
// What the modal and the modeless countdown box share: the template with a type icon, the text,
// OK and Cancel with replaceable captions, a countdown that presses a button at 0 (Cancel when
// it is enabled, else OK), and a layout that grows to fit the text.
// Threads: user-interface thread only.
#include "framework/FrameworkRes.h"
#include "platform/mfc/CDialog.h"

class CGameBoxDlg : public CDialog {
public:
    enum { IDD = IDD_GAME_MSGBOX };
    static constexpr UINT_PTR TIMER_COUNTDOWN = 1;
    static constexpr UINT SND_BOX = 29014;

    void SetText(const char* text) { m_text = text; }
    // An empty caption keeps the template's.
    void SetCaptions(const char* ok, const char* cancel);
    void SetType(int type) { m_type = type; }
    void SetExtraHeight(int pixels) { m_extraHeight = pixels; }
    void SetExtraWidth(int pixels) { m_extraWidth = pixels; }
    void SetHideCancel(BOOL hide) { m_hideCancel = hide; }
    void SetFocusOnOk(BOOL focus) { m_focusOnOk = focus; }
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    int GetCountdown() const { return m_countdown; }
    const CString& GetText() const { return m_text; }

    virtual void DisableCancel();
    virtual void MeasureText();
    virtual void GrowHeight();
    virtual void GrowWidth();
    virtual void HideCancel();

    // Cancel and the close box are disabled for these types.
    static bool IsCancelDisabledType(int type) { return type == 0 || type == 16 || type == 48; }
    // The system icon of a type, or null.
    static LPCSTR IconOfType(int type);

protected:
    explicit CGameBoxDlg(CWnd* parent);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    // The countdown reached 0: the button it presses.
    void PressByCountdown();

    void OnTimer(UINT_PTR id);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    DECLARE_MESSAGE_MAP()

    CString m_okCaption;
    CString m_cancelCaption;
    CString m_text;
    BOOL m_focusOnOk = FALSE;
    BOOL m_hideCancel = FALSE;
    int m_extraHeight = 0;
    int m_extraWidth = 0;
    int m_countdown = 10;
    COLORREF m_textColor = 0;
    UINT_PTR m_countdownTimer = 0;
    int m_type = 0;

private:
    // Moves a control of the box by dx, dy.
    void MoveItem(int id, int dx, int dy);
    // Grows a control (or the box, id 0) by dx, dy.
    void GrowItem(int id, int dx, int dy);
};
