#include "controls/COwnerDrawMenu.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 16, H = 15;

int TextWidth(const std::wstring& text)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

std::wstring Label(const std::wstring& text)
{
    return text.substr(0, text.find(L'\t'));
}

// The style switches as the program starts, put back after each test.
class OwnerDrawMenu : public ::testing::Test {
protected:
    void TearDown() override
    {
        COwnerDrawMenu::FlatIfMenuColorDiffers = 1;
        COwnerDrawMenu::FlatIfMenuColorMatches = 0;
    }
    // Whether this system's face colour differs from its menu colour.
    static bool Distinct() { return ::GetSysColor(COLOR_3DFACE) != ::GetSysColor(COLOR_MENU); }
    // Makes the next drawings flat or classic through the switch this system asks.
    static void UseFlat(bool flat)
    {
        (Distinct() ? COwnerDrawMenu::FlatIfMenuColorDiffers : COwnerDrawMenu::FlatIfMenuColorMatches) = flat ? 1 : 0;
    }
    // What the menu draws for the item in the state, on a surface 200 wide.
    static std::unique_ptr<CTestSurface> Draw(COwnerDrawMenu& menu, int position, UINT state, int height = 20)
    {
        auto surface = std::make_unique<CTestSurface>(200, height, RGB(1, 2, 3));
        const MenuItemData* item = menu.GetRecord(position);
        DRAWITEMSTRUCT dis = {ODT_MENU, 0, static_cast<UINT>(item->nCommand), ODA_DRAWENTIRE, state,
                              reinterpret_cast<HWND>(menu.m_hMenu), surface->Dc(), {0, 0, 200, height},
                              reinterpret_cast<ULONG_PTR>(item)};
        menu.DrawItem(&dis);
        return surface;
    }
    static int Count(const CTestSurface& surface, const CRect& area, COLORREF colour)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += surface.At(x, y) == ToRgb(colour);
        return n;
    }
};

}  // namespace

TEST(LightenColor, MovesEachChannelTowardWhite)
{
    const struct {
        COLORREF colour;
        double factor;
        COLORREF want;
    } rows[] = {
        {RGB(0, 0, 0), 0.5, RGB(127, 127, 127)},   {RGB(10, 20, 30), 0.0, RGB(10, 20, 30)},
        {RGB(10, 20, 30), 1.5, RGB(10, 20, 30)},   {RGB(10, 20, 30), 1.0, RGB(255, 255, 255)},
        {RGB(0, 100, 255), 0.35, RGB(89, 154, 255)},
    };
    for (const auto& row : rows) EXPECT_EQ(LightenColor(row.colour, row.factor), row.want) << row.factor;
}

TEST_F(OwnerDrawMenu, ATemplateGivesPlainTopItemsAndRecordsBelowWithAlignedAccelerators)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(menu.GetMenuItemInfo(0, &info, TRUE));
    EXPECT_FALSE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(menu.GetRecord(0)->nFlags, static_cast<UINT>(MF_POPUP | MF_BYPOSITION));
    CString caption;
    menu.GetMenuString(0, caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "玩家");

    int position = -1;
    COwnerDrawMenu* pPopup = menu.FindCommandOwner(ID_TEST_DETAILS, position);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(pPopup->m_hMenu, menu.GetSubMenu(0)->m_hMenu);
    ASSERT_EQ(pPopup->GetRecordCount(), 5);
    EXPECT_EQ(pPopup->GetMenuItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pPopup->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
    }
    EXPECT_TRUE(pPopup->GetRecord(3)->nFlags & MF_SEPARATOR);

    // The labels with an accelerator are padded to one width: at least the widest label and a
    // blank, less than that and one more blank.
    int widest = 0;
    for (const wchar_t* label : {L"详细资料", L"看牌", L"加为好友", L"", L"更多"})
        widest = std::max(widest, TextWidth(std::wstring(label) + L" "));
    for (int i : {0, 1}) {
        const std::wstring& text = pPopup->GetRecord(i)->text;
        ASSERT_NE(text.find(L'\t'), std::wstring::npos);
        const int label = TextWidth(Label(text));
        EXPECT_GE(label, widest) << i;
        EXPECT_LT(label, widest + TextWidth(L" ")) << i;
    }
    EXPECT_EQ(pPopup->GetRecord(1)->text.substr(pPopup->GetRecord(1)->text.find(L'\t')), L"\tCtrl+D");

    // The command of the nested popup is found in its own level.
    COwnerDrawMenu* pNested = menu.FindCommandOwner(ID_TEST_KICK, position);
    ASSERT_NE(pNested, nullptr);
    EXPECT_NE(pNested, pPopup);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(menu.FindCommandOwner(9999, position), nullptr);
    EXPECT_EQ(position, -1);
}

