/*
 * Appends marked-up messages to a real Rich Edit chat log and reads back the text, formats, links,
 * pictures and pixels that result. Every ChatLog test runs twice, once on a control made by its
 * own Create and once on an existing window that is subclassed. SetUp writes the picture files and
 * sets font, height limit and picture folder before a test appends anything. Link clicks come back
 * through the parent's window procedure into the global g_links, which SetUp empties. One test
 * puts a failing OLE interface in place of the control's own to follow what happens to references
 * when a picture cannot be inserted.
 */
#include "controls/CChatRichEditCtrl.h"
#include "tests/controls/TestRichEditOle.h"
#include "tests/support/Pump.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT CHAT_ID = 1201;

std::vector<ENLINK> g_links;  // EN_LINK notifications the parent heard

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The code is checked through NMHDR, which every WM_NOTIFY carries at its start, before the
    // larger ENLINK is read from the same address.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == EN_LINK) {
        // Stored as a copy, because the structure belongs to the sender and holds good only during
        // the call. Returning 0 lets the control go on with the mouse message.
        g_links.push_back(*reinterpret_cast<ENLINK*>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A 16 x 16 bitmap file of one colour.
std::string WriteFace(const char* name, COLORREF colour)
{
    BITMAPINFOHEADER header = {sizeof header, 16, 16, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::string bits;
    // Pixels are stored blue first. A row is 16 * 3 = 48 bytes, already a multiple of four, so the
    // format asks for no padding; another width could need some.
    for (int i = 0; i < 256; ++i) bits += {char(GetBValue(colour)), char(GetGValue(colour)), char(GetRValue(colour))};
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + sizeof header + bits.size()), 0, 0,
                             sizeof file + sizeof header};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += bits;
    const std::string path = ScratchPath(name);
    EXPECT_TRUE(WriteBytes(path, bytes.data(), bytes.size()));
    return path;
}

// Makes the pictures 1 (blue) and 5 (green) and a file 3 that is no bitmap; it writes no picture
// 2. The result is the path of 1.bmp less the five characters of its name, so whatever separator
// stands before the name is kept.
std::string FaceFolder()
{
    const std::string one = WriteFace("1.bmp", RGB(0, 0, 255));
    WriteFace("5.bmp", RGB(0, 200, 0));
    WriteBytes(ScratchPath("3.bmp"), "not a bitmap", 12);
    return one.substr(0, one.size() - 5);
}

