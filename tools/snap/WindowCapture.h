#pragma once
// Captures what a window shows on the screen and writes it as a PNG picture (the screenshots of
// scripts/play and the pictures the process tests decode), and presses a window's buttons from
// outside (how scripts/play starts games and automatic play at an unattended table).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB
};

// The visible top-level window of the process with the largest area, or null.
HWND FindMainWindow(DWORD processId);
// The window's rectangle as the screen shows it; false when it is empty or cannot be read.
bool CaptureWindow(HWND wnd, CapturedImage& image);
// The visible, enabled control of that id anywhere under the window, or null.
HWND FindEnabledControl(HWND wnd, int id);
// An 8-bit RGB PNG; false with the reason in error.
bool WritePng(const CapturedImage& image, const std::string& path, std::string& error);
