#pragma once
// The table's pictures, loaded once from files of one folder and addressed by a small id. The
// cache owns its pictures. User-interface thread only.
#include <windows.h>

#include <map>
#include <memory>

#include "platform/image/Picture.h"

class CImageCache {
public:
    CImageCache() = default;
    virtual ~CImageCache();
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // The folder with its closing backslash, prefixed to every file name (259 characters kept).
    void SetFolder(const char* path);
    // Replaces the picture under id with the file's; a file that fails to load changes nothing.
    // A full name longer than a path is refused.
    bool Load(const char* fileName, int id);
    bool Has(int id) const { return m_pictures.count(id) != 0; }
    CPicture* Get(int id) const;
    void Remove(int id);
    // Stretched to cx x cy; alpha 0..255 makes the whole picture that translucent for this
    // drawing only.
    bool DrawAlpha(HDC dc, int id, int x, int y, int cx, int cy, int alpha) const;
    // At its own size; alpha 0..255 as for DrawAlpha, for this drawing only.
    bool Draw(HDC dc, int id, int x, int y, int alpha) const;

private:
    char m_folder[MAX_PATH] = {};
    std::map<int, std::unique_ptr<CPicture>> m_pictures;
};
