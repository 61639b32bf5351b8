/*
 * Reads one skin from its ini file. Colours are parsed when the theme is built, while bitmaps,
 * button pictures and the dialog brush are made on first request and then cached. The theme owns
 * all of these GDI objects and deletes them in its destructor, so callers must not free a handle
 * they get from it.
 */
#include "platform/skin/SkinTheme.h"

#include <cstdio>
#include <cstring>

namespace {

// Private-profile values are at most this long.
constexpr DWORD VALUE_SIZE = 260;

bool ParseColor(const char* text, COLORREF* color)
{
    int r, g, b;
    char extra;
    // The final %c catches trailing text: "12 34 56" yields 3 fields and passes, "12 34 56 x"
    // yields 4 and "12 34" yields 2, and both are refused.
    if (std::sscanf(text, "%d %d %d %c", &r, &g, &b, &extra) != 3) return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
    *color = RGB(r, g, b);
    return true;
}

}  // namespace

COLORREF SkinDefaultColor(int index)
{
    // In the order of SkinColorIndex, which indexes this table.
    static const int systemColors[SKIN_COLOR_COUNT] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNSHADOW,
                                                       COLOR_ACTIVECAPTION};
    return index >= 0 && index < SKIN_COLOR_COUNT ? GetSysColor(systemColors[index]) : RGB(0, 0, 0);
}

// Ignores case as the profile functions do, so "DialogBK" and "dialogbk" share one entry and one
// loaded bitmap.
bool CSkinTheme::NoCase::operator()(const std::string& a, const std::string& b) const
{
    return _stricmp(a.c_str(), b.c_str()) < 0;
}

std::unique_ptr<CSkinTheme> CSkinTheme::Open(const char* iniPath)
{
    if (!iniPath || !*iniPath) return nullptr;
    // The profile functions look for a bare file name in the Windows folder, not in the current
    // one where it was found: the skin is read by its full path.
    char fullPath[MAX_PATH];
    DWORD length = GetFullPathNameA(iniPath, MAX_PATH, fullPath, nullptr);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means the path was not written.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    DWORD attributes = GetFileAttributesA(fullPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return std::unique_ptr<CSkinTheme>(new CSkinTheme(fullPath));
}

CSkinTheme::CSkinTheme(const std::string& iniPath) : m_iniPath(iniPath)
{
    size_t slash = m_iniPath.find_last_of("\\/");
    // The separator is kept so that LoadPicture can append a file name directly.
    m_dir = slash == std::string::npos ? std::string() : m_iniPath.substr(0, slash + 1);
    for (int i = 0; i < SKIN_COLOR_COUNT; ++i) {
        char key[16], value[VALUE_SIZE];
        std::snprintf(key, sizeof key, "%d", i);
        GetPrivateProfileStringA("Colors", key, "", value, VALUE_SIZE, m_iniPath.c_str());
        // Each index ends up set: an entry that ParseColor refuses takes the system's colour.
        if (!ParseColor(value, &m_colors[i])) m_colors[i] = SkinDefaultColor(i);
    }
}

CSkinTheme::~CSkinTheme()
{
    // Both maps also hold null entries for pictures that were not found.
    for (auto& entry : m_bitmaps)
        if (entry.second) DeleteObject(entry.second);
    for (auto& entry : m_buttons)
        if (entry.second) DeleteObject(entry.second);
    if (m_dialogBrush) DeleteObject(m_dialogBrush);
}

HBITMAP CSkinTheme::LoadPicture(const char* section, const char* key)
{
    char file[VALUE_SIZE];
    GetPrivateProfileStringA(section, key, "", file, VALUE_SIZE, m_iniPath.c_str());
    if (!*file) return nullptr;
    std::string path = m_dir + file;
    // A DIB section keeps the pixel format of the file instead of converting it to the display's.
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

HBITMAP CSkinTheme::GetBitmap(const char* name)
{
    if (!name || !*name) return nullptr;
    auto found = m_bitmaps.find(name);
    if (found != m_bitmaps.end()) return found->second;
    // A miss is remembered too, so the file is not searched again on every paint.
    return m_bitmaps.emplace(name, LoadPicture("Bitmaps", name)).first->second;
}

HBITMAP CSkinTheme::GetButtonPicture(int id)
{
    auto found = m_buttons.find(id);
    if (found != m_buttons.end()) return found->second;
    char key[16];
    std::snprintf(key, sizeof key, "%d", id);
    HBITMAP picture = LoadPicture("Buttons", key);
    BITMAP desc = {};
    // A picture too narrow to hold every frame is none.
    if (picture && (!GetObject(picture, sizeof desc, &desc) || desc.bmWidth < SKIN_BUTTON_FRAMES)) {
        DeleteObject(picture);
        picture = nullptr;
    }
    // Null is cached as well, so an id without a usable picture is looked up in the file only
    // once.
    return m_buttons.emplace(id, picture).first->second;
}

COLORREF CSkinTheme::GetColor(int index) const
{
    return index >= 0 && index < SKIN_COLOR_COUNT ? m_colors[index] : SkinDefaultColor(index);
}

// Tiles the skin's "DialogBK" bitmap, or fills with the dialog colour when there is none. One
// brush serves for the theme's life, since its colours and bitmaps do not change once read.
HBRUSH CSkinTheme::GetDialogBrush()
{
    if (!m_dialogBrush) {
        HBITMAP tile = GetBitmap("DialogBK");
        m_dialogBrush = tile ? CreatePatternBrush(tile) : CreateSolidBrush(m_colors[SKIN_COLOR_DIALOG]);
    }
    return m_dialogBrush;
}
