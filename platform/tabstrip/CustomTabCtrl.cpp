/*
 * Keeps a list of captions with their data and lays them out as tabs from left to right, each with
 * a stored rectangle that both painting and hit testing read. Whatever changes the tabs, the
 * selection, the size or the style therefore runs RecalcLayout before it invalidates. Layout needs
 * a window: tabs inserted before there is one keep empty rectangles until a later change or size
 * message lays them out. A click passes through HitTest and SetCurSel before the parent is
 * notified.
 */
#include "platform/tabstrip/CustomTabCtrl.h"

namespace {

constexpr int TEXT_MARGIN = 10;  // between a tab's edge and its caption
constexpr int MIN_TAB_WIDTH = 40;
constexpr int UNSELECTED_DROP = 2;  // tabs other than the selected one sit this much lower

}  // namespace

BEGIN_MESSAGE_MAP(CCustomTabCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_MESSAGE(WM_STYLECHANGED, OnStyleChanged)
END_MESSAGE_MAP()

BOOL CCustomTabCtrl::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A class registered by an earlier call is found here, so repeated calls succeed without
    // registering it twice.
    if (GetClassInfoA(instance, WINDOW_CLASS, &wc)) return TRUE;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WINDOW_CLASS;
    return RegisterClassA(&wc) != 0;
}

CCustomTabCtrl::CCustomTabCtrl()
{
    RegisterWindowClass();
}

BOOL CCustomTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!RegisterWindowClass()) return FALSE;
    return CWnd::Create(WINDOW_CLASS, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// With tab 1 selected, inserting at 0 or 1 moves the selection to 2, while inserting at 2 leaves
// it. Without a selection it stays -1, so the first tab is not selected by being inserted.
int CCustomTabCtrl::InsertItem(int nItem, LPCSTR lpszText, LPARAM lParam)
{
    if (nItem < 0) return -1;
    if (nItem > GetItemCount()) nItem = GetItemCount();
    m_items.insert(m_items.begin() + nItem, Item{CString(lpszText ? lpszText : ""), lParam, CRect()});
    // The selection stays on the tab it was on.
    if (m_nCurSel >= nItem) ++m_nCurSel;
    RecalcLayout();
    if (m_hWnd) Invalidate(FALSE);
    return nItem;
}

LPARAM CCustomTabCtrl::GetItemData(int nItem) const
{
    // 0 stands both for a tab that does not exist and for one stored with 0.
    return nItem >= 0 && nItem < GetItemCount() ? m_items[nItem].data : 0;
}

BOOL CCustomTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    if (nItem < 0 || nItem >= GetItemCount() || !lpRect) return FALSE;
    *lpRect = m_items[nItem].rect;
    return TRUE;
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two tabs belongs to
// the right one.
int CCustomTabCtrl::HitTest(CPoint point) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i].rect.PtInRect(point)) return i;
    return -1;
}

int CCustomTabCtrl::SetCurSel(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount()) return -1;
    int previous = m_nCurSel;
    m_nCurSel = nItem;
    // A tab's top depends on whether it is selected, so the rectangles change with the selection.
    RecalcLayout();
    if (m_hWnd) Invalidate(FALSE);
    return previous;
}

void CCustomTabCtrl::RecalcLayout()
{
    if (!m_hWnd || m_items.empty()) return;
    CRect client;
    GetClientRect(&client);
    int count = GetItemCount();
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(GetFont() ? static_cast<HGDIOBJ>(*GetFont()) : GetStockObject(DEFAULT_GUI_FONT));
    int x = 0;
    for (int i = 0; i < count; ++i) {
        int width;
        // In a strip of 100 pixels three fixed tabs get 33, 33 and 100 - 66 = 34.
        if (GetStyle() & CTCS_FIXEDWIDTH) {
            // Equal shares; the last tab takes what the division leaves.
            width = i + 1 < count ? client.Width() / count : client.Width() - x;
        } else {
            // A caption 30 pixels wide gives a tab of 50; one of 12 gives 32, which is raised to
            // 40.
            width = dc.GetTextExtent(m_items[i].text).cx + 2 * TEXT_MARGIN;
            if (width < MIN_TAB_WIDTH) width = MIN_TAB_WIDTH;
        }
        int top = i == m_nCurSel ? 0 : UNSELECTED_DROP;
        m_items[i].rect = CRect(x, top, x + width, client.bottom);
        x += width;
    }
    dc.SelectObject(oldFont);
}

