/*
 * Checks a report list that builds its columns from a text specification, finds items by their
 * data and has a header that draws its own items. The fixture creates the list for each test and
 * reads the real columns back with list messages, so a test compares the control's state and not
 * the specification. SetColumnSpec comes before ApplyColumnSpec, which turns the text into
 * columns. Header drawing is tested by calling DrawItem on a memory surface and looking for text
 * pixels, and once more on the screen with a real parent window.
 */
#include "controls/CColumnListCtrl.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT LIST_ID = 1301;

struct Column {
    std::string caption;
    int width;
    int format;
    // Lets EXPECT_EQ compare whole vectors of columns; a column matches only if caption, width and
    // alignment all do.
    bool operator==(const Column&) const = default;
};

// GoogleTest finds this operator by the type's namespace and uses it to print columns when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Column& c)
{
    return out << '{' << c.caption << ' ' << c.width << ' ' << c.format << '}';
}

// Receives the data of two items, not their indexes. The sign of the difference gives rising
// order: for 30 and 10 it is 20, so 10 goes first.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM)
{
    return static_cast<int>(a - b);
}

// A list in a hidden parent: showing a window under Wine waits for the display, so only the
// screenshot puts one on the screen.
class ColumnList : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = MakeTestWindow("ColumnListTestParent", DefWindowProcA, WS_POPUP);
        ASSERT_NE(m_parent, nullptr);
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), CWnd::FromHandle(m_parent),
                                  LIST_ID));
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        DestroyWindow(m_parent);
    }

    // Takes the number of columns from the header and the details of each from the list. The order
    // is that of the column indexes.
    std::vector<Column> Columns() const
    {
        std::vector<Column> columns;
        const int count = m_list.GetHeaderCtrl()->GetItemCount();
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            m_list.SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
            // Only the alignment bits are kept, so other flags in the format do not disturb the
            // comparison.
            columns.push_back({text, column.cx, column.fmt & LVCFMT_JUSTIFYMASK});
        }
        return columns;
    }
    // Appends one item per value, with the number both as its text and as its data. The data goes
    // to the index InsertItem returned, so text and data stay on the same item.
    void AddItems(std::initializer_list<DWORD_PTR> data)
    {
        for (DWORD_PTR d : data) {
            const int item = m_list.InsertItem(m_list.GetItemCount(), std::to_string(d).c_str());
            m_list.SetItemData(item, d);
        }
    }

    HWND m_parent = nullptr;
    CColumnListCtrl m_list;
};

// Each column takes three fields: caption, width and alignment, where 0 is left, 1 right and 2
// centred. An incomplete group at the end is dropped: "a|10|1|b|" leaves "b" and an empty field
// over and gives only the column a. Width and alignment fields that are not numbers count as 0.
TEST_F(ColumnList, SpecGivesItsCompleteTriples)
{
    struct Row {
        const char* spec;
        std::vector<Column> columns;
    };
    const Row rows[] = {
        {"a|10|0|b|20|2|", {{"a", 10, LVCFMT_LEFT}, {"b", 20, LVCFMT_CENTER}}},
        {"a|10|0|b|20|2", {{"a", 10, LVCFMT_LEFT}, {"b", 20, LVCFMT_CENTER}}},
        {"a|10", {}},
        {"a|10|", {{"a", 10, LVCFMT_LEFT}}},  // the empty field after the last '|' counts
        {"a|10|1|b|", {{"a", 10, LVCFMT_RIGHT}}},
        {"x|wide|right|", {{"x", 0, LVCFMT_LEFT}}},
        {"", {}},
        {"用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|",
         {{"用户名", 140, 0}, {"银子", 80, 0}, {"级别", 60, 0}, {"积分", 60, 0}, {"旁观对象", 100, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spec);
        m_list.SetColumnSpec(row.spec);
        m_list.ApplyColumnSpec();  // over the columns of the row before
        EXPECT_EQ(Columns(), row.columns);
    }
}

TEST_F(ColumnList, ColumnIndexFollowsTheSpec)
{
    // This specification is never applied. It serves GetColumnIndex, while the real columns come
    // from the pairs below.
    m_list.SetColumnSpec("Name|140|0|Silver|80|1|");
    const ListColumnDef pairs[] = {{"Silver", "50"}, {"Name", "70"}};
    m_list.InsertColumns(2, pairs);
    // The second call puts another Silver ahead of Name and keeps the columns already there, which
    // gives Silver, Silver, Name.
    m_list.InsertColumns(1, pairs);  // adds, deletes nothing
    EXPECT_EQ(Columns(), (std::vector<Column>{{"Silver", 50, 0}, {"Silver", 50, 0}, {"Name", 70, 0}}));
    // The answer is the place in the specification, where Silver is second, although the list
    // itself now starts with Silver. Case does not matter. "80" and "1" do occur in the text, but
    // as width and alignment, so they are not found.
    EXPECT_EQ(m_list.GetColumnIndex("silver"), 1);
    EXPECT_EQ(m_list.GetColumnIndex("NAME"), 0);
    EXPECT_EQ(m_list.GetColumnIndex("80"), -1);
    EXPECT_EQ(m_list.GetColumnIndex("1"), -1);
    EXPECT_EQ(m_list.GetColumnIndex("Level"), -1);
    m_list.DeleteAllColumns();
    EXPECT_TRUE(Columns().empty());
}

TEST_F(ColumnList, ItemHelpers)
{
    AddItems({30, 10, 20});
    // The call returns the style from before the change: the first return lacks the full-row bit
    // and the second has it. The check after them shows that the bits add up and do not replace
    // each other.
    EXPECT_EQ(m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT) & LVS_EX_FULLROWSELECT, 0u);
    EXPECT_EQ(m_list.AddExtendedStyle(LVS_EX_GRIDLINES) & LVS_EX_FULLROWSELECT, static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    EXPECT_EQ(m_list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));

    // Item 0 has the focus as well as the selection, so the checks below can tell whether clearing
    // touches more than the selection.
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // The result is 3 although only items 0 and 2 were selected, so it must not be read as the
    // number of items deselected.
    EXPECT_EQ(m_list.ClearSelection(), 3);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetItemState(0, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED)) << "other state kept";

    EXPECT_EQ(m_list.FindItemByData(20), 2);
    EXPECT_EQ(m_list.FindItemByData(99), -1);
    // Sorted by item data, the items move and the search follows them.
    m_list.SortItems(ByData, 0);
    EXPECT_EQ(m_list.FindItemByData(10), 0);
    EXPECT_EQ(m_list.FindItemByData(20), 1);
    EXPECT_EQ(m_list.FindItemByData(30), 2);
    EXPECT_STREQ(m_list.GetItemText(0, 0), "10");
}

