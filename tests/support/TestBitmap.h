/*
 * Builds both headers and the padded rows in memory, then writes them to the path one after
 * another; the folder must already exist.
 */
#pragma once
// Writes a bitmap file of one colour (24 bits per pixel, bottom-up) for tests that load pictures
// from disk.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <vector>

inline void WriteBitmapFile(const std::filesystem::path& path, int width, int height, COLORREF color)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and gets a
    // stride of 12, while a width of 4 needs exactly 12.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    std::vector<char> pixels(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* pixel = &pixels[static_cast<size_t>(y * stride + x * 3)];
            // The file stores blue first, the reverse of COLORREF's byte order.
            pixel[0] = static_cast<char>(GetBValue(color));
            pixel[1] = static_cast<char>(GetGValue(color));
            pixel[2] = static_cast<char>(GetRValue(color));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}
