// Saves what a program's main window shows as a PNG picture:
//   zelk_snap.exe --pid N --out FILE.png
// Exit status 0 when written, 1 when the window cannot be found or read, 2 for a bad command line.
#include "tools/snap/WindowCapture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    DWORD pid = 0;
    const char* out = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pid")) pid = std::strtoul(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    }
    if (!pid || !out) {
        std::fprintf(stderr, "usage: zelk_snap --pid N --out FILE.png\n");
        return 2;
    }
    HWND wnd = FindMainWindow(pid);
    CapturedImage image;
    if (!wnd || !CaptureWindow(wnd, image)) {
        std::fprintf(stderr, "zelk_snap: no window of process %lu to capture\n", static_cast<unsigned long>(pid));
        return 1;
    }
    std::string error;
    if (!WritePng(image, out, error)) {
        std::fprintf(stderr, "zelk_snap: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