void CCustomTabCtrl::OnSize(UINT, int, int)
{
    RecalcLayout();
    Invalidate(FALSE);
}

LRESULT CCustomTabCtrl::OnStyleChanged(WPARAM wParam, LPARAM)
{
    // Layout and drawing read only the normal style, so changes of the extended style are passed
    // over.
    if (wParam == WPARAM(GWL_STYLE)) {
        RecalcLayout();
        Invalidate(FALSE);
    }
    return 0;
}

BOOL CCustomTabCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // everything is painted off-screen in OnPaint
}

void CCustomTabCtrl::DrawBackground(CDC* pDC, const CRect& client)
{
    pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

void CCustomTabCtrl::DrawItem(CDC* pDC, int nItem, CFont* pFont, CFont* pBoldFont)
{
    const Item& item = m_items[nItem];
    bool selected = nItem == m_nCurSel;
    CRect r = item.rect;
    if (selected) pDC->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    // Left, top and right edges; the selected tab stays open towards its page.
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)), dark(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = pDC->SelectObject(static_cast<HGDIOBJ>(light));
    pDC->MoveTo(r.left, r.bottom - 1);
    pDC->LineTo(r.left, r.top);
    pDC->LineTo(r.right - 1, r.top);
    // The current position survives the change of pen, so the dark edge goes on from the top right
    // corner.
    pDC->SelectObject(static_cast<HGDIOBJ>(dark));
    pDC->LineTo(r.right - 1, r.bottom - 1);
    if (!selected) pDC->LineTo(r.left, r.bottom - 1);
    pDC->SelectObject(oldPen);

    HGDIOBJ oldFont = pDC->SelectObject(static_cast<HGDIOBJ>(selected && pBoldFont ? *pBoldFont : *pFont));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    CRect text = r;
    text.DeflateRect(2, 0);
    pDC->DrawText(item.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(oldFont);
}

void CCustomTabCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Constructing the CPaintDC has already validated the update region, so returning here does
    // not bring WM_PAINT back at once.
    if (client.IsRectEmpty()) return;
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap picture;
    // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome one and
    // would give a picture without colours.
    picture.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    HGDIOBJ oldBitmap = memory.SelectObject(static_cast<HGDIOBJ>(picture));

    DrawBackground(&memory, client);
    CFont font, bold;
    CFont* own = GetFont();
    LOGFONTA logFont = {};
    if (own) own->GetLogFont(&logFont);
    else GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    font.CreateFontIndirect(&logFont);
    if (GetStyle() & CTCS_BOLDSELECTED) {
        logFont.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&logFont);
    }
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != m_nCurSel) DrawItem(&memory, i, &font, nullptr);
    if (m_nCurSel >= 0) DrawItem(&memory, m_nCurSel, &font, (GetStyle() & CTCS_BOLDSELECTED) ? &bold : nullptr);

    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, and picture is destroyed before
    // memory.
    memory.SelectObject(oldBitmap);
}

void CCustomTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    int hit = HitTest(point);
    if (hit < 0 || hit == m_nCurSel) return;
    // The selection changes before the message is sent, so the parent's handler already gets the
    // new tab from GetCurSel.
    SetCurSel(hit);
    CTC_NMHDR notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = CTCN_SELCHANGE;
    notify.nItem = hit;
    notify.lParam = GetItemData(hit);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
