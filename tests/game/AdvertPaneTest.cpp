// The advert pane as a real pane: the score board's rows from the occupied chairs and its sums,
// the tab strip with the score board's 5-second showing, the layout, and the page's navigation
// to the addresses posted to it, through the hall's allowed-domain list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/DomainList.h"
#include "framework/GameKeySettings.h"
#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "game/AdHistoryView.h"
#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"
#include "net/PvkHexKey.h"
#include "net/PvkTextField.h"
#include "tests/TestKey.h"
#include "tests/game/TestZelkApp.h"
#include "tests/support/Pump.h"

namespace {

constexpr int kPaneWidth = 200, kPaneHeight = 130;

// The pane's timers: what was set and killed; the test sends the expiry itself.
class CTabTimers : public IPaneTimers {
public:
    std::vector<std::pair<UINT_PTR, UINT>> set;
    std::vector<UINT_PTR> killed;
    UINT_PTR Set(HWND, UINT_PTR id, UINT elapseMs) override
    {
        set.emplace_back(id, elapseMs);
        return id;
    }
    void Kill(HWND, UINT_PTR id) override { killed.push_back(id); }
};

// A page that keeps the navigations that went through.
class CRecordingPage : public CGameHtmlCtrl {
public:
    std::vector<std::string> completed;
    void OnNavigateComplete2(LPCSTR url) override { completed.emplace_back(url); }
};

class CTestAdHistoryView : public CAdHistoryView {
public:
    CRecordingPage& Page() { return *static_cast<CRecordingPage*>(GetPage()); }

protected:
    std::unique_ptr<CGameHtmlCtrl> MakePage() override { return std::make_unique<CRecordingPage>(); }
    void PostNcDestroy() override {}  // the test owns the pane
};

// A heap copy of an address, as the frame and the notification handler post it.
WPARAM Block(const char* address)
{
    char* block = new char[std::strlen(address) + 1];
    std::strcpy(block, address);
    return reinterpret_cast<WPARAM>(block);
}

class AdvertPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hall's start data names me; the user list named the others.
        UserRecord* me = app.GetSeatRecord(0);
        me->userId = CTestZelkApp::kUserId;
        CopyTextToField(me->name, "me");
        CopyTextToField(app.GetSeatRecord(2)->name, "amy");
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "advert", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 300, 200,
                                    nullptr, nullptr));
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kPaneWidth, kPaneHeight), &parent,
                                AFX_IDW_PANE_FIRST, nullptr));
        pane.SetTimers(timers);
        pane.SendMessage(WM_INITIALUPDATE);
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kPaneWidth, kPaneHeight));
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        parent.DestroyWindow();
    }
    // The score list's rows: name, last game, total.
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        CColumnListCtrl& list = pane.GetScoreList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            rows.push_back({list.GetItemText(row, 0).GetString(), list.GetItemText(row, 1).GetString(),
                            list.GetItemText(row, 2).GetString()});
        }
        return rows;
    }
    // A click on a tab of the strip, as the user makes it.
    void ClickTab(int tab)
    {
        CRect rect;
        ASSERT_TRUE(pane.GetTabs().GetItemRect(tab, &rect));
        const CPoint centre = rect.CenterPoint();
        pane.GetTabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        pane.GetTabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }
    // Shown in the pane (the test's parent window stays hidden).
    static bool Visible(const CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0; }
    bool ShowsScores()
    {
        return pane.GetShownTab() == CAdHistoryView::TAB_SCORES && Visible(pane.GetScoreList()) &&
               !Visible(*pane.GetPage()) && pane.GetTabs().GetCurSel() == CAdHistoryView::TAB_SCORES;
    }
    bool ShowsPage()
    {
        return pane.GetShownTab() == CAdHistoryView::TAB_PAGE && !Visible(pane.GetScoreList()) &&
               Visible(*pane.GetPage()) && pane.GetTabs().GetCurSel() == CAdHistoryView::TAB_PAGE;
    }

    CTestZelkApp app{0};
    CWnd parent;
    CTestAdHistoryView pane;
    CTabTimers timers;
};

}  // namespace

TEST_F(AdvertPane, RowsAreTheOccupiedChairsAndEachGameAddsToItsChair)
{
    app.GetSeatRecord(1)->name[0] = '\0';  // chair 1 is empty
    pane.RefreshScoreList();
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"me", "0", "0"}, {"amy", "0", "0"}}));

    pane.AddRoundScore(2, 10);
    pane.AddRoundScore(2, -5);
    pane.AddRoundScore(0, 3);
    pane.AddRoundScore(3, 7);   // no such chair
    pane.AddRoundScore(-1, 7);
    // Chair 2's score lands in its own row (the second), not in a row of the empty chair 1.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"me", "3", "3"}, {"amy", "-5", "5"}}));
    EXPECT_EQ(pane.GetTotalScore(1), 0);

    // A player sits down at chair 1: a row of its own between the two.
    CopyTextToField(app.GetSeatRecord(1)->name, "bob");
    pane.AddRoundScore(1, -8);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"me", "3", "3"}, {"bob", "-8", "-8"}, {"amy", "-5", "5"}}));

    const int32_t last[3] = {1, 2, 3}, total[3] = {10, 20, 30};
    pane.LoadScores(last, total);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"me", "1", "10"}, {"bob", "2", "20"}, {"amy", "3", "30"}}));
    pane.ClearScores();
    pane.RefreshScoreList();
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"me", "0", "0"}, {"bob", "0", "0"}, {"amy", "0", "0"}}));
}