TEST_F(OwnerDrawMenu, ItemsAreAddedChangedAndRemovedWithTheirRecords)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    int position = -1;
    COwnerDrawMenu* pPopup = menu.FindCommandOwner(ID_TEST_DETAILS, position);
    ASSERT_NE(pPopup, nullptr);

    // A separator added by position keeps the flag; an item goes before the command given.
    ASSERT_TRUE(pPopup->AppendMenu(MF_BYPOSITION, 0, nullptr));
    EXPECT_EQ(pPopup->GetRecord(5)->nFlags, static_cast<UINT>(MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION));
    ASSERT_TRUE(menu.InsertMenuAnsi(ID_TEST_FRIEND, MF_STRING, 600, "旁观"));
    EXPECT_EQ(pPopup->GetRecord(2)->nCommand, 600u);
    EXPECT_EQ(pPopup->GetMenuItemID(2), 600u);
    EXPECT_FALSE(menu.InsertMenu(9999, MF_STRING, 601, L"none"));

    // Captions by command reach into sub-menus; a command nobody carries is refused.
    EXPECT_TRUE(menu.SetItemCaption(ID_TEST_KICK, L"请出", MF_BYCOMMAND));
    std::wstring text;
    EXPECT_TRUE(menu.GetItemCaption(ID_TEST_KICK, text, MF_BYCOMMAND));
    EXPECT_EQ(text, L"请出");
    EXPECT_FALSE(menu.SetItemCaption(9999, L"x", MF_BYCOMMAND));
    EXPECT_FALSE(pPopup->GetItemCaption(pPopup->GetRecordCount(), text, MF_BYPOSITION));

    // Modifying a command no item carries changes nothing: no stray record, so positions stay
    // aligned with the platform's items.
    const int before = pPopup->GetRecordCount();
    EXPECT_FALSE(menu.ModifyOwnerDrawItem(L"ghost", 9999, nullptr, 0));
    EXPECT_EQ(menu.GetRecordCount(), 1);
    EXPECT_EQ(pPopup->GetRecordCount(), before);
    EXPECT_TRUE(menu.GetItemCaption(0, text, MF_BYPOSITION));
    EXPECT_EQ(text, L"玩家");

    // An item given an image list's icon owns a one-icon copy.
    CImageList icons;
    ASSERT_TRUE(icons.Create(16, 15, ILC_COLOR32 | ILC_MASK, 2, 0));
    HICON hIcon = ::LoadIconA(nullptr, IDI_ASTERISK);
    icons.Add(hIcon);
    icons.Add(hIcon);
    ASSERT_TRUE(menu.ModifyOwnerDrawItem(L"好友", ID_TEST_FRIEND, &icons, 1));
    const MenuItemData* friendItem = pPopup->GetRecord(3);
    EXPECT_EQ(friendItem->text, L"好友");
    EXPECT_EQ(friendItem->nIconSource, 0);
    EXPECT_EQ(friendItem->nImageIndex, 0);
    ASSERT_TRUE(friendItem->pImageList);
    EXPECT_EQ(friendItem->pImageList->GetImageCount(), 1);
    ASSERT_TRUE(menu.ModifyOwnerDrawItem(nullptr, ID_TEST_FRIEND, nullptr, 0));
    EXPECT_EQ(pPopup->GetRecord(3)->nIconSource, -1);
    EXPECT_EQ(pPopup->GetRecord(3)->text, L"好友");

    // Removing the nested popup takes its sub-menu along.
    const int more = 5;  // after the inserted item
    ASSERT_TRUE(pPopup->GetRecord(more)->nFlags & MF_POPUP);
    const HMENU hNested = reinterpret_cast<HMENU>(pPopup->GetRecord(more)->nCommand);
    ASSERT_TRUE(pPopup->RemoveMenu(more, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(hNested));
    EXPECT_EQ(menu.FindCommandOwner(ID_TEST_KICK, position), nullptr);
    EXPECT_EQ(pPopup->GetRecordCount(), pPopup->GetMenuItemCount());
    ASSERT_TRUE(menu.DeleteMenu(600, MF_BYCOMMAND));
    EXPECT_EQ(pPopup->GetRecordCount(), pPopup->GetMenuItemCount());
    EXPECT_EQ(menu.FindCommandOwner(600, position), nullptr);
}

