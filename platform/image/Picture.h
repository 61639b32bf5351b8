#pragma once
// A picture held in memory as 32-bit pixels, loaded from a PNG (through libpng) or a BMP file or
// made from a GDI bitmap, and drawn with premultiplied alpha. The alpha channel is optional: a
// picture without one draws opaque.
#include <windows.h>

#include <string>
#include <vector>

enum PictureFormat {
    PICTURE_FORMAT_UNKNOWN = 0,  // detected from the file's first bytes
    PICTURE_FORMAT_BMP = 1,
    PICTURE_FORMAT_PNG = 2,
};

class CPicture {
public:
    // Pictures larger than this on either side are refused when loading.
    static constexpr int MAX_SIDE = 4096;

    CPicture();
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Starts decoding PNG files on a thread of their own: a later Load of one of these paths
    // takes its pixels (once) instead of reading the file then.
    static void Prefetch(const std::vector<std::string>& paths);
    // Replaces the picture with the file's; on failure (also a side above MAX_SIDE, or no memory)
    // the picture is left as it was.
    bool Load(const char* path, PictureFormat format = PICTURE_FORMAT_UNKNOWN);
    // Copies the pixels of a bitmap that is not selected into a device context; no alpha channel.
    bool CreateFromHBITMAP(HBITMAP bitmap);
    void Destroy();

    bool IsValid() const { return m_width > 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The stored colour of one pixel as 0xAARRGGBB, not premultiplied (alpha 255 without a channel);
    // 0 outside the picture.
    DWORD GetPixel(int x, int y) const;

    bool AlphaIsValid() const { return m_hasAlpha; }
    // Adds a fully opaque channel when the picture has none.
    void AlphaCreate();
    // Sets every pixel's alpha to level (creating the channel when needed).
    void AlphaSet(BYTE level);
    // Drops the channel: the picture draws opaque again.
    void AlphaDelete();

    // Draws at (x, y), stretched to cx x cy (a size of 0 or less means the picture's own).
    // translucency 0..255 scales the picture's alpha for this drawing only; other values draw
    // the picture as it is. Returns false when there is nothing to draw or GDI refuses.
    bool Draw(HDC dc, int x, int y, int cx = -1, int cy = -1, int translucency = -1) const;

private:
    bool LoadPng(const char* path);
    bool LoadBmp(const char* path);
    void Assign(int width, int height, std::vector<DWORD>&& pixels, bool hasAlpha);
    bool PrepareDrawBitmap() const;
    void DropDrawBitmap() const;

    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;  // top-down rows, 0xAARRGGBB, straight alpha
    bool m_hasAlpha = false;
    // The premultiplied copy GDI draws from, made on the first drawing after a change.
    mutable HBITMAP m_drawBitmap = nullptr;
};
