/*
 * Draws masked bitmaps through two memory contexts that stay alive across all Draw calls, and
 * hands the target back with its old colours.
 */
#include "game/CardPainter.h"

CCardPainter::CCardPainter(HDC target)
    : m_target(target), m_source(CreateCompatibleDC(target)), m_mask(CreateCompatibleDC(target)),
      m_oldText(SetTextColor(target, RGB(0, 0, 0))), m_oldBack(SetBkColor(target, RGB(255, 255, 255)))
{
}

CCardPainter::~CCardPainter()
{
    SetBkColor(m_target, m_oldBack);
    SetTextColor(m_target, m_oldText);
    // The caller's bitmaps must leave the contexts before these are deleted.
    if (m_oldSource) SelectObject(m_source, m_oldSource);
    if (m_oldMask) SelectObject(m_mask, m_oldMask);
    DeleteDC(m_mask);
    DeleteDC(m_source);
}

void CCardPainter::Draw(HBITMAP image, HBITMAP mask, int x, int y, int cx, int cy)
{
    if (!image) return;
    const HGDIOBJ previous = SelectObject(m_source, image);
    // Only the first call returns the context's original bitmap; later ones return the previous
    // image.
    if (!m_oldSource) m_oldSource = previous;
    if (!mask) {
        BitBlt(m_target, x, y, cx, cy, m_source, 0, 0, SRCCOPY);
        return;
    }
    const HGDIOBJ previousMask = SelectObject(m_mask, mask);
    if (!m_oldMask) m_oldMask = previousMask;
    BitBlt(m_target, x, y, cx, cy, m_mask, 0, 0, SRCAND);
    BitBlt(m_target, x, y, cx, cy, m_source, 0, 0, SRCPAINT);
}
