/*
 * Finds a process's window or one of its controls by enumeration, copies the window's part of the
 * screen into memory and writes it as a PNG through libpng. The enumeration callbacks get a search
 * record through their LPARAM and leave the result in it. Pixels come from the screen and not from
 * the window, so whatever covers the window is in the picture too.
 */
#include "tools/snap/WindowCapture.h"

#include <png.h>

#include <cstdio>

namespace {

struct LargestWindow {
    DWORD processId;
    HWND found;
    long area;
};

BOOL CALLBACK VisitTopLevel(HWND wnd, LPARAM context)
{
    auto* search = reinterpret_cast<LargestWindow*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    RECT rect;
    if (pid != search->processId || !IsWindowVisible(wnd) || !GetWindowRect(wnd, &rect)) return TRUE;
    // The strict comparison keeps the first of equal windows and passes over those without area. A
    // window of 800 by 600 (480000) replaces one of 200 by 100 (20000).
    const long area = long(rect.right - rect.left) * (rect.bottom - rect.top);
    if (area > search->area) *search = {search->processId, wnd, area};
    return TRUE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM context)
{
    auto* search = reinterpret_cast<ControlSearch*>(context);
    if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child) || !IsWindowEnabled(child)) return TRUE;
    search->found = child;
    // Ends the enumeration at the first match.
    return FALSE;
}

}  // namespace

// The enumeration also reaches children of children, so the control's parent need not be wnd.
HWND FindEnabledControl(HWND wnd, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(wnd, VisitChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMainWindow(DWORD processId)
{
    LargestWindow search{processId, nullptr, 0};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool CaptureWindow(HWND wnd, CapturedImage& image)
{
    RECT rect;
    if (!GetWindowRect(wnd, &rect)) return false;
    // A maximised window reaches past the screen by its border: keep what the screen shows.
    rect.left = rect.left < 0 ? 0 : rect.left;
    rect.top = rect.top < 0 ? 0 : rect.top;
    // These are the primary screen's sizes. On a screen 1920 wide, a window from -8 to 1928 is cut
    // to 0 to 1920; one wholly outside ends with no width or height and fails.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    rect.right = rect.right > screenWidth ? screenWidth : rect.right;
    rect.bottom = rect.bottom > screenHeight ? screenHeight : rect.bottom;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, as CapturedImage wants them. At 32 bits a
    // pixel the rows have no padding, so the block can be copied in one go.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
        // GDI may batch its drawing, so it must finish before the bits are read directly.
        GdiFlush();
        if (ok) {
            const auto* pixels = static_cast<const uint32_t*>(bits);
            image.width = width;
            image.height = height;
            image.pixels.assign(pixels, pixels + size_t(width) * height);
        }
        // The bitmap must leave the memory context before it can be deleted; its bits go with it,
        // hence the copy above.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

bool WritePng(const CapturedImage& image, const std::string& path, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Created before setjmp, so a jump out of libpng skips no destructor.
    std::vector<png_byte> row(size_t(image.width) * 3);
    bool ok = info != nullptr;
    // A libpng error jumps back here with a non-zero value; ok then turns false and the cleanup
    // below still runs.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint32_t pixel = image.pixels[size_t(y) * image.width + x];
                // The casts keep the low 8 bits: 0x00336699 gives 0x33, 0x66, 0x99.
                row[x * 3] = png_byte(pixel >> 16);
                row[x * 3 + 1] = png_byte(pixel >> 8);
                row[x * 3 + 2] = png_byte(pixel);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after a failure. Its result counts
    // because buffered data may be written only then.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = "cannot write the picture to " + path;
    return ok;
}