TEST_F(AdvertPane, ScoreBoardShowsForFiveSecondsThenThePageReturns)
{
    EXPECT_TRUE(ShowsPage());
    EXPECT_EQ(pane.GetTabs().GetItemCount(), 2);
    EXPECT_EQ(pane.GetTabs().GetItemData(0), 4);
    EXPECT_EQ(pane.GetTabs().GetItemData(1), 5);

    ClickTab(CAdHistoryView::TAB_SCORES);
    EXPECT_TRUE(ShowsScores());
    ASSERT_EQ(timers.set, (std::vector<std::pair<UINT_PTR, UINT>>{{TIMER_SCORE_TAB, 5000}}));
    pane.OnTimer(TIMER_SCORE_TAB);
    EXPECT_TRUE(ShowsPage());
    EXPECT_EQ(timers.killed, std::vector<UINT_PTR>{TIMER_SCORE_TAB});

    // Choosing the page starts no timer; a late expiry leaves the page alone.
    ClickTab(CAdHistoryView::TAB_PAGE);
    EXPECT_TRUE(ShowsPage());
    EXPECT_EQ(timers.set.size(), 1u);
    ClickTab(CAdHistoryView::TAB_SCORES);
    ClickTab(CAdHistoryView::TAB_PAGE);
    pane.OnTimer(TIMER_SCORE_TAB);
    EXPECT_TRUE(ShowsPage());
}

TEST_F(AdvertPane, StripOnTopPagesBelowAndColumnsByHalvesAndQuarters)
{
    CRect strip, list, page;
    pane.GetTabs().GetWindowRect(&strip);
    pane.GetScoreList().GetWindowRect(&list);
    pane.GetPage()->GetWindowRect(&page);
    for (CRect* rect : {&strip, &list, &page}) pane.ScreenToClient(rect);
    EXPECT_GT(strip.Height(), 0);
    EXPECT_EQ(strip, CRect(0, 0, kPaneWidth, strip.Height()));
    EXPECT_EQ(list, CRect(0, strip.Height(), kPaneWidth, kPaneHeight));
    EXPECT_EQ(page, list);
    for (const auto& [column, width] : {std::pair{0, 100}, {1, 50}, {2, 50}})
        EXPECT_EQ(pane.GetScoreList().GetColumnWidth(column), width) << column;
    EXPECT_EQ(pane.GetScoreList().GetExtendedStyle() & 0x21, 0x21u);
}

namespace {

// The hall's folder with an allowed-domain list of one domain, and the list's key in the
// client's settings.
class CHallDomains {
public:
    explicit CHallDomains(const CGameApp& app) : m_ini(app.GetGameIniPath())
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        const std::string hall = std::string(temp) + "zelk-advert-hall\\";
        for (const char* part : {"", "Share\\", "Share\\advert\\"}) CreateDirectoryA((hall + part).c_str(), nullptr);
        m_settings = GetHallSettingsPath().GetString();
        WritePrivateProfileStringA("SYSTEM", "ExePath", (hall + "Hall.exe").c_str(), m_settings.c_str());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_DOMAIN_LIST, kTestDomainListKeyHex, m_ini.c_str());
        m_list = GetDomainListPath().GetString();
        uint8_t plain[DOMAIN_RECORD_SIZE] = "games.example";
        uint8_t record[DOMAIN_RECORD_SIZE + 16] = {};
        uint32_t length = 0;
        GameKey key;
        ParseHexKey(kTestDomainListKeyHex, key.bytes, GAME_KEY_SIZE);
        CPvkCipher cipher;
        cipher.Transform(key.bytes, 128, plain, DOMAIN_RECORD_SIZE, record, &length, PVK_CIPHER_AES | PVK_ENCODE);
        HANDLE file = CreateFileA(m_list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, record, DOMAIN_RECORD_SIZE, &written, nullptr);
        CloseHandle(file);
    }
    ~CHallDomains()
    {
        DeleteFileA(m_list.c_str());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_DOMAIN_LIST, nullptr, m_ini.c_str());
        DeleteFileA(m_settings.c_str());
    }

private:
    std::string m_ini, m_settings, m_list;
};

// The pane made once the hall's folder holds the list: it takes the list's path then.
class AdvertPaneInHall : public AdvertPane {
protected:
    CHallDomains domains{app};
};

}  // namespace

TEST_F(AdvertPaneInHall, PostedAddressesOpenThroughTheHallsDomainList)
{
    app.GetSeatRecord(1)->name[0] = '\0';
    ASSERT_TRUE(pane.PostMessage(WM_GAME_ENTERED, Block("http://www.games.example/ad")));
    ASSERT_TRUE(PumpUntil([&] { return !pane.Page().completed.empty(); }));
    EXPECT_EQ(Rows().size(), 2u);  // entering also fills the score board

    ASSERT_TRUE(pane.PostMessage(WM_ADVERT_TEXT, Block("http://evil.example/ad")));
    ASSERT_TRUE(pane.PostMessage(WM_ADVERT_TEXT, Block("http://games.example/rank")));
    ASSERT_TRUE(PumpUntil([&] { return pane.Page().completed.size() == 2; }));
    EXPECT_EQ(pane.Page().completed, (std::vector<std::string>{"http://www.games.example/ad", "http://games.example/rank"}));
}
