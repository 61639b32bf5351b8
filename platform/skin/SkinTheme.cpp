#include "platform/skin/SkinTheme.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Private-profile values are at most this long.
constexpr DWORD VALUE_SIZE = 260;
// The key names of one section, all of them.
constexpr DWORD KEY_LIST_SIZE = 32768;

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
    m_dir = slash == std::string::npos ? std::string() : m_iniPath.substr(0, slash + 1);
    for (int i = 0; i < SKIN_COLOR_COUNT; ++i) {
        char key[16], value[VALUE_SIZE];
        std::snprintf(key, sizeof key, "%d", i);
        GetPrivateProfileStringA("Colors", key, "", value, VALUE_SIZE, m_iniPath.c_str());
        if (!ParseColor(value, &m_colors[i])) m_colors[i] = SkinDefaultColor(i);
    }
    StartLoadingNamedPictures();
}

// The loading thread holds the library loaded until it has handed over the pictures: unloading
// it meanwhile would leave the thread without its code, and waiting for a thread to end while
// the library is unloaded would wait for ever.
struct CSkinTheme::NamedPicturesJob {
    const CSkinTheme* theme;
    std::promise<Pictures> pictures;
    HMODULE library;
};

void CSkinTheme::StartLoadingNamedPictures()
{
    auto job = std::make_unique<NamedPicturesJob>();
    job->theme = this;
    m_named = job->pictures.get_future();
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&SkinDefaultColor),
                            &job->library)) {
        job->library = nullptr;
    }
    if (HANDLE thread = CreateThread(nullptr, 0, LoadNamedPicturesThread, job.get(), 0, nullptr)) {
        CloseHandle(thread);
        job.release();
        return;
    }
    // No thread: the pictures are loaded by their first requests.
    if (job->library) FreeLibrary(job->library);
    job->pictures.set_value(Pictures{});
}

DWORD WINAPI CSkinTheme::LoadNamedPicturesThread(void* context)
{
    std::unique_ptr<NamedPicturesJob> job(static_cast<NamedPicturesJob*>(context));
    // The theme may go as soon as the pictures are handed over.
    job->pictures.set_value(job->theme->LoadNamedPictures());
    const HMODULE library = job->library;
    job.reset();
    if (library) FreeLibraryAndExitThread(library, 0);
    return 0;
}

CSkinTheme::~CSkinTheme()
{
    TakeNamedPictures();
    for (auto& entry : m_bitmaps)
        if (entry.second) DeleteObject(entry.second);
    for (auto& entry : m_buttons)
        if (entry.second) DeleteObject(entry.second);
    if (m_dialogBrush) DeleteObject(m_dialogBrush);
}

HBITMAP CSkinTheme::LoadPicture(const char* section, const char* key) const
{
    char file[VALUE_SIZE];
    GetPrivateProfileStringA(section, key, "", file, VALUE_SIZE, m_iniPath.c_str());
    if (!*file) return nullptr;
    std::string path = m_dir + file;
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

HBITMAP CSkinTheme::LoadButtonPicture(int id) const
{
    char key[16];
    std::snprintf(key, sizeof key, "%d", id);
    HBITMAP picture = LoadPicture("Buttons", key);
    BITMAP desc = {};
    // A picture too narrow to hold every frame is none.
    if (picture && (!GetObject(picture, sizeof desc, &desc) || desc.bmWidth < SKIN_BUTTON_FRAMES)) {
        DeleteObject(picture);
        picture = nullptr;
    }
    return picture;
}

CSkinTheme::Pictures CSkinTheme::LoadNamedPictures() const
{
    const auto keys = [this](const char* section) {
        std::vector<char> list(KEY_LIST_SIZE);
        const DWORD length = GetPrivateProfileStringA(section, nullptr, "", list.data(), KEY_LIST_SIZE, m_iniPath.c_str());
        std::vector<std::string> names;
        for (const char* key = list.data(); key < list.data() + length && *key; key += std::strlen(key) + 1)
            names.emplace_back(key);
        return names;
    };
    Pictures pictures;
    for (const std::string& name : keys("Bitmaps"))
        if (!pictures.bitmaps.count(name)) pictures.bitmaps.emplace(name, LoadPicture("Bitmaps", name.c_str()));
    for (const std::string& key : keys("Buttons")) {
        // Only a key a request would ask by: the id in plain decimal.
        const int id = std::atoi(key.c_str());
        if (std::to_string(id) == key && !pictures.buttons.count(id)) pictures.buttons.emplace(id, LoadButtonPicture(id));
    }
    return pictures;
}

void CSkinTheme::TakeNamedPictures()
{
    if (!m_named.valid()) return;
    // Every request takes them first: nothing is loaded before.
    Pictures named = m_named.get();
    m_bitmaps = std::move(named.bitmaps);
    m_buttons = std::move(named.buttons);
}

HBITMAP CSkinTheme::GetBitmap(const char* name)
{
    if (!name || !*name) return nullptr;
    TakeNamedPictures();
    auto found = m_bitmaps.find(name);
    if (found != m_bitmaps.end()) return found->second;
    // A miss is remembered too, so the file is not searched again on every paint.
    return m_bitmaps.emplace(name, LoadPicture("Bitmaps", name)).first->second;
}

HBITMAP CSkinTheme::GetButtonPicture(int id)
{
    TakeNamedPictures();
    auto found = m_buttons.find(id);
    if (found != m_buttons.end()) return found->second;
    return m_buttons.emplace(id, LoadButtonPicture(id)).first->second;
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
