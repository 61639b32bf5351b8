#pragma once
// Where the tests find the built libraries and files, and scratch files of their own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// The folder of the running test program (build\tests\), with its closing backslash.
std::string ProgramDir();
// The output folder of the client and its libraries (build\bin\), with its closing backslash.
std::string BinDir();
// The folder of the generated sounds (build\res\sounds\).
std::string SoundsDir();
// A path in a fresh scratch folder of this test program, removed at exit.
std::string ScratchPath(const char* name);
// Writes bytes to a file; false on failure.
bool WriteBytes(const std::string& path, const void* data, size_t size);

// A top-level window of its own class (registered on first use, no background brush) with the
// given procedure; the class name is also the window's caption.
HWND MakeTestWindow(const char* className, WNDPROC proc, DWORD style);

// A 32-bit top-down DIB selected into a memory DC, for reading back what was drawn.
class CTestSurface {
public:
    CTestSurface(int width, int height, COLORREF fill);
    ~CTestSurface();
    CTestSurface(const CTestSurface&) = delete;
    CTestSurface& operator=(const CTestSurface&) = delete;
    HDC Dc() const { return m_dc; }
    // The pixel as 0x00RRGGBB.
    DWORD At(int x, int y) const;

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

// Expects each channel of a 0x00RRGGBB pixel within tolerance of the wanted one.
::testing::AssertionResult NearColor(DWORD got, DWORD wanted, int tolerance);