TEST_F(OwnerDrawMenu, PositionsPastTheLastItemAreRefusedOrMeanTheEnd)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"看牌"));
    // Positions with the top bit set among them: they lie past the end, too.
    for (UINT position : {1u, 2u, 0x80000000u, 0xFFFFFFFFu}) {
        std::wstring text = L"unchanged";
        EXPECT_FALSE(menu.GetItemCaption(position, text, MF_BYPOSITION)) << position;
        EXPECT_EQ(text, L"unchanged") << position;
        EXPECT_FALSE(menu.SetItemCaption(position, L"x", MF_BYPOSITION)) << position;
        EXPECT_FALSE(menu.RemoveMenu(position, MF_BYPOSITION)) << position;
        EXPECT_FALSE(menu.DeleteMenu(position, MF_BYPOSITION)) << position;
        EXPECT_EQ(menu.GetRecordCount(), 1) << position;
    }
    // Inserted past the end, an item goes to the end, in the records as in the platform menu.
    const UINT ids[] = {8, 9, 10};
    const UINT positions[] = {5u, 0x80000000u, 0xFFFFFFFFu};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(menu.InsertMenu(positions[i], MF_BYPOSITION | MF_STRING, ids[i], L"末")) << positions[i];
        ASSERT_EQ(menu.GetRecordCount(), i + 2);
        EXPECT_EQ(menu.GetRecord(i + 1)->nCommand, ids[i]);
        EXPECT_EQ(menu.GetMenuItemID(i + 1), ids[i]);
    }
}

TEST_F(OwnerDrawMenu, MeasuresOnTheScreenWhileThereIsNoMainWindow)
{
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"详细资料\tCtrl+D"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 0, nullptr));
    MEASUREITEMSTRUCT mis = {ODT_MENU, 0, 7, 0, 0, reinterpret_cast<ULONG_PTR>(menu.GetRecord(0))};
    menu.MeasureItem(&mis);
    EXPECT_EQ(static_cast<int>(mis.itemWidth), TextWidth(L"详细资料\tCtrl+D") + 2 * W + 1);
    EXPECT_GT(static_cast<int>(mis.itemWidth), 2 * W + 1);
    EXPECT_EQ(static_cast<int>(mis.itemHeight), std::max(::GetSystemMetrics(SM_CYMENU), H + 4));
    MEASUREITEMSTRUCT separator = {ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(menu.GetRecord(1))};
    menu.MeasureItem(&separator);
    EXPECT_EQ(separator.itemWidth, 0u);
    EXPECT_EQ(static_cast<int>(separator.itemHeight), ::GetSystemMetrics(SM_CYMENU) / 2);
}

