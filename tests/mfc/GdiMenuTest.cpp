/*
 * Checks the GDI and menu wrappers against real system objects. The drawing test paints into a
 * bitmap held by a memory DC and reads single pixels back, so it depends on no window being
 * visible. The lifetime test asks the system whether a handle still exists after its wrapper has
 * gone. The popup test runs a real modal menu loop, which a timer of the owner window ends, while
 * the menu object counts the measure and draw calls that reach it.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include "tests/mfc/MfcTestRes.h"
#include "tests/support/Pump.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A menu that draws its owner-drawn items itself.
class CCountingMenu : public CMenu {
public:
    int measured = 0, drawn = 0;
    // Overwritten by each measure call, so it ends as the data of the item measured last.
    ULONG_PTR lastData = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++measured;
        lastData = mis->itemData;
        // The system can't work out the size of an owner-drawn item, so the handler has to supply
        // it.
        mis->itemWidth = 80;
        mis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++drawn;
        FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
};

// Ends the menu loop once the menu has been shown for a while.
class CMenuOwnerWnd : public CWnd {
public:
    int ticks = 0;

protected:
    void OnTimer(UINT_PTR)
    {
        // The menu's modal loop still dispatches timer messages, so this runs while the popup is
        // open. At 30 ms a tick the menu stays up for about 150 ms; without this call the test
        // would wait for a user. Testing for equality ends the menu once, not again on later
        // ticks.
        if (++ticks == 5) EndMenu();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwnerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(Gdi, PaintsIntoAMemoryDcAndReadsThePixelsBack)
{
    CClientDC screen(nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a 1 x 1
    // monochrome bitmap, and a bitmap matching that would lose the colours.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 30));
    BITMAP info;
    ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 30);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    ASSERT_NE(pOld, nullptr);

    memory.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    // Right and bottom edges are excluded, so red covers 10 to 19 both ways: (15, 15) is inside,
    // (5, 15) stays white.
    memory.FillSolidRect(CRect(10, 10, 20, 20), kRed);
    CPen pen(PS_SOLID, 1, kBlue);
    CPen* pOldPen = memory.SelectObject(&pen);
    memory.MoveTo(0, 25);
    memory.LineTo(40, 25);
    // The pen is destroyed before the DC, so it must not stay selected.
    memory.SelectObject(pOldPen);
    CBrush green(RGB(0, 255, 0));
    memory.FillRect(CRect(30, 0, 40, 5), &green);
    // The first colour goes to the top and left edges, the second to the bottom and right ones. In
    // an 8 x 8 rectangle these lie at 0 and 7, hence blue at (0, 0) and red at (7, 7).
    memory.Draw3dRect(CRect(0, 0, 8, 8), kBlue, kRed);

    EXPECT_EQ(memory.GetPixel(15, 15), kRed);
    EXPECT_EQ(memory.GetPixel(5, 15), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(12, 25), kBlue);
    EXPECT_EQ(memory.GetPixel(35, 2), RGB(0, 255, 0));
    EXPECT_EQ(memory.GetPixel(0, 0), kBlue);
    EXPECT_EQ(memory.GetPixel(7, 7), kRed);

    CFont font;
    // A negative height asks for the character height, not the cell height, and must come back
    // from the LOGFONT unchanged.
    ASSERT_TRUE(font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial"));
    LOGFONTA lf;
    ASSERT_GT(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -16);
    CFont copy;
    ASSERT_TRUE(copy.CreateFontIndirect(&lf));
    memory.SelectObject(&copy);
    EXPECT_GT(memory.GetTextExtent(CString("Wide text")).cx, memory.GetTextExtent(CString("W")).cx);

    // Drawing clipped to an item's rectangle, the state saved and restored around it.
    const int saved = memory.SaveDC();
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgnIndirect(CRect(20, 10, 30, 20)));
    // The region spans x 20 to 29 and y 10 to 19. The fill of the whole bitmap below therefore
    // turns (25, 15) blue but leaves (15, 15) red.
    memory.SelectClipRgn(&region);
    memory.FillSolidRect(0, 0, 40, 30, kBlue);
    memory.RestoreDC(saved);
    EXPECT_EQ(memory.GetPixel(25, 15), kBlue);
    EXPECT_EQ(memory.GetPixel(15, 15), kRed);
    memory.FillSolidRect(0, 0, 1, 1, RGB(0, 255, 0));  // no clip once restored
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(0, 255, 0));
    // Takes the bitmap out of the DC before its destructor runs.
    memory.SelectObject(pOld);

    CImageList images;
    ASSERT_TRUE(images.Create(10, 10, ILC_COLOR24 | ILC_MASK, 2, 1));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&screen, 30, 10));
    // Returns the index of the first image added. The strip holds 30 / 10 = 3 images, one more
    // than the initial room for two, so the list also has to grow.
    EXPECT_EQ(images.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 3);  // a strip gives one image per width
}

TEST(Gdi, DeletesItsObjectsUnlessDetached)
{
    HBRUSH hKept;
    {
        CBrush brush(kRed);
        // Detaching hands the handle to the caller: the destructor leaves it alone, and the test
        // deletes it below.
        hKept = static_cast<HBRUSH>(brush.Detach());
    }
    LOGBRUSH lb;
    EXPECT_EQ(GetObjectA(hKept, sizeof lb, &lb), static_cast<int>(sizeof lb));
    DeleteObject(hKept);
    HGDIOBJ hGone;
    {
        CBrush brush(kRed);
        hGone = brush.m_hObject;
        // While the wrapper lives, looking up its handle gives that very object, not a temporary
        // one.
        EXPECT_EQ(CGdiObject::FromHandle(hGone), &brush);
    }
    EXPECT_EQ(GetObjectType(hGone), 0u);
}

TEST(Menu, OwnerDrawnItemsOfATrackedPopupReachTheirMenuObject)
{
    CMenuOwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CCountingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // With MF_OWNERDRAW the last argument is not text but a plain value that comes back as
    // itemData, so these numbers are not used as pointers.
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 901, reinterpret_cast<LPCSTR>(0x1234)));
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 902, reinterpret_cast<LPCSTR>(0x5678)));
    EXPECT_EQ(CMenu::FromHandlePermanent(menu), &menu);
    EXPECT_EQ(CMenu::FindPopupMenuFromID(menu, 902), &menu);
    EXPECT_EQ(CMenu::FindPopupMenuFromID(menu, 903), nullptr);
    // A popup item, whose id is its sub-menu, belongs to the level that holds it.
    HMENU hSub = ::CreatePopupMenu();
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "sub"));
    EXPECT_EQ(CMenu::FindPopupMenuFromID(menu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(hSub))), &menu);

    owner.SetForegroundWindow();
    // Must start before the menu is tracked, since that call returns only once the menu has
    // closed.
    owner.SetTimer(1, 30);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 20, 20, &owner);
    owner.KillTimer(1);
    // Lower bounds only: both items need a measurement, but how often the system repaints is its
    // own affair. The order of measuring is left open too, so either data value passes below.
    EXPECT_GE(menu.measured, 2);
    EXPECT_GE(menu.drawn, 1);
    EXPECT_TRUE(menu.lastData == 0x1234 || menu.lastData == 0x5678);
}

TEST(Menu, LoadsATemplateAndFindsItsItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetMenuItemCount(), 2);
    // Positions count from 0, so this is the second of the two items.
    EXPECT_EQ(pPopup->GetMenuItemID(1), static_cast<UINT>(ID_TEST_EXIT));
    CString caption;
    menu.GetMenuString(0, caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "File");
    // A temporary object for the popup, not a permanent one.
    EXPECT_EQ(CMenu::FindPopupMenuFromID(menu, ID_TEST_EXIT), nullptr);
    EXPECT_FALSE(CMenu().LoadMenu(9999));
}
