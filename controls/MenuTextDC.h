#pragma once
// The device context menu texts are measured on: the main window's, or the screen's while there
// is no main window yet, with the default GUI font selected (or in its own font). For one scope.
#include "platform/mfc/afxwin.h"

#include <string>

class CMenuTextDC {
public:
    explicit CMenuTextDC(bool bGuiFont = true);
    ~CMenuTextDC();
    CMenuTextDC(const CMenuTextDC&) = delete;
    CMenuTextDC& operator=(const CMenuTextDC&) = delete;

    int Extent(const std::wstring& text) const;

private:
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_hOldFont;
};
