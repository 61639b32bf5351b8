// A small demo: a frame with a menu, a painted child and a child dialog, captured from the screen.
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/mfc/MfcTestRes.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/Pump.h"

namespace {

constexpr COLORREF kChildColour = RGB(200, 30, 40);

class CPaintedChild : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, kChildColour);
        ++paints;
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedChild, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class CDemoFrame : public CFrameWnd {
public:
    CPaintedChild child;
    CDialog dialog;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!child.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 10, 110, 90), this, 1)) return -1;
        if (!dialog.Create(IDD_TEST_MODELESS, this)) return -1;
        dialog.SetWindowPos(nullptr, 150, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Saves a 24-bit screen capture for people to look at (beside the test program, in the build
// folder); the test reads pixels from the DC.
void SaveBitmap(CDC& dc, CBitmap& bitmap, int width, int height, const std::string& path)
{
    BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height);
    GetDIBits(dc, bitmap, 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + sizeof header + bits.size()), 0, 0,
                             sizeof file + sizeof header};
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(&file, sizeof file, 1, f);
        fwrite(&header, sizeof header, 1, f);
        fwrite(bits.data(), 1, bits.size(), f);
        fclose(f);
    }
}

}  // namespace

TEST(Demo, FrameWithChildDialogAndMenuOnTheScreen)
{
    auto* pFrame = new CDemoFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
    pFrame->SetWindowPos(&CWnd::wndTopMost, 20, 20, 420, 260, SWP_SHOWWINDOW);
    pFrame->UpdateWindow();
    ASSERT_TRUE(PumpUntil([&] { return pFrame->child.paints > 0; }));
    PumpFor(300);  // let the dialog and the menu bar paint

    CRect window;
    pFrame->GetWindowRect(&window);
    CClientDC screen(nullptr);
    CDC capture;
    ASSERT_TRUE(capture.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, window.Width(), window.Height()));
    CBitmap* pOld = capture.SelectObject(&bitmap);
    ASSERT_TRUE(capture.BitBlt(0, 0, window.Width(), window.Height(), &screen, window.left, window.top, SRCCOPY));

    // Positions in the capture of points of the child, the dialog and the menu bar.
    auto at = [&](CWnd& wnd, int x, int y) {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return capture.GetPixel(p.x - window.left, p.y - window.top);
    };
    EXPECT_EQ(at(pFrame->child, 50, 40), kChildColour);
    EXPECT_EQ(at(pFrame->dialog, 100, 60), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(at(*pFrame, 300, 200), GetSysColor(COLOR_WINDOW));  // the frame's own client area
    RECT item;
    ASSERT_TRUE(GetMenuItemRect(pFrame->m_hWnd, GetMenu(pFrame->m_hWnd), 0, &item));
    const COLORREF bar = capture.GetPixel(item.right + 60 - window.left, (item.top + item.bottom) / 2 - window.top);
    EXPECT_TRUE(bar == GetSysColor(COLOR_MENU) || bar == GetSysColor(COLOR_MENUBAR)) << std::hex << bar;
    CRect client;
    pFrame->GetClientRect(&client);
    pFrame->ClientToScreen(&client);
    EXPECT_LT(item.bottom, client.top + 1);  // the menu bar lies above the client area

    capture.SelectObject(pOld);
    SaveBitmap(capture, bitmap, window.Width(), window.Height(), ProgramDir() + "mfc-demo.bmp");
    pFrame->DestroyWindow();
}
