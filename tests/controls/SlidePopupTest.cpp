#include "controls/CSlidePopupDlg.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr COLORREF kTop = RGB(30, 90, 200);
constexpr COLORREF kBottom = RGB(250, 250, 250);

CRect WorkArea()
{
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A popup that records its hooks with the visible height at each, and can be stepped by hand.
class CTestPopup : public CSlidePopupDlg {
public:
    struct Hook {
        const char* name;
        int visible;
    };
    std::vector<Hook>* pHooks = nullptr;
    bool* pGone = nullptr;
    bool sinkWhenRisen = true;

    using CSlidePopupDlg::AdvanceSlide;
    using CSlidePopupDlg::BeginSlide;
    using CSlidePopupDlg::m_bRising;
    using CSlidePopupDlg::SlideStep;
    using CSlidePopupDlg::VisibleHeight;

protected:
    void Record(const char* name)
    {
        if (pHooks) pHooks->push_back({name, VisibleHeight()});
    }
    void OnRisePastHalf() override { Record("rise half"); }
    void OnFullyRisen() override
    {
        CRect window;
        GetWindowRect(&window);
        if (pHooks) pHooks->push_back({"risen", window.Height()});
        if (sinkWhenRisen) SlideOut();
    }
    void OnSinkPastTwoThirds() override { Record("sink two thirds"); }
    void OnSinkPastHalf() override { Record("sink half"); }
    void PostNcDestroy() override
    {
        if (pGone) *pGone = true;
        CSlidePopupDlg::PostNcDestroy();
    }
};

}  // namespace

TEST(SlidePopup, RisesFiveAPixelsTickAndSinksBackToTheBaseline)
{
    CTestPopup popup;
    popup.BeginSlide();
    int ticks = 0;
    while (popup.AdvanceSlide() == CTestPopup::SlideStep::Moved) ++ticks;
    EXPECT_EQ(ticks + 1, 24);  // the 24th tick finds the popup risen and leaves the window at 115
    EXPECT_EQ(popup.VisibleHeight(), 120);

    popup.m_bRising = false;
    ticks = 0;
    while (popup.AdvanceSlide() == CTestPopup::SlideStep::Moved) ++ticks;
    EXPECT_EQ(ticks + 1, 24);
    EXPECT_EQ(popup.VisibleHeight(), 0);

    CTestPopup small;
    small.SetSize(100, 12);  // 12 is no multiple of 5: risen once the top reaches past it
    small.BeginSlide();
    ticks = 1;
    while (small.AdvanceSlide() == CTestPopup::SlideStep::Moved) ++ticks;
    EXPECT_EQ(ticks, 3);
}

TEST(SlidePopup, TheTopColourHasAValueBeforeTheCreatorSetsOne)
{
    // Built over dirty memory, so that a colour nobody sets shows.
    alignas(CSlidePopupDlg) unsigned char storage[sizeof(CSlidePopupDlg)];
    std::memset(storage, 0xAB, sizeof storage);
    auto* pPopup = new (storage) CSlidePopupDlg;
    EXPECT_EQ(pPopup->GetTopColor(), RGB(255, 255, 255));
    pPopup->~CSlidePopupDlg();
}

TEST(SlidePopup, OpenPopupsStandSideBySideAndEachRisesAndSinksOnItsTimers)
{
    const CRect area = WorkArea();
    ASSERT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
    std::vector<CTestPopup::Hook> hooks;
    bool firstGone = false, secondGone = false;

    auto* pFirst = new CTestPopup;
    EXPECT_EQ(pFirst->GetLeft(), area.right - 250);
    pFirst->SetTopColor(kTop);
    pFirst->SetBottomColor(kBottom);
    pFirst->pHooks = &hooks;
    pFirst->pGone = &firstGone;
    pFirst->sinkWhenRisen = false;
    pFirst->SetShowSeconds(60);  // it sinks when the test says so
    ASSERT_TRUE(pFirst->Show(IDD_TEST_POPUP, nullptr));
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 1);

    auto* pSecond = new CTestPopup;
    EXPECT_EQ(pSecond->GetLeft(), area.right - 260);
    pSecond->pGone = &secondGone;
    pSecond->sinkWhenRisen = false;  // sinks once the first is gone, however slow the machine
    pSecond->SetShowSeconds(60);
    ASSERT_TRUE(pSecond->Show(IDD_TEST_POPUP, nullptr));
    CTestPopup third;
    EXPECT_EQ(third.GetLeft(), area.right - 270);

    // The first rises to 115 pixels standing on the baseline, painted top colour over its upper
    // half and fading toward the bottom colour below (probed right of the second one, which
    // stands 10 pixels further left over it).
    ASSERT_TRUE(PumpUntil([&] { return !hooks.empty() && std::strcmp(hooks.back().name, "risen") == 0; }, 5000));
    CRect window;
    pFirst->GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 115);
    EXPECT_EQ(window.bottom, area.bottom);
    EXPECT_EQ(window.left, area.right - 250);
    EXPECT_EQ(window.Width(), 240);
    EXPECT_EQ(AwaitPixel(*pFirst, 235, 3, ToRgb(kTop)), ToRgb(kTop));
    EXPECT_EQ(AwaitPixel(*pFirst, 235, 50, ToRgb(kTop)), ToRgb(kTop));
    const DWORD low = ScreenPixel(*pFirst, 235, 112);
    EXPECT_GT(low & 0xFF0000, 0xE00000u) << std::hex << low;  // red has risen from 30 toward 250

    pFirst->SlideOut();
    ASSERT_TRUE(PumpUntil([&] { return firstGone; }, 5000));
    pSecond->SlideOut();
    ASSERT_TRUE(PumpUntil([&] { return secondGone; }, 5000));
    EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
    CTestPopup next;
    EXPECT_EQ(next.GetLeft(), area.right - 250);

    // The passing hooks ran once each, for the first popup, at their heights.
    ASSERT_EQ(hooks.size(), 4u);
    EXPECT_STREQ(hooks[0].name, "rise half");
    EXPECT_EQ(hooks[0].visible, 60);
    EXPECT_STREQ(hooks[1].name, "risen");
    EXPECT_STREQ(hooks[2].name, "sink two thirds");
    EXPECT_EQ(hooks[2].visible, 80);
    EXPECT_STREQ(hooks[3].name, "sink half");
    EXPECT_EQ(hooks[3].visible, 60);
}