TEST_F(ColumnList, HeaderIsOursWhenCreatedOrAttached)
{
    // GetHeaderCtrl returns a CListHeaderCtrl only if the header window is attached to such an
    // object; for any other header the cast gives null.
    EXPECT_NE(dynamic_cast<CListHeaderCtrl*>(m_list.GetHeaderCtrl()), nullptr);
    // A dialog's list is attached before the dialog shows; Wine makes a hidden list's header
    // only with its first column.
    for (DWORD visible : {DWORD(WS_VISIBLE), DWORD(0)}) {
        HWND plain = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | visible, 0, 0, 100, 100,
                                       m_parent, nullptr, nullptr, nullptr);
        ASSERT_NE(plain, nullptr);
        CColumnListCtrl attached;
        ASSERT_TRUE(attached.SubclassWindow(plain));
        attached.SetColumnSpec("a|10|0|");
        // Applying the specification adds the first column, so by the next check the hidden list
        // has a header too.
        attached.ApplyColumnSpec();
        EXPECT_NE(dynamic_cast<CListHeaderCtrl*>(attached.GetHeaderCtrl()), nullptr) << visible;
        // The window goes while the object attached to it still exists, as that object ends with
        // this round of the loop.
        attached.DestroyWindow();
    }
}

// An owner-drawn header item drawn into a memory surface.
class HeaderDraw : public ColumnList {
protected:
    // Draws column 0 with the caption and format into a surface of the item's size.
    void Draw(const char* caption, int fmt, int width, UINT state)
    {
        // Starting from no columns lets a test call Draw repeatedly, with the new column at index
        // 0 each time.
        m_list.DeleteAllColumns();
        m_list.InsertColumn(0, caption, LVCFMT_LEFT, width, 0);
        CHeaderCtrl* pHeader = m_list.GetHeaderCtrl();
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        // The format is set through the header after the column exists, because the owner-draw
        // flag belongs to the header item and not to the list column.
        item.fmt = fmt | HDF_OWNERDRAW | HDF_STRING;
        pHeader->SetItem(0, &item);
        // Replaces any earlier surface with one filled in magenta, so a spot that DrawItem leaves
        // unpainted differs from the button face.
        m_surface.emplace(width, 20, RGB(255, 0, 255));
        ::SetBkMode(m_surface->Dc(), TRANSPARENT);
        ::SetTextColor(m_surface->Dc(), RGB(0, 0, 0));
        DRAWITEMSTRUCT draw = {ODT_HEADER, 0, 0, ODA_DRAWENTIRE, state, pHeader->m_hWnd, m_surface->Dc(),
                               {0, 0, width, 20}, 0};
        // Called directly with a filled-in structure, so the drawing is tested without any
        // painting of the window.
        pHeader->DrawItem(&draw);
    }
    // The columns of the surface that hold text (dark) pixels.
    std::vector<int> InkColumns(int width) const
    {
        std::vector<int> ink;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < 20; ++y) {
                // Text is drawn in black, so a low byte under 0x60 counts as ink. The magenta fill
                // has 255 there and is not mistaken for text.
                if ((m_surface->At(x, y) & 0xFF) < 0x60) {
                    ink.push_back(x);
                    // One dark pixel is enough, so each column is listed once and in rising order.
                    // That makes front() the left edge of the text and back() the right edge.
                    break;
                }
            }
        }
        return ink;
    }
    // Empty until Draw has run, so InkColumns and direct pixel reads need a Draw before them.
    std::optional<CTestSurface> m_surface;
};

