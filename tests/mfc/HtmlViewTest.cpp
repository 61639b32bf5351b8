/*
 * Navigates an HTML view inside a frame and checks which events its overrides receive. The view
 * turns each event into a line of text, and since navigation runs asynchronously the test pumps
 * messages until a line with the awaited prefix turns up. One host is cancelled in the first
 * event, so no later event may name it. Where no browser is available, the view's own background
 * is checked as well.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Pump.h"

namespace {

// Records its navigation events and refuses addresses of one host, as the web panes do.
class CRecordingHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CRecordingHtmlView)
public:
    std::vector<std::string> events;
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR, CByteArray& baPostedData, LPCSTR lpszHeaders,
                           BOOL* pbCancel) override
    {
        const std::string url = lpszURL;
        events.push_back("before " + url + " " + std::to_string(nFlags) + " " + std::to_string(baPostedData.GetSize()) +
                         (std::string(lpszHeaders).find("X-Test") != std::string::npos ? " headers" : ""));
        // The flag is written only to refuse; for other addresses it keeps the value it came with.
        if (url.find("blocked.example") != std::string::npos) *pbCancel = TRUE;
    }
    void OnNavigateComplete2(LPCSTR strURL) override { events.push_back(std::string("complete ") + strURL); }
    void OnDocumentComplete(LPCSTR lpszURL) override { events.push_back(std::string("document ") + lpszURL); }
};
IMPLEMENT_DYNCREATE(CRecordingHtmlView, CHtmlView)

bool Has(const std::vector<std::string>& events, const std::string& prefix)
{
    for (const std::string& e : events) {
        // A prefix is enough, so a caller can wait for an address alone and check the rest of the
        // line later.
        if (e.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(HtmlView, EveryNavigationPassesTheHooksAndACancelStopsIt)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CRecordingHtmlView);
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "web", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr,
                               nullptr, 0, &context));
    auto* pView = dynamic_cast<CRecordingHtmlView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pView, nullptr);

    const char post[] = "a=1&b=2";
    // 7 is the length of a=1&b=2 without its terminating zero, which must not be posted.
    pView->Navigate2("http://blocked.example/page", 0, nullptr, "X-Test: 1\r\n", post, 7);
    EXPECT_TRUE(PumpUntil([&] { return Has(pView->events, "before http://blocked.example/page"); }));
    pView->Navigate2("about:blank", 2);
    EXPECT_TRUE(PumpUntil([&] { return Has(pView->events, "document about:blank"); }));
    // Gives late events of the cancelled address time to arrive; without it the two checks for
    // their absence could pass too early.
    PumpFor(100);

    EXPECT_TRUE(Has(pView->events, "before http://blocked.example/page 0 7 headers"));
    EXPECT_FALSE(Has(pView->events, "complete http://blocked.example"));
    EXPECT_FALSE(Has(pView->events, "document http://blocked.example"));
    EXPECT_TRUE(Has(pView->events, "before about:blank 2 0"));
    EXPECT_TRUE(Has(pView->events, "complete about:blank"));
    // Addresses travel as wide texts and come back in the ANSI code page unchanged.
    pView->Navigate2("http://allowed.example/包王");
    EXPECT_TRUE(PumpUntil([&] { return Has(pView->events, "before http://allowed.example/包王 0 0"); }));
    if (!pView->HasBrowser()) {
        // Without an HTML engine the view paints its own background.
        pView->UpdateWindow();
        CClientDC dc(pView);
        EXPECT_EQ(dc.GetPixel(10, 10), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(pView->GetHtmlDocument(), nullptr);
    }
    // Destroys the view's window along with the frame, so pView is not used after this.
    pFrame->DestroyWindow();
}
