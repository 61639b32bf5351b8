/*
 * Runs a pane where a web page and a score list share the space below a tab strip, one of them
 * visible at a time. The initial update builds the controls, and the other methods test for window
 * handles because they can run before that or after a failed creation. Posted messages bring
 * addresses for the page to open. Scores live in arrays indexed by chair; the list is a picture of
 * them that RefreshScoreList builds anew. Choosing the score tab starts a timer that leads back to
 * the page.
 */
#include "game/AdHistoryView.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "platform/mfc/DDX.h"
#include "res/ZelkRes.h"

namespace {

// WS_VISIBLE is not among these bits, so the list stays hidden until ShowTab shows it.
constexpr DWORD kListStyle = 0x318001;       // report view, plain headers, scroll bars
constexpr DWORD kListExStyle = 0x21;         // grid lines, full-row selection
constexpr DWORD kTabStyles = CTCS_BOLDSELECTED | CTCS_FIXEDWIDTH;
constexpr int kRowHeight = 28;
// Negative, so GDI takes it as the height of the characters and not of the whole line cell.
constexpr int kListFontHeight = -14;
constexpr LPARAM kPageTabData = 4;
constexpr LPARAM kScoresTabData = 5;
const ListColumnDef kColumns[] = {{"用户名", "120"}, {"上一局", "45"}, {"总积分", "45"}};

bool IsScoreChair(int chair)
{
    return chair >= 0 && chair < CAdHistoryView::SCORE_CHAIRS;
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CAdHistoryView, CGameFormView)

BEGIN_MESSAGE_MAP(CAdHistoryView, CGameFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(CTCN_SELCHANGE, IDC_ADVERT_TABS, OnTabSelChange)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_ADVERT_TEXT, OnAdvertText)
END_MESSAGE_MAP()

CAdHistoryView::CAdHistoryView() : CGameFormView(IDD_AD_HISTORY) {}

CAdHistoryView::~CAdHistoryView() = default;

std::unique_ptr<CGameHtmlCtrl> CAdHistoryView::MakePage()
{
    return std::make_unique<CGameHtmlCtrl>();
}

void CAdHistoryView::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_ADVERT_TABS, m_tabs);
}

void CAdHistoryView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    m_page = MakePage();
    // When creation fails the page object stays but has no window; LivePage then gives null and
    // the navigation, sizing and showing code skips it.
    if (m_page->CreateOverStatic(IDC_ADVERT_PAGE, this)) {
        m_page->EnableHostFilter(TRUE);
        m_page->SetDomainListPath(GetDomainListPath());
    }

    m_tabs.InsertItem(TAB_PAGE, "Vesnor", kPageTabData);
    m_tabs.InsertItem(TAB_SCORES, "积分榜", kScoresTabData);
    m_tabs.SetCurSel(TAB_PAGE);
    m_shownTab = TAB_PAGE;
    m_tabs.ModifyStyle(0, kTabStyles);

    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = kListFontHeight;
    font.lfWeight = FW_NORMAL;
    m_listFont.CreateFontIndirect(&font);

    CRect client, tabs;
    GetClientRect(&client);
    m_tabs.GetWindowRect(&tabs);
    if (m_list.Create(kListStyle, CRect(0, tabs.Height(), client.right, client.bottom), this, LIST_ID)) {
        // Set up in one go: a list that may draw lays out its header again at every change.
        m_list.SetRedraw(FALSE);
        m_list.SetExtendedStyle(kListExStyle);
        m_rowHeight.Create(1, kRowHeight, ILC_COLOR24, 1, 0);
        m_list.SetImageList(&m_rowHeight, LVSIL_SMALL);
        m_list.InsertColumns(static_cast<int>(std::size(kColumns)), kColumns);
        m_list.SetFont(&m_listFont);
        m_list.SetBkColor(LIST_BACKGROUND);
        m_list.SetTextBkColor(LIST_BACKGROUND);
        m_list.SetRedraw(TRUE);
    }
    ShowTab(TAB_PAGE);
}

void CAdHistoryView::LoadSkin()
{
    m_tabs.LoadSkinBackground(CSkinLibrary::Get());
    if (m_tabs.m_hWnd) m_tabs.Invalidate();
}

