/*
 * Checks COffscreenDC against a small memory surface that stands in for the target window. One
 * test asks the context about clipping and escapes; the other draws text through it by five
 * different calls. Both use the target's own coordinates, and the second counts pixels on the
 * target before and after the context is destroyed, since its destruction is what brings the
 * drawing over.
 */
#include "controls/COffscreenDC.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An unusual near-black that differs from both the paper and the black ink, so target pixels
// nobody touched can be told apart.
constexpr COLORREF kOutside = RGB(1, 2, 3);
constexpr COLORREF kPaper = RGB(255, 255, 255);
const CRect kArea(20, 10, 90, 40);  // the rectangle drawn off screen, in the target's coordinates

// The pixels of the area in neither of the two colours.
int Marked(const CTestSurface& surface, const CRect& area, COLORREF a, COLORREF b)
{
    // Passing the same colour twice counts every pixel that differs from that one colour.
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const DWORD c = surface.At(x, y);
            n += c != ToRgb(a) && c != ToRgb(b);
        }
    return n;
}

}  // namespace

TEST(OffscreenDC, ClippingQueriesAndEscapesAnswerOnItsOwnContextInTargetCoordinates)
{
    CTestSurface target(120, 60, kOutside);
    COffscreenDC dc(CDC::FromHandle(target.Dc()), kArea);
    // The right and bottom edges are exclusive: with kArea at (20, 10, 90, 40), the pixel (89, 39)
    // is the last one inside, while x 90 or y 40 is already out.
    const struct {
        int x, y;
        bool visible;
    } points[] = {{20, 10, true}, {89, 39, true}, {50, 25, true}, {19, 10, false},
                  {20, 9, false}, {90, 39, false}, {89, 40, false}, {0, 0, false}};
    for (const auto& p : points) {
        EXPECT_EQ(dc.PtVisible(p.x, p.y) != FALSE, p.visible) << p.x << "," << p.y;
        EXPECT_EQ(dc.PtVisible(CPoint(p.x, p.y)) != FALSE, p.visible) << p.x << "," << p.y;
    }
    // Touching at an edge or corner is not enough: (0, 0, 20, 10) ends just before the area, while
    // (0, 39, 21, 60) shares the single pixel (20, 39) with it.
    const struct {
        CRect rect;
        bool visible;
    } rects[] = {{CRect(0, 0, 20, 10), false}, {CRect(85, 35, 100, 50), true}, {CRect(90, 0, 120, 60), false},
                 {CRect(0, 39, 21, 60), true}};
    for (const auto& r : rects) EXPECT_EQ(dc.RectVisible(&r.rect) != FALSE, r.visible) << r.rect.left << "," << r.rect.top;
    // The escape takes the number of the escape asked about as its input; here it asks about
    // itself.
    const int query = QUERYESCSUPPORT;
    EXPECT_NE(dc.Escape(QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr), 0);
}

TEST(OffscreenDC, EachTextOutputShowsOnTheTargetOnlyWhenTheContextGoes)
{
    const INT tabStop = 30;
    const INT widths[] = {8, 8, 8};
    const struct {
        const char* name;
        std::function<void(CDC&, int x, int y)> draw;
    } outputs[] = {
        {"TextOut", [](CDC& dc, int x, int y) { dc.TextOut(x, y, "WgW", 3); }},
        {"ExtTextOut", [&](CDC& dc, int x, int y) { dc.ExtTextOut(x, y, 0, nullptr, "WgW", 3, widths); }},
        {"TabbedTextOut",
         [&](CDC& dc, int x, int y) {
             // Tab stops count from x, the last argument, so the second W starts at least 30
             // pixels in and the whole extent must exceed 30.
             EXPECT_GT(dc.TabbedTextOut(x, y, "W\tW", 3, 1, &tabStop, x).cx, tabStop);
         }},
        {"DrawText",
         [](CDC& dc, int x, int y) {
             CRect r(x, y, kArea.right, kArea.bottom);
             dc.DrawText("WgW", 3, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
         }},
        {"GrayString",
         [](CDC& dc, int x, int y) {
             CBrush ink(RGB(0, 0, 0));  // the text's dithered colour
             // Without an output function, GrayString takes the LPARAM as a pointer to the text
             // itself.
             EXPECT_TRUE(dc.GrayString(&ink, nullptr, reinterpret_cast<LPARAM>("WgW"), 3, x, y, 0, 0));
         }},
    };
    for (const auto& output : outputs) {
        CTestSurface target(120, 60, kOutside);
        {
            // The inner scope ends the context's life before the target is examined below.
            COffscreenDC dc(CDC::FromHandle(target.Dc()), kArea);
            dc.FillSolidRect(&kArea, kPaper);
            dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
            dc.SetTextColor(RGB(0, 0, 0));
            dc.SetBkMode(TRANSPARENT);
            output.draw(dc, kArea.left + 4, kArea.top + 2);
            // The context is still alive here, so not even the paper may have reached the target.
            EXPECT_EQ(Marked(target, CRect(0, 0, 120, 60), kOutside, kOutside), 0) << output.name;
        }
        // The text starts where it was drawn, in the target's coordinates, and nothing lies
        // outside the area.
        EXPECT_EQ(Marked(target, CRect(kArea.left, kArea.top, kArea.left + 4, kArea.bottom), kPaper, kOutside), 0)
            << output.name;
        EXPECT_GT(Marked(target, CRect(kArea.left + 4, kArea.top, kArea.left + 14, kArea.bottom), kPaper, kOutside), 0)
            << output.name;
        EXPECT_EQ(Marked(target, CRect(0, 0, 120, kArea.top), kOutside, kOutside), 0) << output.name;
        EXPECT_EQ(Marked(target, CRect(kArea.right, 0, 120, 60), kOutside, kOutside), 0) << output.name;
    }
}