TEST_F(OwnerDrawMenu, ClassicStyleHighlightsSelectedItemsAndDrawsTheCheck)
{
    UseFlat(false);
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"看牌"));
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), highlight = ::GetSysColor(COLOR_HIGHLIGHT);

    EXPECT_EQ(Draw(menu, 0, 0)->At(150, 10), ToRgb(face));
    EXPECT_EQ(Draw(menu, 0, ODS_SELECTED)->At(2, 10), ToRgb(highlight));
    EXPECT_EQ(Draw(menu, 0, ODS_SELECTED | ODS_GRAYED)->At(150, 10), ToRgb(highlight));  // grayed too

    // Checked: the bar starts after the icon column; the tick's first column at (5, o + 8).
    auto checked = Draw(menu, 0, ODS_SELECTED | ODS_CHECKED);
    EXPECT_EQ(checked->At(2 + W + 5, 10), ToRgb(highlight));
    EXPECT_NE(checked->At(W + 4, 10), ToRgb(highlight));
    const int o = std::max(0, (20 - H - 4) / 2);
    const DWORD ink = ToRgb(::GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(checked->At(5, o + 2 + 4 + 2), ink);
    EXPECT_EQ(checked->At(5, o + 2 + 4 + 4), ink);
    EXPECT_NE(checked->At(5, o + 2 + 4 + 1), ink);
    EXPECT_EQ(checked->At(5 + 5, o + 2 + 4 + 1), ink);  // the sixth column starts one row below the top
    EXPECT_NE(checked->At(5 + 5, o + 2 + 4), ink);

    // The default item's caption is bold: more ink in the same text.
    const CRect textArea(W + 9, 0, 200, 20);
    const int normal = Count(*Draw(menu, 0, 0), textArea, ::GetSysColor(COLOR_MENUTEXT));
    menu.SetDefaultItem(7);
    EXPECT_GT(Count(*Draw(menu, 0, 0), textArea, ::GetSysColor(COLOR_MENUTEXT)), normal);
}

TEST_F(OwnerDrawMenu, FlatStyleHasAStripAndNeverSelectsAGrayedItem)
{
    UseFlat(true);
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"看牌"));
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), menuColour = ::GetSysColor(COLOR_MENU);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const bool d = Distinct();
    const COLORREF strip = d ? face : LightenColor(face, 0.35), back = d ? menuColour : RGB(255, 255, 255);
    const COLORREF lit = LightenColor(highlight, d ? 0.7 : 0.85);

    auto normal = Draw(menu, 0, 0);
    EXPECT_EQ(normal->At(2, 10), ToRgb(strip));
    EXPECT_EQ(normal->At(W + 4, 10), ToRgb(strip));
    EXPECT_EQ(normal->At(W + 5, 10), ToRgb(back));
    EXPECT_EQ(normal->At(150, 10), ToRgb(back));

    auto selected = Draw(menu, 0, ODS_SELECTED);
    EXPECT_EQ(selected->At(150, 10), ToRgb(lit));
    EXPECT_EQ(selected->At(2, 10), ToRgb(lit));
    EXPECT_EQ(selected->At(0, 0), ToRgb(highlight));
    EXPECT_EQ(selected->At(199, 19), ToRgb(highlight));

    auto grayed = Draw(menu, 0, ODS_SELECTED | ODS_GRAYED);  // drawn off screen, not selected
    EXPECT_EQ(grayed->At(150, 10), ToRgb(back));
    EXPECT_EQ(grayed->At(2, 10), ToRgb(strip));
    EXPECT_GT(Count(*grayed, CRect(W + 9, 0, 200, 20), d ? RGB(128, 128, 128) : LightenColor(RGB(128, 128, 128), 0.55)), 0);

    // A checked item without an icon: a pale cell framed in the highlight colour.
    auto checked = Draw(menu, 0, ODS_CHECKED);
    const int o = std::max(0, (20 - H - 4) / 2);
    EXPECT_EQ(checked->At(2, o + 2), ToRgb(highlight));
    EXPECT_EQ(checked->At(4, o + 4), ToRgb(LightenColor(highlight, 0.85)));

    const CRect textArea(W + 9, 0, 200, 20);
    const int plain = Count(*Draw(menu, 0, 0), textArea, ::GetSysColor(COLOR_MENUTEXT));
    menu.SetDefaultItem(7);
    EXPECT_GT(Count(*Draw(menu, 0, 0), textArea, ::GetSysColor(COLOR_MENUTEXT)), plain);
}