void CAdHistoryView::OnSize(UINT, int cx, int cy)
{
    // A size message can arrive before the tab strip is bound to its control, and the layout below
    // depends on the strip's height.
    if (!m_tabs.m_hWnd) return;
    CRect tabs;
    m_tabs.GetWindowRect(&tabs);
    const int h = tabs.Height();
    m_tabs.MoveWindow(0, 0, cx, h);
    if (CGameHtmlCtrl* page = LivePage()) page->MoveWindow(0, h, cx, cy - h);
    if (m_list.m_hWnd) {
        m_list.MoveWindow(0, h, cx, cy - h);
        // The columns share the width as a half and two quarters: a pane 400 wide gives 200, 100
        // and 100.
        m_list.SetColumnWidth(0, cx / 2);
        m_list.SetColumnWidth(1, cx / 4);
        m_list.SetColumnWidth(2, cx / 4);
    }
    Invalidate();
}

// Any tab other than TAB_PAGE counts as the score board. No timer is started here, so a caller
// that shows the scores directly gets no automatic return.
void CAdHistoryView::ShowTab(int tab)
{
    m_shownTab = tab;
    const bool scores = tab != TAB_PAGE;
    if (CGameHtmlCtrl* page = LivePage()) page->ShowWindow(scores ? SW_HIDE : SW_SHOW);
    if (m_list.m_hWnd) m_list.ShowWindow(scores ? SW_SHOW : SW_HIDE);
    if (m_tabs.m_hWnd) m_tabs.SetCurSel(tab);
    if (m_hWnd) Invalidate();
}

void CAdHistoryView::OnTabSelChange(NMHDR* header, LRESULT* result)
{
    ShowTab(reinterpret_cast<CTC_NMHDR*>(header)->nItem);
    *result = 0;
    // Setting a window timer again under the same id restarts it, so a repeated choice gets the
    // full time. Going back to the page by hand leaves it running; its tick then finds the page
    // shown and changes no tab.
    if (m_shownTab != TAB_PAGE) m_timers->Set(m_hWnd, TIMER_SCORE_TAB, SCORE_TAB_MS);
}

void CAdHistoryView::OnTimer(UINT_PTR id)
{
    if (id != TIMER_SCORE_TAB) return;
    // Window timers repeat until killed, so the first tick ends this one.
    m_timers->Kill(m_hWnd, TIMER_SCORE_TAB);
    if (m_shownTab != TAB_PAGE) ShowTab(TAB_PAGE);
}

void CAdHistoryView::NavigateToBlock(WPARAM block)
{
    const char* address = reinterpret_cast<const char*>(block);
    if (!address) return;
    if (CGameHtmlCtrl* page = LivePage()) page->NavigateWithPost(address);
    // The block must come from new char[], and it is freed even when no live page could use it.
    // NavigateWithPost therefore must not keep the pointer.
    delete[] address;
}

LRESULT CAdHistoryView::OnGameEntered(WPARAM wParam, LPARAM)
{
    NavigateToBlock(wParam);
    RefreshScoreList();
    return 0;
}

LRESULT CAdHistoryView::OnAdvertText(WPARAM wParam, LPARAM)
{
    NavigateToBlock(wParam);
    return 0;
}

void CAdHistoryView::RefreshRanking()
{
    if (CGameHtmlCtrl* page = LivePage()) page->ClickLinkByText("刷新排名");
}

// Empty chairs get no row: with chairs 0 and 2 taken, row 1 shows chair 2. Without an application
// object every name is empty and so is the list.
void CAdHistoryView::RefreshScoreList()
{
    if (!m_list.m_hWnd) return;
    m_list.DeleteAllItems();
    CGameApp* app = GetGameApp();
    int row = 0;
    for (int chair = 0; chair < SCORE_CHAIRS; ++chair) {
        m_names[chair] = app ? app->GetSeatName(chair) : CString();
        if (m_names[chair].IsEmpty()) continue;
        m_list.InsertItem(row, m_names[chair]);
        m_list.SetItemText(row, 1, Number(m_last[chair]));
        m_list.SetItemText(row, 2, Number(m_total[chair]));
        ++row;
    }
}

void CAdHistoryView::AddRoundScore(int chair, int score)
{
    if (!IsScoreChair(chair)) return;
    m_last[chair] = score;
    m_total[chair] += score;
    // The rows are those of the occupied chairs, so a row is not a chair: build them anew.
    RefreshScoreList();
}

// Both arrays must hold SCORE_CHAIRS values. Totals are replaced here, whereas AddRoundScore adds
// to them.
void CAdHistoryView::LoadScores(const int32_t* last, const int32_t* total)
{
    for (int chair = 0; chair < SCORE_CHAIRS; ++chair) {
        m_last[chair] = last[chair];
        m_total[chair] = total[chair];
    }
    RefreshScoreList();
}

// The rows keep their old numbers until the next RefreshScoreList.
void CAdHistoryView::ClearScores()
{
    for (int chair = 0; chair < SCORE_CHAIRS; ++chair) m_last[chair] = m_total[chair] = 0;
}
