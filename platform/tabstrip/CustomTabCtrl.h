#pragma once
// A strip of tabs above the pages of a pane. The user picks a tab with the mouse and the parent
// hears of it through WM_NOTIFY (CTCN_SELCHANGE with the chosen index); a selection the program
// makes itself (SetCurSel) is not notified. The strip paints off-screen: first its background,
// then its tabs, then one copy to the screen.
#include "platform/mfc/afxwin.h"

#include <vector>

// Control styles (the low word of the window style).
constexpr DWORD CTCS_FIXEDWIDTH = 0x0004;    // the tabs share the strip's width equally
constexpr DWORD CTCS_BOLDSELECTED = 0x0400;  // the selected tab's caption is bold

// Notification codes.
constexpr UINT CTCN_FIRST = 0U - 1550U;
constexpr UINT CTCN_SELCHANGE = CTCN_FIRST - 1;  // the user chose another tab

// What a CTCN_ notification carries.
struct CTC_NMHDR {
    NMHDR hdr;
    int nItem;      // the chosen tab
    LPARAM lParam;  // its item data
};

class CCustomTabCtrl : public CWnd {
public:
    // The window class of the strip, for dialog templates. Every strip object registers it when
    // it is constructed, so a pane's member strip exists before the pane's template is created.
    static constexpr const char* WINDOW_CLASS = "CCustomTabCtrl";
    static BOOL RegisterWindowClass();

    CCustomTabCtrl();
    ~CCustomTabCtrl() override = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Inserts a tab before nItem (at the end when nItem is past it); returns its index or -1.
    int InsertItem(int nItem, LPCSTR lpszText, LPARAM lParam = 0);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    LPARAM GetItemData(int nItem) const;
    // The tab's rectangle in client coordinates; FALSE for a tab that does not exist.
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // The tab under a client point, or -1.
    int HitTest(CPoint point) const;
    int GetCurSel() const { return m_nCurSel; }
    // Selects a tab without notifying the parent; returns the previous selection, -1 when nItem
    // is not a tab (the selection is then unchanged).
    int SetCurSel(int nItem);

protected:
    // The first drawing step, over the whole client area; the plain strip fills it with the
    // face colour.
    virtual void DrawBackground(CDC* pDC, const CRect& client);
    void DrawItem(CDC* pDC, int nItem, CFont* pFont, CFont* pBoldFont);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    // The pane adds its styles after the tabs: they take effect at once.
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        CString text;
        LPARAM data;
        CRect rect;
    };
    void RecalcLayout();

    std::vector<Item> m_items;
    int m_nCurSel = -1;
};