// The log made by its own Create, or attached to a window of a dialog template's kind. Both are
// Rich Edit 2.0: Wine's 1.0 class counts positions in characters but hands out text ranges in
// bytes, so GBK text and its formats do not line up there.
class ChatLog : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_parent = MakeTestWindow("ChatLogTestParent", ParentProc, WS_POPUP);
        ASSERT_NE(m_parent, nullptr);
        const DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL;
        // GetParam gives a char pointer; the std::string makes this a comparison of text and not
        // of addresses.
        if (std::string(GetParam()) == "create") {
            ASSERT_TRUE(m_chat.Create(style, CRect(0, 0, 400, 200), CWnd::FromHandle(m_parent), CHAT_ID));
        } else {
            // The class RichEdit20A exists only once its library is loaded, so this has to come
            // before CreateWindowExA.
            ASSERT_TRUE(CChatRichEditCtrl::LoadRichEdit20());
            HWND window = ::CreateWindowExA(0, "RichEdit20A", "", style, 0, 0, 400, 200, m_parent,
                                            reinterpret_cast<HMENU>(CHAT_ID), nullptr, nullptr);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(m_chat.SubclassWindow(window));
        }
        m_chat.SetDefaultFont();
        m_chat.SetMaxCharHeight(300);
        m_chat.SetFaceDirectory(FaceFolder().c_str());
        // The list is global and would otherwise carry clicks over from an earlier test.
        g_links.clear();
    }
    void TearDown() override
    {
        m_chat.DestroyWindow();
        DestroyWindow(m_parent);
    }

    std::string Text(long from, long to) const
    {
        // Positions count characters but the message writes bytes, so each position gets two
        // bytes, plus one for the terminator: positions 0 to 8 need 17. The returned length then
        // cuts the string to what was really copied.
        std::string text(static_cast<size_t>(2 * (to - from) + 1), '\0');
        TEXTRANGEA range = {{from, to}, text.data()};
        text.resize(static_cast<size_t>(m_chat.SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
        return text;
    }
    // A double-byte character is one position.
    static long Positions(const std::string& text)
    {
        // The length is passed explicitly, so no terminator is counted. "我说：好" is eight bytes in
        // code page 936 and gives 4 positions.
        return MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    }
    // GTL_NUMCHARS counts characters and not bytes, so the result can be used as a position in
    // Text and FormatAt.
    long End() const { return m_chat.GetTextLengthEx(GTL_NUMCHARS); }
    // Reads the format by selecting the range, and leaves that selection in place. A later
    // AppendMessage must therefore add at the end of the log wherever the selection stands.
    CHARFORMATA FormatAt(long from, long to) const
    {
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        m_chat.SetSel(from, to);
        m_chat.GetSelectionCharFormat(format);
        return format;
    }
    // Gives -1 without an interface, which matches none of the expected counts. GetIRichEditOle
    // hands out a reference, so it is released here.
    LONG Objects() const
    {
        IRichEditOle* ole = m_chat.GetIRichEditOle();
        const LONG count = ole ? ole->GetObjectCount() : -1;
        if (ole) ole->Release();
        return count;
    }

    HWND m_parent = nullptr;
    CChatRichEditCtrl m_chat;
};

// One stretch of the log after an append, with the format it must have.
struct Stretch {
    std::string text;
    LONG height;
    COLORREF colour;
    const char* face;
    DWORD effects;  // of bold, italic, underline, link
};

// Stretches follow the formats and not the parser's pieces: "a < b" is cut into two pieces but
// shows up as one stretch in one format.
struct AppendRow {
    const char* message;
    std::vector<Stretch> stretches;
};

TEST_P(ChatLog, AppendsEachPieceInItsFormat)
{
    const AppendRow rows[] = {
        {"plain", {{"plain", 180, 0, "宋体", 0}}},
        {"<c=255>red<>plain", {{"red", 180, 255, "宋体", 0}, {"plain", 180, 0, "宋体", 0}}},
        {"<s=5000>big", {{"big", 300, 0, "宋体", 0}}},
        {"<s=240,c=65280,f=Arial,e=bu>name<>我说：好", {{"name", 240, 65280, "Arial", CFE_BOLD | CFE_UNDERLINE},
                                                        {"我说：好", 180, 0, "宋体", 0}}},
        {"a < b", {{"a < b", 180, 0, "宋体", 0}}},
    };
    const DWORD effectMask = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK;
    for (const AppendRow& row : rows) {
        SCOPED_TRACE(row.message);
        // All rows go into the same log, so each one is checked from where the log ended before
        // its append.
        long at = End();
        m_chat.AppendMessage(row.message);
        for (const Stretch& s : row.stretches) {
            const long length = Positions(s.text);
            EXPECT_EQ(Text(at, at + length), s.text);
            const CHARFORMATA format = FormatAt(at, at + length);
            EXPECT_EQ(format.yHeight, s.height);
            EXPECT_EQ(format.crTextColor, s.colour);
            EXPECT_STREQ(format.szFaceName, s.face);
            // CFE_AUTOCOLOR is part of the comparison although no row expects it: even colour 0
            // must be set explicitly and not left to the system's text colour.
            EXPECT_EQ(format.dwEffects & (effectMask | CFE_AUTOCOLOR), s.effects);
            // After reading a selection, Rich Edit sets a mask bit only for an attribute that is
            // the same throughout it. A stretch with two colours would lack CFM_COLOR.
            EXPECT_EQ(format.dwMask & (CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_UNDERLINE),
                      static_cast<DWORD>(CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_UNDERLINE))
                << "one format over the whole stretch";
            at += length;
        }
        // The stretches must account for everything appended; an added line break would show here.
        EXPECT_EQ(at, End());
    }
}

TEST_P(ChatLog, OverLongLineIsAppendedWhole)
{
    std::string line;
    while (line.size() < 4000) line += "word ";  // Wine lays out long paragraphs slowly
    // Raises the text limit to 1 << 20 = 1048576 characters, far above the 4000 (800 times "word
    // ") appended next.
    m_chat.SendMessage(EM_EXLIMITTEXT, 0, 1 << 20);
    m_chat.AppendMessage(("<c=255>" + line).c_str());
    EXPECT_EQ(End(), 4000);
    // The last ten positions must still be red, so the tag's format reaches the end of the long
    // piece.
    EXPECT_EQ(FormatAt(3990, 4000).crTextColor, 255u);
}

TEST_P(ChatLog, ScrollsToTheLastLine)
{
    for (int i = 0; i < 60; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "<c=255>line<> %d\r\n", i);
        m_chat.AppendMessage(line);
    }
    const int first = static_cast<int>(m_chat.SendMessage(EM_GETFIRSTVISIBLELINE));
    EXPECT_GT(first, 40);
    RECT client;
    m_chat.GetClientRect(&client);
    POINTL last = {};
    // In this form of the message wParam points to the place to fill and lParam is the character
    // index. The place is relative to the client area, so a line scrolled off the top has a
    // negative y.
    m_chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), m_chat.LineIndex(59));
    EXPECT_GE(last.y, 0);
    EXPECT_LT(last.y, client.bottom) << "the last line is in view";
}