TEST_F(OwnerDrawMenu, TheSwitchesChooseTheStyleBySystemColours)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"看牌"));
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // As the program starts: flat where the colours differ, classic where they match.
    const DWORD startLook = Draw(menu, 0, ODS_SELECTED)->At(150, 10);
    if (Distinct()) EXPECT_NE(startLook, ToRgb(highlight));
    else EXPECT_EQ(startLook, ToRgb(highlight));
    // After the combination menu cleared both: classic everywhere.
    COwnerDrawMenu::FlatIfMenuColorDiffers = 0;
    COwnerDrawMenu::FlatIfMenuColorMatches = 0;
    EXPECT_EQ(Draw(menu, 0, ODS_SELECTED)->At(150, 10), ToRgb(highlight));
}

TEST_F(OwnerDrawMenu, ALongLabelKeepsClearOfTheAcceleratorMarginAndAForeignItemIsLeftAlone)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"看牌看牌看牌看牌看牌看牌看牌看牌看牌\tX"));
    ASSERT_GT(TextWidth(L"看牌看牌看牌看牌看牌看牌看牌看牌看牌"), 200 - W - 9);  // it overflows the item
    const COLORREF ink = ::GetSysColor(COLOR_MENUTEXT);
    for (bool flat : {false, true}) {
        UseFlat(flat);
        auto drawn = Draw(menu, 0, 0);
        EXPECT_GT(Count(*drawn, CRect(W + 9, 0, 200 - W, 20), ink), 0) << flat;
        EXPECT_EQ(Count(*drawn, CRect(200 - W, 0, 200, 20), ink), 0) << flat;
    }

    // An owner-drawn item without a record of this menu's (another menu's item) draws nothing.
    CTestSurface surface(200, 20, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis = {ODT_MENU, 0, 8, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(menu.m_hMenu), surface.Dc(),
                          {0, 0, 200, 20}, 0};
    menu.DrawItem(&dis);
    EXPECT_EQ(Count(surface, CRect(0, 0, 200, 20), RGB(1, 2, 3)), 200 * 20);
}

TEST_F(OwnerDrawMenu, IconsComeFromTheToolbarAndBitmapResourcesOfTheirSource)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_TEST_LOOK, L"看牌", IDR_TEST_ICONS));
    ASSERT_TRUE(menu.AppendMenuAnsi(MF_STRING, ID_TEST_KICK, "踢出", IDR_TEST_ICONS));
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_TEST_FRIEND, L"加为好友", IDR_TEST_ICONS));
    ASSERT_TRUE(menu.InsertMenuAnsi(ID_TEST_KICK, MF_STRING, ID_TEST_DETAILS, "详细资料", IDR_TEST_ICONS24));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 600, L"无", 9999));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 601, L"无"));
    const struct {
        UINT command;
        int source, image;
    } rows[] = {
        {ID_TEST_FRIEND, IDR_TEST_ICONS, 2},  // the toolbar's separator takes no image
        {ID_TEST_LOOK, IDR_TEST_ICONS, 1},
        {ID_TEST_DETAILS, IDR_TEST_ICONS24, 0},  // no toolbar of that id
        {ID_TEST_KICK, IDR_TEST_ICONS, 0},       // not on the toolbar
        {600, -1, -1},                           // no such bitmap: no icon
        {601, -1, -1},
    };
    ASSERT_EQ(menu.GetRecordCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const MenuItemData& item = *menu.GetRecord(i);
        EXPECT_EQ(item.nCommand, rows[i].command) << i;
        EXPECT_EQ(item.nIconSource, rows[i].source) << i;
        EXPECT_EQ(item.nImageIndex, rows[i].image) << i;
        EXPECT_EQ(item.pImageList != nullptr, rows[i].source != -1) << i;
        if (!item.pImageList) continue;
        EXPECT_EQ(item.pImageList->GetImageCount(), 3) << i;  // the bitmap split into icon-sized images
        int cx = 0, cy = 0;
        item.pImageList->GetIconSize(&cx, &cy);
        EXPECT_EQ(cx, W);
        EXPECT_EQ(cy, H);
    }
}

