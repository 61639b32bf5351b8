#pragma once
// The advert pane: a strip of two tabs over the platform's advert and ranking page and the
// score board (each seated player's score in the last game and the total since the client
// started). The score board, once chosen, shows for 5 seconds and then gives way to the page.
// Threads: user-interface thread only. Ownership: the page, the list, its font and image list
// are the pane's; the address blocks posted to it (WM_GAME_ENTERED, WM_ADVERT_TEXT) are freed here.
#include <cstdint>
#include <memory>

#include "controls/CColumnListCtrl.h"
#include "controls/CSkinTabCtrl.h"
#include "framework/GameFormView.h"
#include "framework/GameHtmlCtrl.h"
#include "framework/PaneTimers.h"
#include "game/ZelkPaneEvents.h"
#include "platform/mfc/CImageList.h"

constexpr UINT_PTR TIMER_SCORE_TAB = 1001;

class CAdHistoryView : public CGameFormView, public IZelkAdvertEvents {
    DECLARE_DYNCREATE(CAdHistoryView)
public:
    static constexpr int SCORE_CHAIRS = 3;
    static constexpr int TAB_PAGE = 0;
    static constexpr int TAB_SCORES = 1;
    static constexpr UINT SCORE_TAB_MS = 5000;
    static constexpr UINT LIST_ID = 1;
    static constexpr COLORREF LIST_BACKGROUND = 0xfffff0;

    CAdHistoryView();
    ~CAdHistoryView() override;

    // The tab strip takes the skin's background; at start and after every skin switch.
    virtual void LoadSkin();

    // One chair's score change of a finished game; other chairs change nothing.
    void AddRoundScore(int chair, int score);
    // The rows anew: one per occupied chair, in chair order.
    void RefreshScoreList();
    // The six values of a restored table (then the rows anew), or all of them zero.
    void LoadScores(const int32_t* last, const int32_t* total);
    void ClearScores();
    void ShowTab(int tab);

    int GetShownTab() const { return m_shownTab; }
    int GetLastScore(int chair) const { return m_last[chair]; }
    int GetTotalScore(int chair) const { return m_total[chair]; }
    CColumnListCtrl& GetScoreList() { return m_list; }
    CSkinTabCtrl& GetTabs() { return m_tabs; }
    // The page once the pane made it (its initial update), else null.
    CGameHtmlCtrl* GetPage() const { return m_page.get(); }
    void SetTimers(IPaneTimers& timers) { m_timers = &timers; }

    void RefreshRanking() override;
    HWND GetAdvertWindow() const override { return m_hWnd; }

    // The timer message; the tests call it as a window would.
    void OnTimer(UINT_PTR id);

protected:
    // The page object; tests give one that records its navigations.
    virtual std::unique_ptr<CGameHtmlCtrl> MakePage();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    void OnSize(UINT type, int cx, int cy);
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnAdvertText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The page while it has its window, else null.
    CGameHtmlCtrl* LivePage() const { return m_page && m_page->m_hWnd ? m_page.get() : nullptr; }
    // Navigates to the address of a posted block and frees it.
    void NavigateToBlock(WPARAM block);

    std::unique_ptr<CGameHtmlCtrl> m_page;
    CSkinTabCtrl m_tabs;
    CColumnListCtrl m_list;
    CImageList m_rowHeight;  // 1 x 28: only there to make the rows 28 pixels high
    CFont m_listFont;
    CString m_names[SCORE_CHAIRS];
    int32_t m_last[SCORE_CHAIRS] = {};
    int32_t m_total[SCORE_CHAIRS] = {};
    int m_shownTab = TAB_PAGE;
    IPaneTimers* m_timers = &IPaneTimers::Window();
};