TEST_P(ChatLog, LinksAreRecordedAndNotifiedToTheParent)
{
    // Rich Edit sends EN_LINK only if its event mask asks for it; the bit is added to the mask so
    // the other events stay on.
    m_chat.SetEventMask(m_chat.GetEventMask() | ENM_LINK);
    m_chat.AppendMessage("see <e=ul,l=http://first/>site<> and <e=lp,l=http://second/>site<> end");
    // 7 is neither TRUE nor FALSE, so it shows whether GetLinkTarget wrote to the argument. The
    // two links share the text "site", which is the key, and only the second one carries the p
    // effect that makes sign TRUE.
    BOOL sign = 7;
    EXPECT_STREQ(m_chat.GetLinkTarget("site", sign), "http://second/") << "the later link wins";
    EXPECT_EQ(sign, TRUE);
    sign = 7;
    EXPECT_STREQ(m_chat.GetLinkTarget("Site", sign), "") << "keys compare exactly";
    EXPECT_EQ(sign, 7) << "untouched without a record";
    // "see " takes positions 0 to 3, so 4 to 8 is the first "site".
    EXPECT_TRUE(FormatAt(4, 8).dwEffects & CFE_LINK);

    // A click on the link's text reaches the parent with the link's range; the control opens nothing.
    POINTL at = {};
    // Position 5 is the "i" of the first "site". The small offsets added below move the click from
    // the corner of the character into its body.
    m_chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 5);
    m_chat.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x + 1, at.y + 3));
    m_chat.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 1, at.y + 3));
    ASSERT_FALSE(g_links.empty());
    bool down = false;
    for (const ENLINK& link : g_links) {
        EXPECT_EQ(link.nmhdr.idFrom, CHAT_ID);
        EXPECT_EQ(Text(link.chrg.cpMin, link.chrg.cpMax), "site");
        // Several mouse messages over the link can be notified, so the button press only has to be
        // among them, while id and text must be right for each.
        down = down || link.msg == WM_LBUTTONDOWN;
    }
    EXPECT_TRUE(down);

    // With links off, the tag's l effect and target have no result, but its underline still
    // applies. The five positions before the end are "other".
    m_chat.EnableLinks(FALSE);
    m_chat.AppendMessage("<e=ul,l=http://third/>other");
    EXPECT_STREQ(m_chat.GetLinkTarget("other", sign), "");
    EXPECT_FALSE(FormatAt(End() - 5, End()).dwEffects & CFE_LINK);
    EXPECT_TRUE(FormatAt(End() - 5, End()).dwEffects & CFE_UNDERLINE);
}

TEST_P(ChatLog, DetectsAddressesWhenAsked)
{
    ASSERT_TRUE(m_chat.EnableAutoUrlDetect(TRUE));
    m_chat.AppendMessage("go http://www.example.com/x now");
    // Waits up to a second for the control to mark the address. The result is not used, because
    // the check that follows reports a failure. The address starts at position 3, so 5 to 10 lies
    // inside it and 0 to 2 is "go".
    PumpUntil([&] { return (FormatAt(5, 10).dwEffects & CFE_LINK) != 0; }, 1000);
    EXPECT_TRUE(FormatAt(5, 10).dwEffects & CFE_LINK);
    EXPECT_FALSE(FormatAt(0, 2).dwEffects & CFE_LINK);
}

TEST_P(ChatLog, InsertsPicturesAndSkipsMissingOrUnreadableFiles)
{
    // 1 and 5 exist, 2 is missing, 3 is not a bitmap.
    m_chat.AppendMessage("a<z=1>b<z=2>c<z=3>d<z=5>e<><z=1>");
    EXPECT_EQ(Objects(), 3);
    std::string text = Text(0, End());
    std::string shown;
    // The text read back also holds a placeholder for each picture, so only the letters a to e are
    // kept for the comparison.
    for (char c : text) if (c >= 'a' && c <= 'e') shown += c;
    EXPECT_EQ(shown, "abcde");
    EXPECT_EQ(End(), 8) << "five letters and three pictures";
    // Each picture stands before its piece's text.
    IRichEditOle* ole = m_chat.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    std::vector<LONG> positions;
    for (LONG i = 0; i < ole->GetObjectCount(); ++i) {
        REOBJECT object = {};
        object.cbStruct = sizeof object;
        // Without interfaces only plain data such as the position is filled in, so there is
        // nothing to release for each object.
        ASSERT_EQ(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
        positions.push_back(object.cp);
    }
    ole->Release();
    // The log runs a, picture, b, c, d, picture, e, picture. That puts the pictures at 1, 5 and 7,
    // and the skipped numbers 2 and 3 leave no position behind.
    EXPECT_EQ(positions, (std::vector<LONG>{1, 5, 7}));
}

// A log whose OLE interface fails a chosen step of every picture insertion.
class CFailingChat : public CChatRichEditCtrl {
public:
    FailingRichEditOle* pOle = nullptr;
    // While pOle is set, requests for the OLE interface get that object, with a reference added
    // because the caller releases what it receives. With pOle null the control answers with its
    // own.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_GETOLEINTERFACE && pOle) {
            pOle->AddRef();
            *reinterpret_cast<IRichEditOle**>(lParam) = pOle;
            return TRUE;
        }
        return CChatRichEditCtrl::WindowProc(message, wParam, lParam);
    }
};