TEST_F(OwnerDrawMenu, IconsAreDrawnInBothStylesAndEmbossedWhenGrayed)
{
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), silver = RGB(192, 192, 192);
    const COLORREF blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
    const bool d = Distinct();
    const COLORREF strip = d ? face : LightenColor(face, 0.35);
    const COLORREF lit = LightenColor(::GetSysColor(COLOR_HIGHLIGHT), d ? 0.7 : 0.85);
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_TEST_LOOK, L"看牌", IDR_TEST_ICONS));  // the blue picture
    // On a 20-pixel item the picture stands at (2, 2): its square covers (4, 4) to (15, 14), the
    // dark grey line lies at y 15, the white dot at (16, 4), the rest is silver.
    for (bool flat : {false, true}) {
        UseFlat(flat);
        const COLORREF under = flat ? strip : face;
        auto normal = Draw(menu, 0, 0);
        EXPECT_EQ(normal->At(8, 8), ToRgb(blue)) << flat;
        EXPECT_EQ(normal->At(16, 8), ToRgb(under)) << flat;
        // A 16-colour bitmap in the system colours: its silver (now the face colour) is
        // transparent, its dark grey and white are the shadow and highlight colours.
        EXPECT_EQ(normal->At(3, 3), ToRgb(under)) << flat;
        EXPECT_EQ(normal->At(8, 15), ToRgb(shadow)) << flat;
        EXPECT_EQ(normal->At(16, 4), ToRgb(light)) << flat;

        // Grayed: no colour of the picture, its square in the shadow colour with a highlight one
        // pixel right and down, on the face or the strip.
        auto grayed = Draw(menu, 0, ODS_GRAYED);
        EXPECT_EQ(Count(*grayed, CRect(0, 0, W + 5, 20), blue), 0) << flat;
        EXPECT_EQ(grayed->At(8, 8), ToRgb(shadow)) << flat;
        EXPECT_EQ(grayed->At(4, 4), ToRgb(shadow)) << flat;
        EXPECT_EQ(grayed->At(16, 9), ToRgb(light)) << flat;
        EXPECT_EQ(grayed->At(9, 16), ToRgb(light)) << flat;
        EXPECT_EQ(grayed->At(3, 3), ToRgb(under)) << flat;
    }
    // A taller item centres the icon cell: 30 pixels put the picture 5 lower.
    for (bool flat : {false, true}) {
        UseFlat(flat);
        auto tall = Draw(menu, 0, 0, 30);
        EXPECT_EQ(tall->At(8, 4 + 5), ToRgb(blue)) << flat;
        EXPECT_NE(tall->At(8, 4 + 4), ToRgb(blue)) << flat;
        EXPECT_EQ(tall->At(8, 15 + 5), ToRgb(shadow)) << flat;
    }
    // Selected in the flat style: the picture one pixel further right, on the selection colour.
    UseFlat(true);
    auto selected = Draw(menu, 0, ODS_SELECTED);
    EXPECT_EQ(selected->At(16, 8), ToRgb(blue));
    EXPECT_EQ(selected->At(4, 8), ToRgb(lit));

    // A bitmap of more colours keeps its own; its silver is opaque unless the mask colour is used.
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_TEST_FRIEND, L"加为好友", IDR_TEST_ICONS24));
    menu.SetMaskColor(silver);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_TEST_KICK, L"踢出", IDR_TEST_ICONS24));
    UseFlat(false);
    auto own = Draw(menu, 1, 0);
    EXPECT_EQ(own->At(8, 8), ToRgb(RGB(255, 0, 0)));  // the first picture: not on the toolbar
    EXPECT_EQ(own->At(8, 15), ToRgb(RGB(128, 128, 128)));
    if (face != silver) {
        EXPECT_EQ(own->At(3, 3), ToRgb(silver));
    }
    auto masked = Draw(menu, 2, 0);
    EXPECT_EQ(masked->At(3, 3), ToRgb(face));
    EXPECT_NE(masked->At(8, 8), ToRgb(green));
}

