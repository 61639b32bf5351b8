/*
 * Draws through a memory bitmap or straight through the target's handle; the constructor chooses,
 * and m_bOffscreen tells the destructor whether to copy the bitmap back.
 */
#include "controls/COffscreenDC.h"

COffscreenDC::COffscreenDC(CDC* pTarget, const CRect& rect) : m_pTarget(pTarget), m_rect(rect)
{
    const bool printing = pTarget->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
    if (!printing && CreateCompatibleDC(pTarget) &&
        m_bitmap.CreateCompatibleBitmap(pTarget, rect.Width(), rect.Height())) {
        m_hOldBitmap = SelectObject(static_cast<HGDIOBJ>(m_bitmap));
        ::SetWindowOrgEx(m_hDC, rect.left, rect.top, nullptr);
        m_bOffscreen = true;
        return;
    }
    // Also reached when the memory context or its bitmap cannot be made.
    DeleteDC();
    m_hDC = pTarget->m_hDC;  // borrowed, never deleted
}

COffscreenDC::~COffscreenDC()
{
    if (!m_bOffscreen) {
        // Cleared so that the base destructor does not delete the target's handle.
        m_hDC = nullptr;
        return;
    }
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // The bitmap must leave the context before its own destructor deletes it.
    SelectObject(m_hOldBitmap);
}
