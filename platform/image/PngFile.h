#pragma once
// A PNG file decoded into 32-bit pixels: top-down rows of 0xAARRGGBB words, straight alpha.
#include <windows.h>

#include <vector>

struct DecodedPng {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<DWORD> pixels;
};

// False for a missing or damaged file, one larger than maxSide on either side, or no memory.
bool DecodePngFile(const char* path, int maxSide, DecodedPng& png);