TEST_F(OwnerDrawMenu, ACallersPopupJoinsTheLevelWithItsItems)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 1, L"一"));
    // A plain menu with a nested popup, and an owner-drawn menu the caller keeps.
    HMENU hPlain = ::CreatePopupMenu(), hNested = ::CreatePopupMenu();
    ::AppendMenuW(hPlain, MF_STRING, 700, L"七百\tF7");
    ::AppendMenuW(hPlain, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hNested, MF_STRING | MF_CHECKED, 701, L"七百零一");
    ::AppendMenuW(hPlain, MF_POPUP, reinterpret_cast<UINT_PTR>(hNested), L"更多");
    COwnerDrawMenu kept;
    ASSERT_TRUE(kept.CreatePopupMenu());
    ASSERT_TRUE(kept.AppendMenu(MF_STRING, 800, L"八百"));
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hPlain), L"七"));
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(kept.m_hMenu), L"八"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 700, L"又一个七百"));

    // Look-ups by command reach both sub-menus, depth first.
    int position = -1;
    COwnerDrawMenu* pPlain = menu.FindCommandOwner(700, position);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->m_hMenu, hPlain);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(menu.FindCommandOwner(800, position), &kept);
    COwnerDrawMenu* pNested = menu.FindCommandOwner(701, position);
    ASSERT_NE(pNested, nullptr);
    EXPECT_EQ(pNested->m_hMenu, hNested);

    // The plain menus' items have records now and are drawn by their menu objects; their
    // state stays.
    ASSERT_EQ(pPlain->GetRecordCount(), 3);
    EXPECT_EQ(pPlain->GetRecord(0)->text, L"七百\tF7");
    EXPECT_TRUE(pPlain->GetRecord(1)->nFlags & MF_SEPARATOR);
    EXPECT_TRUE(pPlain->GetRecord(2)->nFlags & MF_POPUP);
    EXPECT_EQ(CMenu::FromHandlePermanent(hPlain), pPlain);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
    ASSERT_TRUE(::GetMenuItemInfoW(hNested, 701, FALSE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(pNested->GetRecord(0)));
    EXPECT_TRUE(pNested->GetRecord(0)->nFlags & MF_CHECKED);

    // Captions by command.
    EXPECT_TRUE(menu.SetItemCaption(701, L"改过", MF_BYCOMMAND));
    std::wstring text;
    EXPECT_TRUE(menu.GetItemCaption(701, text, MF_BYCOMMAND));
    EXPECT_EQ(text, L"改过");
    EXPECT_TRUE(menu.GetItemCaption(800, text, MF_BYCOMMAND));
    EXPECT_EQ(text, L"八百");

    // The next owner of a command skips the places found, and every one of them is modified.
    std::vector<MenuItemPlace> found = {{pPlain, 0}};
    EXPECT_EQ(menu.FindNextCommandOwner(700, position, found), &menu);
    EXPECT_EQ(position, 3);
    found.push_back({&menu, 3});
    EXPECT_EQ(menu.FindNextCommandOwner(700, position, found), nullptr);
    EXPECT_EQ(position, -1);
    ASSERT_TRUE(menu.ModifyOwnerDrawItem(L"同一命令", 700, nullptr, 0));
    EXPECT_EQ(pPlain->GetRecord(0)->text, L"同一命令");
    EXPECT_EQ(menu.GetRecord(3)->text, L"同一命令");

    // Destroying the menu destroys both trees; the caller's object is left without a menu.
    ASSERT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hPlain));
    EXPECT_FALSE(::IsMenu(hNested));
    EXPECT_EQ(kept.m_hMenu, nullptr);
    EXPECT_EQ(kept.GetRecordCount(), 0);
}

namespace {

// What the timer saw of the shown menu: the box around the pixels of one colour in the corner
// of its first item.
struct MenuProbe {
    COLORREF colour;
    CSize area;  // the corner looked at
    CSize want;  // the box wanted
    CRect ink = CRect();
    bool seen = false;
    int ticks = 0;
};
MenuProbe* g_probe = nullptr;

void CALLBACK ProbeShownMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    if (HWND hMenuWnd = ::FindWindowA("#32768", nullptr); hMenuWnd && ::IsWindowVisible(hMenuWnd)) {
        RECT window;
        ::GetWindowRect(hMenuWnd, &window);
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        HDC screen = ::GetDC(nullptr);
        for (int y = window.top; y < window.top + g_probe->area.cy && y < window.bottom; ++y)
            for (int x = window.left; x < window.left + g_probe->area.cx; ++x)
                if (::GetPixel(screen, x, y) == g_probe->colour)
                    box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                                std::max<int>(box.bottom, y + 1));
        ::ReleaseDC(nullptr, screen);
        g_probe->ink = box;
        g_probe->seen = box.Width() == g_probe->want.cx && box.Height() == g_probe->want.cy;
    }
    if (g_probe->seen || ++g_probe->ticks > 60) {  // about 3 seconds at most
        ::KillTimer(nullptr, id);
        ::EndMenu();
    }
}

