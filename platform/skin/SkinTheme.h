#pragma once
// One skin as the library holds it: its skin.ini, the bitmaps it has handed out (kept until the
// theme is destroyed), its button pictures (the same way, by control id) and its colour table.
// The bitmaps and pictures its sections name are loaded on a thread of their own as the theme is
// made, so that the program's windows find them ready; any other is loaded on its first request.
//
// skin.ini, the library's sections:
//   [Bitmaps]  name=file      a bitmap by name, the file relative to the skin folder
//   [Colors]   index=r g b    the skin colours by index (SkinColorIndex)
//   [Buttons]  id=file        the picture of the caption-less push buttons with that control id:
//                             SKIN_BUTTON_FRAMES frames of the button's size side by side
#include "platform/skin/SkinApi.h"

#include <future>
#include <map>
#include <memory>
#include <string>

// The frames of a button picture, left to right.
enum SkinButtonFrame { SKIN_BUTTON_NORMAL, SKIN_BUTTON_HOT, SKIN_BUTTON_PRESSED, SKIN_BUTTON_DISABLED, SKIN_BUTTON_FRAMES };

// The system's colour for an index, used where no skin gives one; black for an unknown index.
COLORREF SkinDefaultColor(int index);

class CSkinTheme {
public:
    // None when the file does not exist.
    static std::unique_ptr<CSkinTheme> Open(const char* iniPath);
    ~CSkinTheme();
    CSkinTheme(const CSkinTheme&) = delete;
    CSkinTheme& operator=(const CSkinTheme&) = delete;

    // The bitmap of that name, none when the skin names no such bitmap or its file is unreadable.
    HBITMAP GetBitmap(const char* name);
    // The button picture for that control id, none when the skin has no picture for it.
    HBITMAP GetButtonPicture(int id);
    // The colour of that index; the system's colour where the skin gives none, black for an
    // unknown index.
    COLORREF GetColor(int index) const;
    // The brush that dialog backgrounds and their controls are painted with.
    HBRUSH GetDialogBrush();

private:
    explicit CSkinTheme(const std::string& iniPath);

    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    using Bitmaps = std::map<std::string, HBITMAP, NoCase>;
    using Buttons = std::map<int, HBITMAP>;
    struct Pictures {
        Bitmaps bitmaps;
        Buttons buttons;
    };

    HBITMAP LoadPicture(const char* section, const char* key) const;
    HBITMAP LoadButtonPicture(int id) const;
    // Every bitmap and button picture the sections name.
    Pictures LoadNamedPictures() const;
    struct NamedPicturesJob;
    void StartLoadingNamedPictures();
    static DWORD WINAPI LoadNamedPicturesThread(void* context);
    // Takes what the loading thread has loaded, waiting for it the first time.
    void TakeNamedPictures();

    std::string m_iniPath;
    std::string m_dir;  // with its closing backslash
    Bitmaps m_bitmaps;
    Buttons m_buttons;
    std::future<Pictures> m_named;
    COLORREF m_colors[SKIN_COLOR_COUNT];
    HBRUSH m_dialogBrush = nullptr;
};