TEST_F(HeaderDraw, AlignsTextInsideTheInsetOnTheButtonFace)
{
    const DWORD face = ToRgb(GetSysColor(COLOR_BTNFACE));
    struct Row {
        int fmt;
        int minInk;  // the text's first column at least, and its last at most
        int maxInk;
    };
    // The item is 200 pixels wide, so right-aligned text must lie wholly in the right half and
    // centred text between 50 and 150. These bounds are loose enough not to depend on the exact
    // width of "WW".
    const Row rows[] = {{HDF_LEFT, 0, 60}, {HDF_RIGHT, 100, 199}, {HDF_CENTER, 50, 150}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fmt);
        Draw("WW", row.fmt, 200, 0);
        // Two opposite corners show that the background fills the whole item, including the inset
        // the text keeps clear of.
        EXPECT_EQ(m_surface->At(0, 0), face);
        EXPECT_EQ(m_surface->At(199, 19), face);
        const std::vector<int> ink = InkColumns(200);
        // The checks after this take the first and last entry, which an empty list does not have.
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.front(), row.minInk);
        EXPECT_LE(ink.back(), row.maxInk);
        EXPECT_GE(ink.front(), 2) << "two blanks' inset on the left";
        EXPECT_LE(ink.back(), 197) << "and on the right";
    }
}

TEST_F(HeaderDraw, LongTextEndsInAnEllipsisAndPressedTextMoves)
{
    Draw("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", HDF_LEFT, 100, 0);
    std::vector<int> ink = InkColumns(100);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.back(), 98) << "cut before the right inset";

    Draw("W", HDF_LEFT, 100, 0);
    const int upFirst = InkColumns(100).front();
    // The same caption drawn as pressed must start exactly one pixel further right, so only the
    // difference counts and not the font's own left margin.
    Draw("W", HDF_LEFT, 100, ODS_SELECTED);
    EXPECT_EQ(InkColumns(100).front(), upFirst + 1);
}

TEST_F(HeaderDraw, EmptyInsetDrawsOnlyTheBackground)
{
    // At 6 pixels wide the insets on both sides leave no room for text. The pixels across the
    // middle must all be background, without even part of a letter.
    Draw("WWWW", HDF_LEFT, 6, 0);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(m_surface->At(x, 10), ToRgb(GetSysColor(COLOR_BTNFACE))) << x;
}

TEST_F(ColumnList, ScreenshotShowsOwnerDrawnHeader)
{
    CTestHost host;
    // The fixture's list is destroyed first, because the object can be attached to only one window
    // at a time; it is then created again under a host window.
    m_list.DestroyWindow();
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &host, LIST_ID));
    m_list.SetColumnSpec("Name|150|0|Silver|120|2|");
    m_list.ApplyColumnSpec();
    CHeaderCtrl* pHeader = m_list.GetHeaderCtrl();
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    item.fmt = HDF_CENTER | HDF_OWNERDRAW | HDF_STRING;
    // Only the second header item becomes owner-drawn, so the checks take their coordinates from
    // that item's rectangle.
    pHeader->SetItem(1, &item);
    AddItems({1});
    m_list.RedrawWindow();
    RECT owner;
    pHeader->GetItemRect(1, &owner);
    const DWORD face = ToRgb(GetSysColor(COLOR_BTNFACE));
    // The owner-drawn item is filled right to its edges; the list below it keeps its window colour.
    EXPECT_EQ(AwaitPixel(*pHeader, owner.left + 1, owner.top + 1, face), face);
    EXPECT_EQ(AwaitPixel(*pHeader, owner.right - 2, owner.bottom - 2, face), face);
    // The columns end at 150 + 120 = 270 and there is a single item, so the point (300, 150) lies
    // on the empty part of the list.
    EXPECT_EQ(AwaitPixel(m_list, 300, 150, ToRgb(GetSysColor(COLOR_WINDOW))), ToRgb(GetSysColor(COLOR_WINDOW)));
    // Its caption is drawn in the middle.
    bool ink = false;
    // Leaving out 30 pixels at either side limits the search to the middle of the 120 pixel wide
    // item, where a centred caption must leave ink. The search stops at the first dark pixel.
    for (int x = owner.left + 30; x < owner.right - 30 && !ink; ++x) {
        for (int y = owner.top + 2; y < owner.bottom - 2 && !ink; ++y) ink = (ScreenPixel(*pHeader, x, y) & 0xFF) < 0x60;
    }
    EXPECT_TRUE(ink);
}

}  // namespace