// Shows the popup until the timer's probe has seen what it looks for, or has given up (it then
// ends the menu).
void TrackWithProbe(CMenu* pPopup, TIMERPROC probe)
{
    CTestHost host(200, 100);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, probe);
    host.SetForegroundWindow();
    CRect place;
    host.GetWindowRect(&place);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, place.left + 10, place.top + 10, &host);
    ::KillTimer(nullptr, timer);
}

// Shows the popup until the timer has seen the box it probes for, or has given up.
void ShowAndProbe(CMenu* pPopup, MenuProbe& probe)
{
    g_probe = &probe;
    TrackWithProbe(pPopup, ProbeShownMenu);
    g_probe = nullptr;
}

}  // namespace

TEST_F(OwnerDrawMenu, AShownPopupDrawsItsCheckedItemOnTheScreen)
{
    UseFlat(false);
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    pPopup->CheckMenuItem(ID_TEST_DETAILS, MF_CHECKED);
    // The tick: seven columns three pixels tall, stepping down and up again, 7 x 7 in all.
    MenuProbe probe = {::GetSysColor(COLOR_MENUTEXT), CSize(22, 24), CSize(7, 7)};
    ShowAndProbe(pPopup, probe);
    EXPECT_TRUE(probe.seen) << probe.ink.left << "," << probe.ink.top << " " << probe.ink.Width() << "x"
                            << probe.ink.Height();
}

TEST_F(OwnerDrawMenu, AShownPopupDrawsAnItemIconInEitherStyle)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    auto* pPopup = dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(0));
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->InsertMenu(0, MF_BYPOSITION | MF_STRING, 777, L"图标", IDR_TEST_ICONS));  // the red picture
    for (bool flat : {false, true}) {
        UseFlat(flat);
        // The picture's red square, 12 x 11, whole in the icon column.
        MenuProbe probe = {RGB(255, 0, 0), CSize(30, 30), CSize(12, 11)};
        ShowAndProbe(pPopup, probe);
        EXPECT_TRUE(probe.seen) << flat << ": " << probe.ink.left << "," << probe.ink.top << " " << probe.ink.Width()
                                << "x" << probe.ink.Height();
    }
}

namespace {

// The heights of two items of the shown popup, once it is shown.
struct ItemHeights {
    HMENU hMenu;
    int first, second;
    int heights[2] = {0, 0};
    int ticks = 0;
};
ItemHeights* g_heights = nullptr;

void CALLBACK MeasureShownItems(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
    bool seen = false;
    if (hMenuWnd && ::IsWindowVisible(hMenuWnd)) {
        RECT first = {}, second = {};
        seen = ::GetMenuItemRect(nullptr, g_heights->hMenu, static_cast<UINT>(g_heights->first), &first) &&
               ::GetMenuItemRect(nullptr, g_heights->hMenu, static_cast<UINT>(g_heights->second), &second);
        g_heights->heights[0] = first.bottom - first.top;
        g_heights->heights[1] = second.bottom - second.top;
    }
    if (seen || ++g_heights->ticks > 60) {
        ::KillTimer(nullptr, id);
        ::EndMenu();
    }
}

}  // namespace

TEST_F(OwnerDrawMenu, ASubMenuItemIsMeasuredByItsMenuLikeTheOthers)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_TRUE(pPopup->GetSubMenu(4));  // "更多", whose item id is its sub-menu
    ItemHeights probe = {pPopup->m_hMenu, 0, 4};
    g_heights = &probe;
    TrackWithProbe(pPopup, MeasureShownItems);
    g_heights = nullptr;
    const int want = std::max(::GetSystemMetrics(SM_CYMENU), H + 4);
    EXPECT_EQ(probe.heights[0], want);
    EXPECT_EQ(probe.heights[1], want);
}
