/*
 * Derives the build's folders from the path of the running program, and gives tests scratch files,
 * plain windows and a drawing surface whose pixels can be read back. Folder paths end in a
 * backslash, so callers append names directly. The scratch folder is made on the first request,
 * remembered in g_scratch and emptied and removed at exit.
 */
#include "tests/platform/TestFiles.h"

#include <cstdio>
#include <cstdlib>

namespace {

// build\tests\platform_tests.exe: the build folder is one up.
std::string BuildDir()
{
    std::string dir = ProgramDir();
    // Without its closing backslash, C:\b\tests is cut at the one before it, giving C:\b\.
    dir.pop_back();
    return dir.substr(0, dir.find_last_of('\\') + 1);
}

std::string g_scratch;

void RemoveScratch()
{
    if (g_scratch.empty()) return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((g_scratch + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Fails harmlessly on the "." and ".." entries. Subfolders are not deleted either, and
            // one left here would make RemoveDirectoryA fail.
            DeleteFileA((g_scratch + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(g_scratch.c_str());
}

}  // namespace

std::string ProgramDir()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of('\\') + 1);
}

std::string BinDir()
{
    return BuildDir() + "bin\\";
}

std::string SoundsDir()
{
    return BuildDir() + "res\\sounds\\";
}

std::string ScratchPath(const char* name)
{
    if (g_scratch.empty()) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs running at the same time in separate folders.
        g_scratch = std::string(temp) + "platform_tests_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(g_scratch.c_str(), nullptr);
        std::atexit(RemoveScratch);
    }
    return g_scratch + name;
}

bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    // Closing comes first so that it happens even after a short write; it also flushes, so its
    // failure counts.
    return std::fclose(file) == 0 && ok;
}

HWND MakeTestWindow(const char* className, WNDPROC proc, DWORD style)
{
    WNDCLASSA wc = {};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A class name keeps the procedure it was first registered with; a different proc passed later
    // is ignored.
    if (!GetClassInfoA(instance, className, &wc)) {
        wc.lpfnWndProc = proc;
        wc.hInstance = instance;
        wc.lpszClassName = className;
        if (!RegisterClassA(&wc)) return nullptr;
    }
    return CreateWindowExA(0, className, className, style, 10, 10, 400, 300, nullptr, nullptr, instance, nullptr);
}

CTestSurface::CTestSurface(int width, int height, COLORREF fill) : m_width(width)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<DWORD*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
}

CTestSurface::~CTestSurface()
{
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

DWORD CTestSurface::At(int x, int y) const
{
    // GDI may still hold batched drawing, which must reach the bits before they are read directly.
    GdiFlush();
    return m_bits[size_t(y) * m_width + x] & 0x00FFFFFF;
}

::testing::AssertionResult NearColor(DWORD got, DWORD wanted, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int a = int((got >> shift) & 0xFF), b = int((wanted >> shift) & 0xFF);
        // Both directions are tested: 0x10 against 0x14 passes with tolerance 4 and fails with 3.
        if (a - b > tolerance || b - a > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "got 0x%06lX, wanted 0x%06lX (+-%d)", got, wanted, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
