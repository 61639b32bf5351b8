#include "game/ImageCache.h"

#include <cstdio>
#include <cstring>

#include "net/PvkTextField.h"

CImageCache::~CImageCache()
{
    m_pictures.clear();
}

void CImageCache::SetFolder(const char* path)
{
    CopyTextToField(m_folder, path);
}

bool CImageCache::Load(const char* fileName, int id)
{
    char path[2 * MAX_PATH];
    const int length = std::snprintf(path, sizeof path, "%s%s", m_folder, fileName ? fileName : "");
    if (length < 0 || length >= MAX_PATH) return false;
    auto picture = std::make_unique<CPicture>();
    if (!picture->Load(path)) return false;
    m_pictures[id] = std::move(picture);
    return true;
}

CPicture* CImageCache::Get(int id) const
{
    const auto found = m_pictures.find(id);
    return found == m_pictures.end() ? nullptr : found->second.get();
}

void CImageCache::Remove(int id)
{
    m_pictures.erase(id);
}

bool CImageCache::DrawAlpha(HDC dc, int id, int x, int y, int cx, int cy, int alpha) const
{
    // The kit scales the picture's own alpha for one drawing, so a sprite keeps its shape and
    // is left as it was.
    const CPicture* picture = Get(id);
    return picture && picture->Draw(dc, x, y, cx, cy, alpha);
}

bool CImageCache::Draw(HDC dc, int id, int x, int y, int alpha) const
{
    // A translucent drawing is one drawing: setting the picture's alpha channel instead would
    // wipe the sprite's own transparency for good and leave every later drawing translucent.
    const CPicture* picture = Get(id);
    return picture && DrawAlpha(dc, id, x, y, picture->GetWidth(), picture->GetHeight(), alpha);
}
