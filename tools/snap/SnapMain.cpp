// Saves what a program's main window shows as a PNG picture, or presses one of its buttons:
//   zelk_snap.exe --pid N --out FILE.png
//   zelk_snap.exe --pid N --press ID
// Exit status 0 when done, 1 when the window (or an enabled button of that id) is not there or
// cannot be read, 2 for a bad command line.
#include "tools/snap/WindowCapture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    DWORD pid = 0;
    const char* out = nullptr;
    int press = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pid")) pid = std::strtoul(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--press")) press = std::atoi(argv[i + 1]);
    }
    if (!pid || (!out) == (!press)) {
        std::fprintf(stderr, "usage: zelk_snap --pid N (--out FILE.png | --press ID)\n");
        return 2;
    }
    HWND wnd = FindMainWindow(pid);
    if (!wnd) return 1;
    if (press) {
        HWND button = FindEnabledControl(wnd, press);
        if (!button) return 1;
        PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return 0;
    }
    CapturedImage image;
    if (!CaptureWindow(wnd, image)) {
        std::fprintf(stderr, "zelk_snap: the window of process %lu cannot be read\n", static_cast<unsigned long>(pid));
        return 1;
    }
    std::string error;
    if (!WritePng(image, out, error)) {
        std::fprintf(stderr, "zelk_snap: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
