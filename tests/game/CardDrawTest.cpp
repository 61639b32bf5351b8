/*
 * Draws the card area into an off-screen table picture and compares pixels with the images the
 * cards should come from. The suite loads the skin and copies the sprites once; each test then
 * gets a new area, host and cloth-coloured table. Expected faces are read straight from the card
 * library and expected backs from the current skin, so the comparison does not go through the
 * area's own image loading. Skin library state is shared by the tests, so one that changes the
 * skin has to put it back.
 */
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "game/CardArea.h"
#include "rules/Cards.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = CTestCardHost::kWidth, H = CTestCardHost::kHeight;

// build\tests\game_tests.exe: the client's folder, with the libraries and skins, is build\bin\.
std::string BinDir()
{
    char path[MAX_PATH];
    std::string dir(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    dir = dir.substr(0, dir.find_last_of('\\'));
    return dir.substr(0, dir.find_last_of('\\') + 1) + "bin\\";
}

std::string SkinIni(int n)
{
    return BinDir() + "skins\\skin" + std::to_string(n) + "\\skin.ini";
}

// A bitmap selected into a memory DC for reading its pixels.
class CBitmapReader {
public:
    // Relies on m_dc being declared before m_old, since members are initialised in declaration
    // order and the select needs the DC.
    explicit CBitmapReader(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr)), m_old(SelectObject(m_dc, bitmap)) {}
    ~CBitmapReader()
    {
        // The DC gets its first bitmap back before it is deleted, so the bitmap that was read is
        // no longer tied to it.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// The table picture drawn into: a memory DC of the view's size over the cloth colour.
class CTable {
public:
    CTable() : m_dc(CreateCompatibleDC(nullptr))
    {
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen and not with m_dc: a new memory DC holds a 1 x 1
        // monochrome bitmap, and a bitmap compatible with it would have no colours.
        m_bitmap = CreateCompatibleBitmap(screen, W, H);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        Clear();
    }
    ~CTable()
    {
        // A bitmap can't be deleted while it is selected into a DC, so the old one goes back in
        // first.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    void Clear()
    {
        const RECT all = {0, 0, W, H};
        HBRUSH brush = CreateSolidBrush(CTestCardHost::kCloth);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    CDC& Dc()
    {
        // FromHandle may return a temporary MFC wrapper that is dropped in idle processing, so it
        // is fetched for each drawing call and not stored.
        return *CDC::FromHandle(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Whether the w x h block at (x, y) shows the source's block at (sx, sy) pixel for pixel.
    bool Shows(const CBitmapReader& source, int sx, int sy, int x, int y, int w, int h) const
    {
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                if (At(x + dx, y + dy) != source.At(sx + dx, sy + dy)) return false;
            }
        }
        return true;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

class CardDrawTest : public ::testing::Test {
protected:
    // The order matters: the hall path is written before any area looks for card images, and the
    // skin library is loaded before a skin is. A failed ASSERT ends the set-up at that point.
    static void SetUpTestSuite()
    {
        // The card images come from the hall's folder, named by the hall's settings.
        WritePrivateProfileStringA("SYSTEM", "ExePath", (BinDir() + "Hall.exe").c_str(), GetHallSettingsPath());
        ASSERT_TRUE(CSkinLibrary::Get().Load((BinDir() + "vnSkin.dll").c_str()));
        ASSERT_TRUE(CSkinLibrary::Get().LoadSkin(SkinIni(1).c_str()));
        // The sprites come from the program's folder.
        const std::string from = BinDir() + "skins\\common\\";
        const std::string to = std::string(GetProgramDir()) + "skins\\";
        // CreateDirectory makes one level at a time, so the parent comes first. On later runs both
        // calls fail because the folders exist, which does no harm.
        CreateDirectoryA(to.c_str(), nullptr);
        CreateDirectoryA((to + "common\\").c_str(), nullptr);
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((from + "*.png").c_str(), &found);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        // FindFirstFile has already delivered the first sprite, hence the test at the end. FALSE
        // lets the copy replace sprites left by an earlier run.
        do {
            CopyFileA((from + found.cFileName).c_str(), (to + "common\\" + found.cFileName).c_str(), FALSE);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    static void TearDownTestSuite()
    {
        // The skin is left while the library behind it is still loaded.
        CSkinLibrary::Get().ExitSkin();
        CSkinLibrary::Get().Unload();
    }
    void SetUp() override
    {
        area = std::make_unique<CCardArea>(&host);
        // Without card images the pixel comparisons would say nothing useful, so the test stops
        // here.
        ASSERT_TRUE(area->HasCardImages());
        area->LoadSprites();
        area->ResetHandLayout();
        area->ResetPlayedLayout();
        area->ClearBottomCards();
        area->ResetDealPile();
    }
    void Hand(int seat, std::initializer_list<int> values)
    {
        CardId list[HAND_SLOTS];
        MakeCards(values, list);
        area->SetHandCentered(seat, CountCardsInList(list, HAND_SLOTS), list);
    }
    // Returns a newly loaded bitmap on each call, which belongs to the caller. The library is
    // opened once, as data only, and stays open for later calls. Small faces have their own run of
    // resource ids, with the same index added to a different base.
    static HBITMAP Face(CardId card, bool small = false)
    {
        static HMODULE library = LoadLibraryExA((BinDir() + "kwcardres.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        const int id = (small ? 28660 : 28600) + GetCardBitmapIndex(card);
        return static_cast<HBITMAP>(LoadImageA(library, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }

    CTestZelkApp app{0};
    CTestCardHost host;
    std::unique_ptr<CCardArea> area;
    CTable table;
};

}  // namespace

TEST_F(CardDrawTest, OwnHandShowsEachFaceWithTheTableThroughTheCorners)
{
    Hand(SEAT_OWN, {3, 12, 16});  // slots 16..18
    area->DrawHand(table.Dc(), SEAT_OWN);
    const RECT hand = area->GetSeatHandRect(SEAT_OWN);
    for (int k = 0; k < 3; ++k) {
        const CardSlot& slot = area->GetHandSlot(SEAT_OWN, 16 + k);
        const int x = hand.left + slot.X, y = hand.top + slot.Y;
        SCOPED_TRACE(k);
        HBITMAP face = Face(slot.Card);
        CBitmapReader reader(face);
        // The strip left visible by the next card, or the whole last card.
        EXPECT_TRUE(table.Shows(reader, 2, 2, x + 2, y + 2, k == 2 ? 67 : 13, 92));
        // Only the first card has bare cloth behind its top left corner; the others lie over their
        // neighbour.
        if (k == 0) {
            EXPECT_EQ(table.At(x, y), CTestCardHost::kCloth);  // the mask's rounded corner
        }
        DeleteObject(face);
    }
    // A selected card stands 14 pixels higher.
    table.Clear();
    area->SetSlotState(SEAT_OWN, 18, true);
    area->DrawHand(table.Dc(), SEAT_OWN);
    HBITMAP face = Face(area->GetHandSlot(SEAT_OWN, 18).Card);
    CBitmapReader reader(face);
    // The raised card's top is the area's top itself, so only the 2-pixel inset is added and not
    // the 14 of a lowered card.
    EXPECT_TRUE(table.Shows(reader, 2, 2, hand.left + 18 * 15 + 2, hand.top + 2, 67, 92));
    DeleteObject(face);
}

// Images loaded on their own thread ahead of the area draw as the area's own: faces through the
// mask's corners.
TEST_F(CardDrawTest, PrefetchedCardImagesDrawAsLoadedOnes)
{
    CCardArea::PrefetchCardImages();
    // The new area is built before the old one is destroyed. It gets no sprites, only a hand
    // layout, which is enough to draw a hand.
    area = std::make_unique<CCardArea>(&host);
    ASSERT_TRUE(area->HasCardImages());
    area->ResetHandLayout();
    Hand(SEAT_OWN, {3, 12, 16});
    area->DrawHand(table.Dc(), SEAT_OWN);
    const RECT hand = area->GetSeatHandRect(SEAT_OWN);
    const CardSlot& last = area->GetHandSlot(SEAT_OWN, 18);
    HBITMAP face = Face(last.Card);
    CBitmapReader reader(face);
    EXPECT_TRUE(table.Shows(reader, 2, 2, hand.left + last.X + 2, hand.top + last.Y + 2, 67, 92));
    DeleteObject(face);
    const CardSlot& first = area->GetHandSlot(SEAT_OWN, 16);
    EXPECT_EQ(table.At(hand.left + first.X, hand.top + first.Y), CTestCardHost::kCloth);
}

TEST_F(CardDrawTest, GroupCountOnlyFromFourCards)
{
    Hand(SEAT_OWN, {5, 5, 5, 5, 9, 9, 9});  // slots 14..20, the 9s from slot 18
    area->DrawHand(table.Dc(), SEAT_OWN);
    const RECT hand = area->GetSeatHandRect(SEAT_OWN);
    // Counts the pixels of exactly the number's colour near the card's lower left corner. The
    // block is 12 wide from 2 pixels in, so it stays inside the 15-pixel strip that the next card
    // leaves visible.
    const auto countInk = [&](int slot) {
        int ink = 0;
        const int x = hand.left + 15 * slot + 2, y = hand.top + 14 + 75;
        for (int dy = 0; dy < 16; ++dy) {
            for (int dx = 0; dx < 12; ++dx) ink += table.At(x + dx, y + dy) == RGB(0, 0x3C, 0);
        }
        return ink;
    };
    // The four 5s carry their number on their first slot, 14. The three 9s, one short of four,
    // carry none on slot 18.
    EXPECT_GT(countInk(14), 0);
    EXPECT_EQ(countInk(18), 0);
}

TEST_F(CardDrawTest, HiddenHandsShowTheSkinsBacksAndTheTopSeatNoFace)
{
    Hand(SEAT_LEFT, {3, 4});
    Hand(SEAT_TOP, {3, 4});
    // Even with hiding switched off, the top seat draws nothing: the row sampled below must stay
    // cloth.
    area->SetHandHidden(SEAT_TOP, false);
    area->DrawHand(table.Dc(), SEAT_LEFT);
    area->DrawHand(table.Dc(), SEAT_TOP);
    const RECT left = area->GetSeatHandRect(SEAT_LEFT);
    // Two cards fill slots 17 and 18. Slot 18 is drawn last and lies uncovered, so its whole 68 x
    // 50 back can be compared, less the 2-pixel inset.
    CBitmapReader back(CSkinLibrary::Get().GetBitmapRes("CardBack_Small0"));
    EXPECT_TRUE(table.Shows(back, 2, 2, left.left + 2, left.top + 12 * 18 + 2, 64, 46));
    const RECT top = area->GetSeatHandRect(SEAT_TOP);
    for (int x = top.left; x < top.right; x += 7) EXPECT_EQ(table.At(x, top.top + 30), CTestCardHost::kCloth);

    // Shown at the end of a game: the small landscape faces.
    area->SetHandHidden(SEAT_LEFT, false);
    area->DrawHand(table.Dc(), SEAT_LEFT);
    HBITMAP face = Face(area->GetHandSlot(SEAT_LEFT, 18).Card, true);
    CBitmapReader reader(face);
    EXPECT_TRUE(table.Shows(reader, 2, 2, left.left + 2, left.top + 12 * 18 + 2, 64, 10));
    DeleteObject(face);
}

TEST_F(CardDrawTest, CardBacksFollowASkinSwitch)
{
    Hand(SEAT_LEFT, {3});
    const RECT left = area->GetSeatHandRect(SEAT_LEFT);
    // One card goes to slot 17, and the sampled point (34, 25) is the middle of its 68 x 50 back.
    const int x = left.left + 34, y = left.top + 12 * 17 + 25;
    area->DrawHand(table.Dc(), SEAT_LEFT);
    // Kept as a value, because the table is cleared and drawn again with the other skin.
    const COLORREF before = table.At(x, y);
    CBitmapReader first(CSkinLibrary::Get().GetBitmapRes("CardBack_Small0"));
    EXPECT_EQ(before, first.At(34, 25));

    ASSERT_TRUE(CSkinLibrary::Get().SwitchSkin(SkinIni(2).c_str()));
    area->LoadSprites();  // what the table view does after every skin change
    table.Clear();
    area->DrawHand(table.Dc(), SEAT_LEFT);
    CBitmapReader second(CSkinLibrary::Get().GetBitmapRes("CardBack_Small0"));
    EXPECT_EQ(table.At(x, y), second.At(34, 25));
    // Rules out a match by chance: had both skins the same colour at this point, the check above
    // would pass with the old back still drawn.
    EXPECT_NE(table.At(x, y), before);
    // The suite loads skin 1 only once, so later tests depend on it being current again.
    ASSERT_TRUE(CSkinLibrary::Get().SwitchSkin(SkinIni(1).c_str()));
}

TEST_F(CardDrawTest, BombSizeLiesOnTheTableUntilANewRound)
{
    CardId list[HAND_SLOTS];
    MakeCards({7, 7, 7, 7, 7}, list);
    area->SetPlayed(SEAT_LEFT, 5, list);
    const RECT played = area->GetPlayedOrigin(SEAT_LEFT);
    const int x = played.left + 5, y = played.bottom - 27;
    // Takes every second pixel of a 20 x 20 block, 100 in all, over the place where the bomb's
    // size appears.
    const auto sample = [&]() {
        std::vector<COLORREF> pixels;
        for (int dy = 0; dy < 20; dy += 2) {
            for (int dx = 0; dx < 20; dx += 2) pixels.push_back(table.At(x + dx, y + dy));
        }
        return pixels;
    };
    // A straight of the same five cards gives the picture without a number. The bomb must match it
    // while a new round is flagged and differ once the flag is off.
    area->SetPlayedType(SEAT_LEFT, CT_STRAIGHT, 5);
    area->DrawPlayed(table.Dc(), SEAT_LEFT);
    const std::vector<COLORREF> plain = sample();
    area->SetPlayedType(SEAT_LEFT, CT_BOMB, 5);
    host.newRound = true;
    area->DrawPlayed(table.Dc(), SEAT_LEFT);
    EXPECT_EQ(sample(), plain);
    host.newRound = false;
    area->DrawPlayed(table.Dc(), SEAT_LEFT);
    EXPECT_NE(sample(), plain);
    // The last card lies on top, face up.
    HBITMAP face = Face(list[4]);
    CBitmapReader reader(face);
    // Played cards step by 14, so the fifth starts at 4 * 14 = 56. The rows compared end well
    // above the block sampled for the number.
    EXPECT_TRUE(table.Shows(reader, 2, 2, played.left + 4 * 14 + 2, played.top + 2, 60, 40));
    DeleteObject(face);
}

TEST_F(CardDrawTest, BottomCardsAndPile)
{
    CardId list[HAND_SLOTS];
    MakeCards({15, 16, 15}, list);
    area->SetBottomCards(list);
    area->ShowBottomCards(true);
    area->DrawBottomCards(table.Dc());
    const RECT bottom = area->GetBottomCardsRect();
    for (int k = 0; k < 3; ++k) {
        HBITMAP face = Face(list[k]);
        CBitmapReader reader(face);
        // The step of 91 is a 71-pixel card plus the 20-pixel gap.
        EXPECT_TRUE(table.Shows(reader, 2, 2, bottom.left + 91 * k + 2, bottom.top + 2, 67, 92)) << k;
        DeleteObject(face);
    }
    // Column 81 is the middle of the first gap, which runs from 71 to 90.
    EXPECT_EQ(table.At(bottom.left + 71 + 10, bottom.top + 50), CTestCardHost::kCloth);  // 20 pixels apart

    area->ShowDealPile();
    area->DrawDealPile(table.Dc());
    const RECT pile = area->GetDealRect();
    CBitmapReader back(CSkinLibrary::Get().GetBitmapRes("CardBack_Small3"));
    EXPECT_TRUE(table.Shows(back, 2, 2, pile.left + 58 + 2, pile.top + 2, 46, 64));  // slot 54, on top
}

TEST_F(CardDrawTest, RepaintsTouchOnlyTheirRectangle)
{
    // Paint requests are recorded by the host, which is given a real window of the view's size for
    // this. The window is never shown.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, W, H, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    host.window = window;
    area->PaintPlayed(SEAT_RIGHT);  // nothing lies there
    EXPECT_TRUE(host.tablePaints.empty());
    Hand(SEAT_OWN, {3, 4});
    area->RepaintHand(SEAT_OWN);
    ASSERT_EQ(host.tablePaints.size(), 1u);
    const RECT hand = area->GetSeatHandRect(SEAT_OWN);
    EXPECT_TRUE(EqualRect(&host.tablePaints[0], &hand));

    // Dealing starts at the dealer's seat: my first card comes after as many pile steps as
    // seats deal before me.
    struct Case {
        int dealer;
        size_t firstHandPaint;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}};  // own chair 0: seats 3, 0 and 2
    for (const Case& c : cases) {
        // Earlier paints, including the one from RepaintHand, would shift the index looked for
        // below.
        host.tablePaints.clear();
        host.state.GetRecord().Dealer = c.dealer;
        area->StartDeal();
        size_t first = 0;
        while (first < host.tablePaints.size() && !EqualRect(&host.tablePaints[first], &hand)) ++first;
        // Dealer 1 is the left seat, which deals one step before mine, so two pile paints come
        // first and my hand is paint 2. If my hand were never painted, the search would stop at
        // the number of paints.
        EXPECT_EQ(first, c.firstHandPaint) << c.dealer;
    }
    DestroyWindow(window);
}