TEST_P(ChatLog, PictureThatCannotBeInsertedIsSkippedAndTheLineGoesOn)
{
    CFailingChat chat;
    ASSERT_TRUE(chat.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), CWnd::FromHandle(m_parent), CHAT_ID + 1));
    chat.SetFaceDirectory(FaceFolder().c_str());
    // Taken while pOle is still null, so this is the control's own interface. It serves as the
    // base of each failing wrapper and for counting objects, and its reference is kept until after
    // the loop.
    IRichEditOle* real = chat.GetIRichEditOle();
    ASSERT_NE(real, nullptr);
    for (HRESULT failure : {E_OUTOFMEMORY, E_ACCESSDENIED}) {
        FailingRichEditOle ole(real);
        if (failure == E_OUTOFMEMORY) ole.insertResult = failure;  // after every object was made
        else ole.clientSiteResult = failure;                      // before
        chat.pOle = &ole;
        chat.SetWindowText("");
        EXPECT_NO_THROW(chat.AppendMessage("x<z=1>y<c=255>z"));
        // The wrapper lives only for this round of the loop, so the control must not be able to
        // reach it afterwards.
        chat.pOle = nullptr;
        CString text;
        chat.GetWindowText(text);
        // All three letters must be there in both cases: a failed picture costs neither the text
        // of its own piece nor the pieces after it.
        EXPECT_STREQ(text, "xyz");
        EXPECT_EQ(real->GetObjectCount(), 0);
        EXPECT_EQ(ole.refs, 1) << "the control's reference to the interface is released";
        EXPECT_EQ(ole.site.refs, 1) << "the site and the picture that held it are released";
    }
    real->Release();
    chat.DestroyWindow();
}

TEST_P(ChatLog, ScreenshotShowsColouredTextAndPicture)
{
    ShowWindow(m_parent, SW_SHOWNA);
    m_chat.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_chat.AppendMessage("<s=300,c=255>WWWW<><z=5>");
    ASSERT_EQ(Objects(), 1);
    // RDW_UPDATENOW paints before the call returns, so the pixels read below belong to the
    // finished log.
    m_chat.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    POINTL first = {}, picture = {};
    m_chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    // The four W's take positions 0 to 3, so the picture is at position 4, and its x also marks
    // where the text ends.
    m_chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&picture), 4);
    // Whether some pixel of the rectangle is near the colour (text is smoothed).
    HDC dc = ::GetDC(m_chat.m_hWnd);
    auto has = [dc](int left, int top, int right, int bottom, COLORREF wanted) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const COLORREF c = ::GetPixel(dc, x, y);
                // Each channel may differ by up to 59, which accepts smoothed edges but still
                // keeps red, the picture's green and the white background apart.
                if (std::abs(GetRValue(c) - GetRValue(wanted)) < 60 && std::abs(GetGValue(c) - GetGValue(wanted)) < 60 &&
                    std::abs(GetBValue(c) - GetBValue(wanted)) < 60)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(first.x, first.y, picture.x, first.y + 24, RGB(255, 0, 0))) << "red text";
    EXPECT_FALSE(has(first.x, first.y, picture.x, first.y + 24, RGB(0, 200, 0)));
    // The rectangle is larger than the 16 x 16 picture, as the picture need not touch the top of
    // the taller text line.
    EXPECT_TRUE(has(picture.x, first.y, picture.x + 20, first.y + 30, RGB(0, 200, 0))) << "the picture after it";
    EXPECT_EQ(::GetPixel(dc, 390, 190), RGB(255, 255, 255)) << "background";
    ::ReleaseDC(m_chat.m_hWnd, dc);
}

// "create" is compared by name in SetUp; any other value takes the attach path.
INSTANTIATE_TEST_SUITE_P(Classes, ChatLog, ::testing::Values("create", "attach"));

}  // namespace
