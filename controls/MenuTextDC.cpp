/*
 * Borrows a device context for the object's lifetime to measure text on it, and gives it back with
 * its old font selected.
 */
#include "controls/MenuTextDC.h"

CMenuTextDC::CMenuTextDC(bool bGuiFont)
{
    CWnd* pMain = AfxGetMainWnd();
    m_hWnd = pMain && pMain->IsWindow() ? pMain->m_hWnd : nullptr;  // null: the screen
    m_hDC = ::GetDC(m_hWnd);
    m_hOldFont = bGuiFont ? ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
}

CMenuTextDC::~CMenuTextDC()
{
    // Null when the dc kept its own font, so nothing needs restoring.
    if (m_hOldFont) ::SelectObject(m_hDC, m_hOldFont);
    ::ReleaseDC(m_hWnd, m_hDC);
}

int CMenuTextDC::Extent(const std::wstring& text) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}
