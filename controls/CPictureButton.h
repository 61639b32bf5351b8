#pragma once
// A flat owner-drawn push button with an icon beside its caption (or the icon alone), a hover
// look, an optional check-box mode and a tooltip. Attach it to a button window (created or a
// dialog's control); it makes the button owner-drawn. User-interface thread only; the button
// owns the icons handed to it and its tooltip.
#include "platform/mfc/afxwin.h"

// Colour indexes.
constexpr int PBCOLOR_BK_ACTIVE = 0;  // background while hovered or pressed
constexpr int PBCOLOR_FG_ACTIVE = 1;  // caption while hovered or pressed
constexpr int PBCOLOR_BK_NORMAL = 2;
constexpr int PBCOLOR_FG_NORMAL = 3;
constexpr int PBCOLOR_BK_FOCUS = 4;   // background while focused, not hovered or pressed
constexpr int PBCOLOR_FG_FOCUS = 5;   // kept, not drawn
constexpr int PBCOLOR_COUNT = 6;

class CPictureButton : public CButton {
public:
    // The second icon of SetIcon and SetIconResources that asks for a grey copy of the first.
    static inline const HICON GRAY_COPY = reinterpret_cast<HICON>(static_cast<INT_PTR>(-2));
    static constexpr UINT GRAY_COPY_ID = static_cast<UINT>(-2);

    CPictureButton();
    ~CPictureButton() override;

    // The setters answer 0 for success or a small error code.
    // The active icon, and the inactive one (null: none, GRAY_COPY: a grey copy of the first).
    int SetIcon(HICON hActive, HICON hInactive = nullptr);
    // Icons from the program's resources at their own size; second id 0: none.
    int SetIconResources(UINT nActiveID, UINT nInactiveID = 0);
    int SetColor(int nIndex, COLORREF crColor, BOOL bRedraw = TRUE);
    // Adds the shade to each channel, cut so that no channel leaves 0..255.
    int ShadeColor(int nIndex, short nShade, BOOL bRedraw = TRUE);
    int ResetColors(BOOL bRedraw = TRUE);
    COLORREF GetColor(int nIndex) const { return m_colors[nIndex]; }
    // Style 0: pressed images and captions move by (1, 1), style 1: by (0, 2).
    int SetPressOffset(int nStyle, BOOL bRedraw = TRUE);
    // Only in check-box mode.
    int SetCheck(BOOL bChecked, BOOL bRedraw = TRUE);
    BOOL GetCheck() const { return m_bChecked; }
    int SetHintText(LPCSTR lpszText, BOOL bActivate = TRUE);
    bool IsHovering() const { return m_bHovering; }
    bool IsCheckBox() const { return m_bCheckBox; }
    const CToolTipCtrl& GetToolTip() const { return m_toolTip; }

    // A grey copy of the icon (black stays black), or null when its information cannot be read.
    static HICON CreateGrayIcon(HICON hIcon);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    virtual void FillStateBackground(CDC* pDC, const CRect& rect);
    // Called while a hovered or pressed button is drawn; draws nothing here.
    virtual void DrawBorderHook(CDC* pDC, const CRect& rect);
    virtual void DrawIconImage(CDC* pDC, const CRect& rect);
    // The bitmap counterpart of DrawIconImage, called instead of it while the button holds a
    // bitmap image.
    virtual void DrawBitmapImage(CDC* pDC, const CRect& rect);
    virtual void DrawCaption(CDC* pDC, CRect rect, const CString& caption);

    // The bitmap image a derived button shows in place of the icons (null: none); it stays the
    // caller's.
    void SetBitmapImage(HBITMAP hBitmap, BOOL bRedraw = TRUE);

    UINT OnGetDlgCode();
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnSysColorChange();
    void OnEnable(BOOL bEnable);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCancelMode();
    void OnMouseLeave();
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    struct Icon {
        HICON hIcon = nullptr;
        int cx = 0, cy = 0;
    };
    // Destroys the icons held, each once, but for those handed in again.
    void FreeIcons(HICON hKeep = nullptr, HICON hKeepToo = nullptr);
    void EndHover();
    void Redraw(BOOL bRedraw) const;
    void CreateToolTip();
    static bool ReadIconSize(HICON hIcon, Icon& icon);

    bool m_bHovering = false;
    bool m_bPressed = false, m_bFocused = false, m_bDisabled = false;
    bool m_bDefault = false;
    bool m_bFocusTakenByDisable = false;  // the system took the focus away while disabling
    bool m_bCheckBox = false;
    BOOL m_bChecked = FALSE;
    int m_nMargin = 3;
    CPoint m_ptPressOffset{1, 1};
    COLORREF m_colors[PBCOLOR_COUNT] = {};
    Icon m_active, m_inactive;
    HBITMAP m_hBitmap = nullptr;
    CSize m_bitmapSize;
    CToolTipCtrl m_toolTip;
};
